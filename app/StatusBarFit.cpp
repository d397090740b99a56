/*
 * Decides which status bar items stay visible by trying each distinct give-way level in ascending
 * order. Each step hides every item of that level, until the shown widths plus padding fit.
 */
#include "app/StatusBarFit.h"

#include <algorithm>

namespace {

int NeededWidth(const std::vector<StatusBarItem>& items, const std::vector<bool>& shown, int padding) {
  int width = 0, count = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!shown[i]) continue;
    width += std::max(items[i].width, 0);
    ++count;
  }
  // Padding counts only between shown items: three shown items 100 wide with padding 4 need 308.
  return width + (count > 1 ? (count - 1) * padding : 0);
}

}  // namespace

std::vector<bool> FitStatusBarItems(const std::vector<StatusBarItem>& items, int padding, int available) {
  std::vector<bool> shown(items.size(), true);
  std::vector<int> levels;
  for (const StatusBarItem& item : items)
    if (item.giveWay >= 0) levels.push_back(item.giveWay);
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  for (int level : levels) {
    if (NeededWidth(items, shown, padding) <= available) break;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].giveWay == level) shown[i] = false;
  }
  return shown;
}
