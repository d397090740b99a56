/*
 * Holds tables of text as a CArray of rows, each row owning a heap array of CString cells plus an
 * integer tag. AddRow, SetRowCount and SetRow all size a row by m_nColumns, so that count must be
 * set before rows are made. Copies are built in a temporary and moved in, so the source is read
 * completely before the target changes, even when both are the same row. CListPager advances a
 * page number in steps of m_nFirstPage as replies fill pages.
 */
#include "common/LRRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

// delete[] on null does nothing, so an empty or moved-from row destructs without effect.
CLRColumn::~CLRColumn() { delete[] m_pCells; }

CLRColumn::CLRColumn(const CLRColumn& other) { CopyFrom(other); }

CLRColumn::CLRColumn(CLRColumn&& other) noexcept
    : m_nTag(other.m_nTag), m_pCells(std::exchange(other.m_pCells, nullptr)),
      m_nCells(std::exchange(other.m_nCells, 0)) {}

CLRColumn& CLRColumn::operator=(const CLRColumn& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

CLRColumn& CLRColumn::operator=(CLRColumn&& other) noexcept {
  if (this != &other) {
    delete[] m_pCells;
    m_nTag = other.m_nTag;
    m_pCells = std::exchange(other.m_pCells, nullptr);
    m_nCells = std::exchange(other.m_nCells, 0);
  }
  return *this;
}

void CLRColumn::CopyFrom(const CLRColumn& other) {
  CLRColumn copy;
  copy.SetCellCount(other.m_nCells);
  // When the allocation fails the copy has no cells, this loop copies nothing and the target ends
  // up empty.
  for (int i = 0; i < copy.m_nCells; ++i) copy.m_pCells[i] = other.m_pCells[i];
  copy.m_nTag = other.m_nTag;
  *this = std::move(copy);
}

void CLRColumn::SetCellCount(int count) {
  delete[] m_pCells;
  m_pCells = nullptr;
  m_nCells = 0;
  if (count <= 0) return;
  // With nothrow a failed allocation leaves m_pCells null and m_nCells 0, keeping the count and
  // the array in step.
  m_pCells = new (std::nothrow) CString[static_cast<size_t>(count)];
  if (m_pCells) m_nCells = count;
}

CLRRecord::~CLRRecord() {
  m_arrRows.RemoveAll();
  m_nCurSel = -1;
}

int CLRRecord::AddRow(int index, int /*unused*/) {
  if (m_nColumns <= 0) return -1;
  CLRColumn row;
  row.SetCellCount(m_nColumns);
  // An index equal to the row count also appends.
  if (index < 0 || index >= m_arrRows.GetSize()) return m_arrRows.Add(row);
  m_arrRows.InsertAt(index, row);
  return index;
}

CLRColumn* CLRRecord::GetRow(int index) {
  if (index < 0 || index >= m_arrRows.GetSize()) return nullptr;
  return &m_arrRows[index];
}

const CLRColumn* CLRRecord::GetRow(int index) const {
  if (index < 0 || index >= m_arrRows.GetSize()) return nullptr;
  return &m_arrRows[index];
}

BOOL CLRRecord::SetRowCount(int count) {
  if (count < 1 || m_nColumns < 1) return FALSE;
  m_arrRows.SetSize(count);
  for (int i = 0; i < count; ++i) {
    CLRColumn& row = m_arrRows[i];
    // Existing rows keep their cells and tag; only rows without cells, new ones or ones whose
    // allocation failed, are filled.
    if (row.m_pCells) continue;
    row.SetCellCount(m_nColumns);
    row.m_nTag = 0;
  }
  return TRUE;
}

BOOL CLRRecord::SetRow(int index, const CLRColumn& source) {
  if (index < 0 || index >= m_arrRows.GetSize()) return FALSE;
  // Built aside first: the source may be this very row.
  CLRColumn row;
  row.SetCellCount(m_nColumns);
  // A shorter source leaves the remaining cells empty; extra source cells are dropped.
  int shared = std::min(row.GetCellCount(), source.GetCellCount());
  for (int i = 0; i < shared; ++i) row.m_pCells[i] = source.m_pCells[i];
  row.m_nTag = source.m_nTag;
  m_arrRows[index] = std::move(row);
  return TRUE;
}

void CLRRecord::Append(const CLRRecord& source) {
  // Both counts are read before growing, so appending a table to itself copies only its original
  // rows.
  const int oldCount = m_arrRows.GetSize();
  const int added = source.m_arrRows.GetSize();
  if (!SetRowCount(oldCount + added)) return;
  for (int i = 0; i < added; ++i) SetRow(oldCount + i, source.m_arrRows[i]);
}

int CLRRecord::FindRow(int column, const char* text, int /*unused1*/, int /*unused2*/) const {
  if (!text || column < 0 || column >= m_nColumns) return -1;
  for (int i = 0; i < m_arrRows.GetSize(); ++i) {
    const CLRColumn& row = m_arrRows[i];
    if (column < row.GetCellCount() && row.m_pCells[column].Compare(text) == 0) return i;
  }
  return -1;
}

void CListPager::Reset(bool reset) {
  m_bReset = reset;
  if (!reset) return;
  m_nRowCount = 0;
  m_nPage = m_nFirstPage;
}

bool CListPager::NextPage() {
  if (m_nPageSize <= 0) return false;
  // With page size 1000 and first page -1, 2000 rows give (2 + 1) * -1 = -3; from page -2 that
  // moves on to -3. 1500 rows give -2, equal to the current page, so nothing changes.
  long long page = (static_cast<long long>(m_nRowCount) / m_nPageSize + 1) * m_nFirstPage;
  if (page < INT32_MIN || page > INT32_MAX) return false;
  if (page == m_nPage || std::llabs(m_nPage) >= std::llabs(page)) return false;
  m_nPage = static_cast<int>(page);
  return true;
}
