/*
 * Lays out a container's visible children as a grid of equal-width cells, left to right and row by
 * row, and scrolls the rows vertically when a vertical bar exists. SetPos places float children on
 * their own and collects the rest into a flow list. It sizes the grid through ColumnsFor,
 * CellWidth and RowHeight, which GridHeight and the placing loop share so that measured and placed
 * rows agree. The grid is measured again at a narrower width when the bar must take its room.
 */
#include "platform/dui/UITileLayout.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIScrollBar.h"

LPVOID CTileLayoutUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "TileLayout") == 0) return this;
  return CContainerUI::GetInterface(pstrName);
}

void CTileLayoutUI::SetColumns(int nCols) {
  // Zero or negative counts are ignored, so CellWidth never divides by zero columns.
  if (nCols <= 0) return;
  m_nColumns = nCols;
  NeedUpdate();
}

void CTileLayoutUI::SetItemSize(SIZE szItem) {
  // Negative components become 0, which in either direction means no fixed item size.
  m_szItem = SIZE{szItem.cx < 0 ? 0 : szItem.cx, szItem.cy < 0 ? 0 : szItem.cy};
  NeedUpdate();
}

int CTileLayoutUI::ColumnsFor(int width) const {
  // A negative child padding as wide as the item leaves no step from one column to the next.
  const int step = static_cast<int>(m_szItem.cx) + m_iChildPadding;
  if (m_szItem.cx <= 0 || step <= 0) return m_nColumns;
  // Adding one padding makes up for the padding that does not follow the last column. For example,
  // width 330, item 100 and padding 10 give (330+10)/110 = 3 columns. At least one column is kept
  // even when the width is narrower than an item.
  return std::max(1, (width + m_iChildPadding) / step);
}

int CTileLayoutUI::CellWidth(int width, int columns) const {
  if (m_szItem.cx > 0) return static_cast<int>(m_szItem.cx);
  // For example, width 300, 3 columns and padding 15 give (300-30)/3 = 90. The result is 0 when
  // the padding takes all the width.
  return std::max(0, (width - m_iChildPadding * (columns - 1)) / columns);
}

int CTileLayoutUI::RowHeight(const std::vector<CControlUI*>& flow, size_t rowStart, size_t rowEnd, int cellWidth) const {
  if (m_szItem.cy > 0) return static_cast<int>(m_szItem.cy);
  int height = 0;
  for (size_t i = rowStart; i < rowEnd; ++i) {
    const RECT& pad = flow[i]->GetPadding();
    height = std::max(height, flow[i]->GetFixedHeight() + static_cast<int>(pad.top + pad.bottom));
  }
  // A total of 0 means no child in the row has a fixed height; the row then takes the cell width,
  // so the cells are square.
  return height > 0 ? height : cellWidth;
}

int CTileLayoutUI::GridHeight(const std::vector<CControlUI*>& flow, int width) const {
  int columns = ColumnsFor(width);
  int cellWidth = CellWidth(width, columns);
  int height = 0;
  for (size_t rowStart = 0; rowStart < flow.size(); rowStart += static_cast<size_t>(columns)) {
    size_t rowEnd = std::min(flow.size(), rowStart + static_cast<size_t>(columns));
    // Padding goes between rows only, not above the first.
    if (rowStart > 0) height += m_iChildPadding;
    height += RowHeight(flow, rowStart, rowEnd, cellWidth);
  }
  return height;
}

void CTileLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  RECT content = ContentRect(m_rcItem);
  std::vector<CControlUI*> flow;
  for (CControlUI* child : m_items) {
    if (!child->IsVisible()) continue;
    if (child->IsFloat()) {
      PlaceFloat(child);
    } else {
      flow.push_back(child);
    }
  }
  // With the vertical bar enabled, rows that do not fit scroll; the bar then takes its room from the
  // width the cells share.
  int width = content.right - content.left;
  int room = content.bottom - content.top;
  int height = GridHeight(flow, width);
  int range = 0;
  // The grid is measured again because the narrower width can mean fewer columns and so more rows.
  // Without a bar the range stays 0, and rows that do not fit are placed below the box.
  if (m_pVerticalScrollBar && height > room) {
    width = std::max(0, width - m_pVerticalScrollBar->GetThickness());
    height = GridHeight(flow, width);
    range = std::max(0, height - room);
  }
  PlaceScrollBars(content, SIZE{0, range});

  int columns = ColumnsFor(width);
  int cellWidth = CellWidth(width, columns);
  // Rows start above the content by the vertical scroll position.
  int top = content.top - GetScrollPos().cy;
  for (size_t rowStart = 0; rowStart < flow.size(); rowStart += static_cast<size_t>(columns)) {
    size_t rowEnd = std::min(flow.size(), rowStart + static_cast<size_t>(columns));
    int rowHeight = RowHeight(flow, rowStart, rowEnd, cellWidth);
    int left = content.left;
    for (size_t i = rowStart; i < rowEnd; ++i) {
      const RECT& pad = flow[i]->GetPadding();
      // Padding shrinks the child inside its cell; the next cell still starts one full cell width
      // plus childpadding further on.
      flow[i]->SetPos(RECT{left + pad.left, top + pad.top, left + cellWidth - pad.right, top + rowHeight - pad.bottom},
                      false);
      left += cellWidth + m_iChildPadding;
    }
    top += rowHeight + m_iChildPadding;
  }
}

namespace {

bool SetColumnsAttribute(CTileLayoutUI& c, LPCTSTR v) {
  int n = 0;
  // Unparsable and non-positive values report failure, where SetColumns would silently ignore
  // them.
  if (!dui::ParseInt(v, &n) || n <= 0) return false;
  c.SetColumns(n);
  return true;
}

}  // namespace

bool CTileLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CTileLayoutUI;
  static const AttributeTable<C> table = {
      {"columns", &SetColumnsAttribute},
      {"itemsize", &dui::SizeSetter<C, &C::SetItemSize>},
  };
  int applied = table.Apply(*this, pstrName, pstrValue);
  if (applied >= 0) return applied == 1;
  return CContainerUI::SetAttribute(pstrName, pstrValue);
}
