#pragma once
// Lists: CListUI is a header over a scrolling body of rows. The header's items give the columns (a
// hidden item keeps its column index with no width), the rows paint their cells into those columns,
// and the list keeps the selection, moves it with the keys and sorts the rows on request.
//
// Notifications: "itemselect" (list; wParam the new index, lParam the old), "itemlbclick" and
// "itemdbclick" (the row), "itemrselected" (the row, when right-click selection is on), "menu" (the
// list, on a right click when "menu" is on), "listitemchecked" (the row; wParam the new state),
// "listheaderclick" (the header item), "sortcomplete" (list, after SortItems), "scrollend" (list).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dui/UIContainer.h"
#include "platform/dui/UILabel.h"

class CListUI;
class CListBodyUI;
class CListHeaderUI;
class CListTextElementUI;
class CListTextExtElementUI;

// How the rows of one owner look; the owner (a list or a combo) fills it from its item attributes.
// Colours are COLORREF values.
struct TListInfoUI {
  // Column rectangles in window coordinates (left and right; a hidden column has no width).
  std::vector<RECT> rcColumn;
  // Columns whose header asks for the value-change effect.
  std::vector<bool> bValueChangeEffect;
  // Each column's horizontal alignment from its header's "itemalign" (DT_LEFT, DT_CENTER or DT_RIGHT),
  // -1 where the column follows the list's own.
  std::vector<int> nColumnAlign;
  int nFont = -1;
  UINT uTextStyle = DT_VCENTER | DT_SINGLELINE | DT_LEFT;
  RECT rcTextPadding = {0, 0, 0, 0};
  COLORREF dwTextColor = RGB(0, 0, 0);
  COLORREF dwBkColor = 0;
  bool bHasBkColor = false;
  COLORREF dwAlternateBkColor = 0;
  bool bAlternateBk = false;
  COLORREF dwSelectedTextColor = RGB(0, 0, 0);
  COLORREF dwSelectedBkColor = RGB(0xC1, 0xE3, 0xFF);
  COLORREF dwHotTextColor = RGB(0, 0, 0);
  COLORREF dwHotBkColor = RGB(0xE9, 0xF5, 0xFF);
  bool bHasHotBkColor = true;
  COLORREF dwDisabledTextColor = RGB(0xA7, 0xA6, 0xAA);
  COLORREF dwLineColor = RGB(0xDC, 0xDC, 0xDC);
  bool bShowRowLine = false;
  bool bShowColumnLine = false;
  // Backgrounds of a cell whose value rose or fell since the last fill.
  COLORREF dwRiseEffectColor = RGB(0x5A, 0x1E, 0x1E);
  COLORREF dwFallEffectColor = RGB(0x1E, 0x4A, 0x28);
};

// Reads one item attribute ("itemtextcolor", "itemselectedbkcolor", "itemalign" ...) into info.
// 1: applied, 0: known but the value is bad, -1: not an item attribute.
int ApplyListInfoAttribute(TListInfoUI& info, LPCTSTR pstrName, LPCTSTR pstrValue);

// Texts of rows that do not keep their own: asked for each cell as it is painted.
class IListCallbackUI {
 public:
  virtual ~IListCallbackUI() = default;
  virtual LPCTSTR GetItemText(CControlUI* pList, int iItem, int iSubItem) = 0;
};

// The text colour of one cell. Colours here are 32-bit ARGB (0xAARRGGBB), as the pages give them.
class IListTextColorCallbackUI {
 public:
  virtual ~IListTextColorCallbackUI() = default;
  virtual DWORD GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) = 0;
};

// What rows need of whatever holds them (a list, or a combo's drop-down).
class IListOwnerUI {
 public:
  virtual ~IListOwnerUI() = default;
  virtual CControlUI* GetOwnerControl() = 0;
  virtual TListInfoUI* GetListInfo() = 0;
  virtual int GetCurSel() const = 0;
  // false for an index out of range (-1 clears the selection); "itemselect" when bTriggerEvent.
  virtual bool SelectItem(int iIndex, bool bTakeFocus = false, bool bTriggerEvent = true) = 0;
  // Keys and the wheel that reach a row go on to its owner.
  virtual void DoEvent(TEventUI& event) = 0;
  virtual IListCallbackUI* GetTextCallback() const { return nullptr; }
  virtual IListTextColorCallbackUI* GetTextColorCallback() const { return nullptr; }
  // Right clicks: whether they select the row, and whether they ask the window for a menu.
  virtual bool IsRightClickSelect() const { return false; }
  virtual bool IsMenuEnabled() const { return false; }
  // Owners that renumber their rows lazily bring every row's index up to date here; a row calls it
  // before it answers its index.
  virtual void UpdateItemIndices() {}
};

