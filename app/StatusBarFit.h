#pragma once
// The main window's status bar holds fixed-width items (three index quotes with their names and amounts,
// the account, the clock and the connection icon) whose widths add up to more than the narrowest main
// window. Rather than let the layout cut off whatever comes last (the clock and the connection icon),
// the items of least importance give way first.
#include <vector>

struct StatusBarItem {
  int width = 0;      // fixed width; 0 for a stretching item
  int giveWay = -1;   // level at which the item is hidden when space runs short (0 first); -1: never.
                      // Items of one level go together (an index quote with its name).
};

// Which items stay shown in a bar whose inner width (inset taken off) is `available`, with `padding`
// between neighbouring shown items: items are hidden in their give-way order until the rest fits.
std::vector<bool> FitStatusBarItems(const std::vector<StatusBarItem>& items, int padding, int available);
