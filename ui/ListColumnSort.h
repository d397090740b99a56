#pragma once
// Sorting a list of text rows by one column the way the header sorts it: the order of
// CompareListItems<CListTextElementUI>, with every cell of the column read once instead of once per
// comparison, so that a header click on a list of 10,000 rows does not parse 300,000 numbers.
class CListUI;

// The order SortItems(&CompareListItems<CListTextElementUI>, column, sortType, ascending) gives:
// stable, rows without texts after the text rows in their own order, the selected row kept and
// "sortcomplete" sent. false for a null list.
bool SortListByColumn(CListUI* list, int column, int sortType, bool ascending);