// One row as its owner sees it; GetListItem() and GetInterface("ListItem") answer it.
class IListItemUI {
 public:
  virtual ~IListItemUI() = default;
  virtual int GetIndex() const = 0;
  virtual void SetIndex(int iIndex) = 0;
  virtual IListOwnerUI* GetOwner() const = 0;
  virtual void SetOwner(IListOwnerUI* pOwner) = 0;
  virtual bool IsSelected() const = 0;
  // Changes the look only; the owner keeps the selection.
  virtual void Select(bool bSelect) = 0;
  virtual bool IsHot() const = 0;
};

// A column title. Clicking it sends "listheaderclick"; the page decides how to sort. The sort mode
// (0 none, 1 ascending, 2 descending) is shown as an arrow; the sort type is the page's comparison
// kind for the column (CompareListItems: 0 integers, 1 amounts, other: text).
class CListHeaderItemUI : public CLabelUI {
 public:
  CListHeaderItemUI();
  LPCTSTR GetClass() const override { return "ListHeaderItemUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  bool IsSortable() const { return m_bSortable; }
  void SetSortable(bool bSortable) { m_bSortable = bSortable; }
  int GetSortType() const { return m_nSortType; }
  void SetSortType(int nType) { m_nSortType = nType; }
  int GetSortMode() const { return m_nSortMode; }
  void SetSortMode(int nMode);
  bool IsValueChangeEffect() const { return m_bValueChangeEffect; }
  void SetValueChangeEffect(bool bEffect) { m_bValueChangeEffect = bEffect; }
  // The cells' horizontal alignment in this column: DT_LEFT, DT_CENTER or DT_RIGHT; -1 the list's.
  int GetItemAlign() const { return m_nItemAlign; }
  void SetItemAlign(int nAlign) { m_nItemAlign = nAlign; }
  void SetSepColor(COLORREF color) { m_dwSepColor = color; m_bHasSepColor = true; Invalidate(); }
  void SetSepWidth(int nWidth) { m_nSepWidth = nWidth < 0 ? 0 : nWidth; Invalidate(); }
  void SetHotBkColor(COLORREF color) { m_dwHotBkColor = color; m_bHasHotBkColor = true; Invalidate(); }
  void SetNormalImage(LPCTSTR v) { m_sNormalImage = v; Invalidate(); }
  void SetHotImage(LPCTSTR v) { m_sHotImage = v; Invalidate(); }
  void SetPushedImage(LPCTSTR v) { m_sPushedImage = v; Invalidate(); }
  void SetSepImage(LPCTSTR v) { m_sSepImage = v; Invalidate(); }

  void DoEvent(TEventUI& event) override;
  void PaintBkColor(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintText(HDC hDC) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 protected:
  UINT m_uButtonState = 0;
  bool m_bSortable = false;
  int m_nSortType = 0;
  int m_nSortMode = 0;
  bool m_bValueChangeEffect = false;
  int m_nItemAlign = -1;
  int m_nSepWidth = 1;
  COLORREF m_dwSepColor = 0;
  bool m_bHasSepColor = false;
  COLORREF m_dwHotBkColor = 0;
  bool m_bHasHotBkColor = false;
  CDuiString m_sNormalImage, m_sHotImage, m_sPushedImage, m_sSepImage;
};

// The header item of the stock lists; pages tell it by its class name "ListContainerHeaderItem".
class CListContainerHeaderItemUI : public CListHeaderItemUI {
 public:
  LPCTSTR GetClass() const override { return "ListContainerHeaderItem"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;
};

// The row of column titles: a horizontal layout of header items (24 pixels high unless set).
class CListHeaderUI : public CHorizontalLayoutUI {
 public:
  CListHeaderUI();
  LPCTSTR GetClass() const override { return "ListHeaderUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  // The header item of a column, or NULL.
  CListHeaderItemUI* GetHeaderItem(int iColumn) const;
  // The width the columns take: fixed widths, else least widths, and paddings.
  int GetRequiredWidth() const;
};

// A row a list keeps as texts until it comes into view or a caller asks for its control: one text per
// column, the direction of each text's last change (+1 rose, -1 fell, 0 none; may be shorter than
// the texts) and the state of its check box.
struct ListTextRow {
  std::vector<std::string> texts;
  std::vector<int8_t> changes;
  bool checked = false;
};

// How the controls of text rows are made: every row has the height; the style (a style the skin
// defines, or empty) and the check box apply to each row as it is made.
struct ListTextRowLook {
  int height = 24;
  std::string style;
  bool checkable = false;

  bool operator==(const ListTextRowLook& o) const {
    return height == o.height && style == o.style && checkable == o.checkable;
  }
  bool operator!=(const ListTextRowLook& o) const { return !(*this == o); }
};

// The sort callback of SortItems: < 0 when row1 goes first. CompareListItems<CListTextElementUI> fits.
typedef int (*PULVCompareFunc)(const CListTextElementUI* row1, const CListTextElementUI* row2, int column,
                               int sortType, bool ascending);

class CListUI : public CVerticalLayoutUI, public IListOwnerUI {
 public:
  CListUI();
  LPCTSTR GetClass() const override { return "ListUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  CListHeaderUI* GetHeader() const { return m_pHeader; }
  CListBodyUI* GetBody() const { return m_pBody; }
  // Whether the header is shown; a hidden header still gives the columns.
  bool IsHeaderVisible() const;
  void SetHeaderVisible(bool bVisible);

  // Rows. A header, or a header item, added to the list goes to the header instead.
  CControlUI* GetItemAt(int iIndex) const override;
  int GetItemIndex(CControlUI* pControl) const override;
  int GetCount() const override;
  bool Add(CControlUI* pControl) override;
  bool AddAt(CControlUI* pControl, int iIndex) override;
  bool Remove(CControlUI* pControl) override;
  bool RemoveAt(int iIndex) override;
  void RemoveAll() override;

  // IListOwnerUI
  CControlUI* GetOwnerControl() override { return this; }
  TListInfoUI* GetListInfo() override;
  int GetCurSel() const override { return m_iCurSel; }
  bool SelectItem(int iIndex, bool bTakeFocus = false, bool bTriggerEvent = true) override;
  IListCallbackUI* GetTextCallback() const override { return m_pTextCallback; }
  void SetTextCallback(IListCallbackUI* pCallback) { m_pTextCallback = pCallback; Invalidate(); }
  IListTextColorCallbackUI* GetTextColorCallback() const override { return m_pColorCallback; }
  void SetTextColorCallback(IListTextColorCallbackUI* pCallback) { m_pColorCallback = pCallback; Invalidate(); }
  bool IsRightClickSelect() const override { return m_bRightClickSelect; }
  void SetRightClickSelect(bool bSelect) { m_bRightClickSelect = bSelect; }
  bool IsMenuEnabled() const override { return m_bMenu; }
  void SetMenuEnabled(bool bMenu) { m_bMenu = bMenu; }
  void UpdateItemIndices() override;

  // Text rows: the list keeps the rows' texts and makes a row control (a CListTextExtElementUI) only
  // for a row that comes into view or that GetItemAt asks for; a control once made stays the row's
  // until the rows are set again. Filling a list of thousands of rows costs the texts, not thousands
  // of controls. SetTextRows replaces every row: a row in view keeps its control, refilled from its
  // new texts, and so does the selected row (the selection stays when the row does); other made
  // controls go, as do control rows the list held. Adding a control row to a list of text rows, or
  // SortItems, makes every row's control first.
  void SetTextRows(std::vector<ListTextRow> rows, const ListTextRowLook& look);
  bool HasTextRows() const { return m_bTextRows; }
  // A cell's text, for text rows and for rows that are CListTextElementUI controls; NULL for a row
  // out of range or a row without texts. The pointer stays valid until the cell or the rows change.
  LPCTSTR GetRowText(int iRow, int iColumn) const;
  // Sets a cell (and its change on rows that show changes) without making the row's control; the
  // row repaints when it has one. false for a row out of range or without texts.
  bool SetRowText(int iRow, int iColumn, LPCTSTR pstrText, int nChange = 0);

  // Scrolls the body so that the row is fully in view.
  void EnsureVisible(int iIndex);
  // Whether any part of the row lies in the body's view by the last layout (false before one).
  bool IsRowInView(int iIndex) const;
  // Orders the rows by pfnCompare on the column (stable: equal rows keep their order), keeps the
  // selected row selected, and sends "sortcomplete". Rows that are not text rows compare as equal.
  bool SortItems(PULVCompareFunc pfnCompare, int column, int sortType, bool ascending);
  // The same with the order given over the rows' positions before the sort: less(a, b) is true when
  // the row now at a goes before the row now at b. For callers that read each row's key once.
  bool SortItemsByPosition(const std::function<bool(int, int)>& less);

  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void DoEvent(TEventUI& event) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 protected:
  // Rows from iFrom on have moved (an insertion, removal or sort). They learn their new index only
  // when an index is next read, so that a run of inserts at the top of a long list renumbers the
  // rows once, not once per insert.
  void Reindex(int iFrom);
  // After the rows were reordered: indices, the selected row and "sortcomplete".
  void FinishSort(CControlUI* selected);
  // Rows that fit in the body's view, for page up and down.
  int RowsPerPage() const;
  // Text rows: the row's control, made (and placed, once the body has been laid out) when it has
  // none; NULL out of range.
  CListTextExtElementUI* MakeTextRow(int iIndex);
  void FillTextRow(CListTextExtElementUI* row, const ListTextRow& texts) const;
  // Turns text rows into control rows (each row's control made), for the operations only control
  // rows have.
  void MakeEveryTextRow();
  // Whether the control holding the window's keyboard is a row (or inside one). A row that goes while
  // it holds the keyboard leaves it to the list, which its rows pass their keys to: the keys pressed
  // next still move the selection, where they would otherwise reach no control at all.
  bool RowHoldsKeyboard() const;
  void KeepKeyboardAfterRowsWent(bool rowHeldIt);
  friend class CListBodyUI;

  CListHeaderUI* m_pHeader = nullptr;
  CListBodyUI* m_pBody = nullptr;
  TListInfoUI m_ListInfo;
  int m_iCurSel = -1;
  bool m_bHeaderHidden = false;
  bool m_bRightClickSelect = false;
  bool m_bMenu = false;
  IListCallbackUI* m_pTextCallback = nullptr;
  IListTextColorCallbackUI* m_pColorCallback = nullptr;
  // The first row whose stored index may be wrong; the row count or more when all are right.
  int m_iStaleFrom = 0;
  // Text rows (m_bTextRows): the texts of every row, and each row's control where one was made. The
  // body then holds only the made controls, in row order.
  bool m_bTextRows = false;
  std::vector<ListTextRow> m_textRows;
  std::vector<CListTextExtElementUI*> m_textRowControls;
  ListTextRowLook m_textRowLook;
};

// The stock lists' list: the same list, with InitListCtrl run once the page has found it.
class CListExUI : public CListUI {
 public:
  LPCTSTR GetClass() const override { return "ListExUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;
  // Readies the list for its page: the body scrolls vertically. Safe to call again.
  void InitListCtrl();
};

// The scrolling column of rows inside a list. Its "scrollend" names the list.
class CListBodyUI : public CVerticalLayoutUI {
 public:
  explicit CListBodyUI(CListUI* pOwner) : m_pOwner(pOwner) {}
  LPCTSTR GetClass() const override { return "ListBodyUI"; }
  void DoEvent(TEventUI& event) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  // Stable sort of the rows by less.
  void SortRows(const std::function<bool(CControlUI*, CControlUI*)>& less);
  // Stable sort of the rows by less over their positions before the sort.
  void SortRowsByPosition(const std::function<bool(int, int)>& less);
  void SetMinContentWidth(int cx) { m_nMinContentCross = cx; }
  RECT GetViewRect() const { return ViewRect(); }
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;

 protected:
  void NotifyScrollEnd() override;

 private:
  friend class CListUI;
  // The owner's text rows: the bars for all of them, the controls of the rows in view made, every
  // made control placed at its row.
  void LayoutTextRows();
  // Where a text row lies by the last layout (empty before the first).
  RECT TextRowRect(int iIndex) const;
  // Takes a made row control in at its row's place among the made ones.
  void AdoptTextRow(CControlUI* row, int iIndex);

  CListUI* m_pOwner;
  // The last text-row layout: the top of row 0 (scrolled) and the rows' left and right.
  bool m_bTextRowsPlaced = false;
  int m_nTextRowTop = 0, m_nTextRowLeft = 0, m_nTextRowRight = 0;
};
