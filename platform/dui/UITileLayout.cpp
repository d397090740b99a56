#include "platform/dui/UITileLayout.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dui/UIAttributes.h"

LPVOID CTileLayoutUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "TileLayout") == 0) return this;
  return CContainerUI::GetInterface(pstrName);
}

void CTileLayoutUI::SetColumns(int nCols) {
  if (nCols <= 0) return;
  m_nColumns = nCols;
  NeedUpdate();
}

void CTileLayoutUI::SetItemSize(SIZE szItem) {
  m_szItem = SIZE{szItem.cx < 0 ? 0 : szItem.cx, szItem.cy < 0 ? 0 : szItem.cy};
  NeedUpdate();
}

int CTileLayoutUI::ColumnsFor(int width) const {
  if (m_szItem.cx <= 0) return m_nColumns;
  return std::max(1, (width + m_iChildPadding) / (static_cast<int>(m_szItem.cx) + m_iChildPadding));
}

void CTileLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  RECT content = ContentRect(m_rcItem);
  int width = content.right - content.left;
  int columns = ColumnsFor(width);
  int cellWidth = m_szItem.cx > 0 ? static_cast<int>(m_szItem.cx)
                                  : std::max(0, (width - m_iChildPadding * (columns - 1)) / columns);

  std::vector<CControlUI*> flow;
  for (CControlUI* child : m_items) {
    if (!child->IsVisible()) continue;
    if (child->IsFloat()) {
      PlaceFloat(child);
    } else {
      flow.push_back(child);
    }
  }
  int top = content.top;
  for (size_t rowStart = 0; rowStart < flow.size(); rowStart += static_cast<size_t>(columns)) {
    size_t rowEnd = std::min(flow.size(), rowStart + static_cast<size_t>(columns));
    int rowHeight = static_cast<int>(m_szItem.cy);
    if (rowHeight <= 0) {
      for (size_t i = rowStart; i < rowEnd; ++i) {
        const RECT& pad = flow[i]->GetPadding();
        rowHeight = std::max(rowHeight, flow[i]->GetFixedHeight() + static_cast<int>(pad.top + pad.bottom));
      }
      if (rowHeight <= 0) rowHeight = cellWidth;
    }
    int left = content.left;
    for (size_t i = rowStart; i < rowEnd; ++i) {
      const RECT& pad = flow[i]->GetPadding();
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
