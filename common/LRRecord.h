#pragma once
// The program's in-memory tables of text: rows of CString cells with an integer tag each, used by the
// list pages and the request layer; and CListPager, the paging state of a list that loads older rows
// page by page as the user scrolls to its end.
#include "platform/mfc/AfxColl.h"
#include "platform/mfc/AfxString.h"

// One row. Copying a row copies its cells; moving it hands them over.
class CLRColumn {
 public:
  CLRColumn() = default;
  virtual ~CLRColumn();
  CLRColumn(const CLRColumn& other);
  CLRColumn(CLRColumn&& other) noexcept;
  CLRColumn& operator=(const CLRColumn& other);
  CLRColumn& operator=(CLRColumn&& other) noexcept;

  // Frees the cells; a count above 0 then gives that many empty cells (none when memory runs out).
  void SetCellCount(int count);
  int GetCellCount() const { return m_nCells; }

  int m_nTag = 0;
  CString* m_pCells = nullptr;

 private:
  void CopyFrom(const CLRColumn& other);
  int m_nCells = 0;
};

class CLRRecord {
 public:
  CLRRecord() = default;
  virtual ~CLRRecord();
  CLRRecord(const CLRRecord&) = delete;
  CLRRecord& operator=(const CLRRecord&) = delete;

  // Adds a row of m_nColumns empty cells and tag 0 before row `index`, or at the end when the index is
  // not a row (callers pass -1). Returns the new row's index, -1 when the table has no columns.
  int AddRow(int index, int unused = 0);
  // The row, or null for an index outside the table; callers check.
  CLRColumn* GetRow(int index);
  const CLRColumn* GetRow(int index) const;
  // Resizes to `count` rows; rows without cells get m_nColumns empty cells and tag 0. FALSE (nothing
  // changed) when the count or m_nColumns is below 1.
  BOOL SetRowCount(int count);
  // Copies the source's tag and its cells into row `index`: the row gets m_nColumns empty cells, then
  // as many of the source's cells as both have. FALSE for an index outside the table.
  BOOL SetRow(int index, const CLRColumn& source);
  // Appends copies of every row of `source` (which may be this table).
  void Append(const CLRRecord& source);
  // The first row whose cell `column` equals `text` exactly (case-sensitive); -1 when none, when the
  // column is outside the table or when text is null.
  int FindRow(int column, const char* text, int unused1 = 0, int unused2 = 0) const;

  int m_nColumns = 0;
  int m_nCurSel = -1;
  CArray<CLRColumn, CLRColumn&> m_arrRows;
};

// Paging state of a list whose pages are numbered from the newest rows backwards: with the defaults
// -1, -2, -3 ... (m_nFirstPage is both the first page and the step).
struct CListPager {
  int m_nRowCount = 0;
  int m_nPage = -1;
  int m_nPageSize = 1000;
  bool m_bReset = true;
  int m_nFirstPage = -1;

  // The next reply starts the list again when `reset` is true: no rows, back to the first page.
  void Reset(bool reset);
  // True (and m_nPage moves on) when the rows received so far fill every page asked for, so the next
  // page may be requested; false and nothing changed otherwise.
  bool NextPage();
};
