#pragma once
// CTileLayoutUI: children in a grid, left to right and then row by row. With an item size the cells
// have that size and as many columns fit as the width allows; without one the width is shared by
// the given number of columns and each row is as high as its tallest fixed-height child (square
// cells when none has a height). childpadding separates columns and rows alike. With the vertical
// scroll bar enabled, rows that do not fit scroll.
#include <vector>

#include "platform/dui/UIContainer.h"

class CTileLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override { return "TileLayoutUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  int GetColumns() const { return m_nColumns; }
  void SetColumns(int nCols);
  SIZE GetItemSize() const { return m_szItem; }
  void SetItemSize(SIZE szItem);

  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 private:
  int ColumnsFor(int width) const;
  int CellWidth(int width, int columns) const;
  int RowHeight(const std::vector<CControlUI*>& flow, size_t rowStart, size_t rowEnd, int cellWidth) const;
  int GridHeight(const std::vector<CControlUI*>& flow, int width) const;

  int m_nColumns = 1;
  SIZE m_szItem = {0, 0};
};
