#pragma once
// CPaintManagerUI: one per window. It owns the root of the window's control tree, lays it out to the
// client rectangle, paints it, turns the window's mouse and key messages into control events (hover,
// capture, focus), delivers the controls' notifications to the window's listeners, and keeps the
// window's fonts, option groups and named controls.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dui/UIControl.h"
#include "platform/gdi/AfxGdi.h"

class COptionUI;

// The message that delivers a window's queued notifications (SendNotify with bAsync). It lies in the
// range kept for messages registered by name, which no program numbers its own messages in: the main
// window and the order form number their own messages from WM_APP + 1, and a window that handles such a
// number itself would swallow its notifications and run its own handler in their place.
constexpr UINT WM_UI_ASYNC_NOTIFY = 0xC0A1;
namespace Gdiplus {
class Bitmap;
}

class CPaintManagerUI {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  // The window this manager paints; NULL for a tree laid out without a window (tests, measuring).
  void Init(HWND hWnd, LPCTSTR pstrName = nullptr);
  HWND GetPaintWindow() const { return m_hWndPaint; }
  const CDuiString& GetName() const { return m_sName; }
  // Every manager with a window, for broadcasts.
  static std::vector<CPaintManagerUI*> GetPaintManagers();

  // Makes pControl the root (deleting the old tree) and initialises it; false for NULL.
  bool AttachDialog(CControlUI* pControl);
  CControlUI* GetRoot() const { return m_pRoot; }
  // Lays the tree out over rc now when it needs it; WM_SIZE and WM_PAINT do this for a window. The
  // first layout sends "windowinit" from the root.
  void SetLayoutRect(const RECT& rc);
  void NeedUpdate() { m_bUpdateNeeded = true; }
  bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
  // Asks the window to repaint rc. As with a window's update region, a rectangle inside one already
  // asked for since the last WM_PAINT is not asked for again: a page that sets forty labels on
  // every quote asks the window once per label and paint, not once per label and quote.
  void Invalidate(const RECT& rc);

  CControlUI* FindControl(LPCTSTR pstrName) const;
  CControlUI* FindControl(POINT pt) const;
  CControlUI* GetFocus() const { return m_pFocus; }
  void SetFocus(CControlUI* pControl);
  // Tab and Shift+Tab: the focus (and with it the keyboard) goes to the next, or the previous, of the
  // tree's tab stops in layout order, counted from the control that has the focus, wrapping around at
  // the ends. Only enabled, shown controls count. false when the page has no such control.
  bool SetNextTabControl(bool bForward = true);
  // The same counted from the given control instead of the focused one.
  bool SetNextTabControlFrom(CControlUI* pFrom, bool bForward);
  // A key press that is a Tab or Shift+Tab of focus movement (not Ctrl+Tab or Alt+Tab).
  static bool IsTabKey(UINT uMsg, WPARAM wParam);
  // Moves the focus as that key asks (backwards while Shift is down); true when it moved.
  bool TabFromKey();
  // The same for a Tab typed in a window that the page hosts as one of its tab stops (a CWndUI's
  // window, or a window inside it): the walk counts from that host. false, and nothing moved, when
  // the key's window is in no such host.
  bool TabFromHostedWindow(HWND hWndKey);
  CControlUI* GetHover() const { return m_pEventHover; }
  CControlUI* GetCapture() const { return m_pEventClick; }

  bool AddNotifier(INotifyUI* pNotifier);
  bool RemoveNotifier(INotifyUI* pNotifier);
  void SendNotify(TNotifyUI& msg, bool bAsync = false);
  void SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam = 0, LPARAM lParam = 0, bool bAsync = false);
  bool AddPreMessageFilter(IMessageFilterUI* pFilter);
  bool RemovePreMessageFilter(IMessageFilterUI* pFilter);
  bool AddMessageFilter(IMessageFilterUI* pFilter);
  bool RemoveMessageFilter(IMessageFilterUI* pFilter);

  // Fonts by index in the order the skin declares them; an unknown index gives the default font.
  HFONT AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic, bool bDefault = false);
  HFONT GetFont(int id) const;
  HFONT GetDefaultFont() const;
  COLORREF GetDefaultTextColor() const { return m_dwDefaultTextColor; }
  void SetDefaultTextColor(COLORREF color) { m_dwDefaultTextColor = color; }
  COLORREF GetDefaultDisabledColor() const { return m_dwDefaultDisabledColor; }
  void SetDefaultDisabledColor(COLORREF color) { m_dwDefaultDisabledColor = color; }

  // Window attributes of the skin's <Window> tag.
  SIZE GetInitSize() const { return m_szInitWindowSize; }
  void SetInitSize(int cx, int cy) { m_szInitWindowSize = SIZE{cx, cy}; }
  SIZE GetMinInfo() const { return m_szMinWindow; }
  void SetMinInfo(int cx, int cy) { m_szMinWindow = SIZE{cx, cy}; }
  SIZE GetMaxInfo() const { return m_szMaxWindow; }
  void SetMaxInfo(int cx, int cy) { m_szMaxWindow = SIZE{cx, cy}; }
  const RECT& GetCaptionRect() const { return m_rcCaption; }
  void SetCaptionRect(const RECT& rc) { m_rcCaption = rc; }
  const RECT& GetSizeBox() const { return m_rcSizeBox; }
  void SetSizeBox(const RECT& rc) { m_rcSizeBox = rc; }
  SIZE GetRoundCorner() const { return m_szRoundCorner; }
  void SetRoundCorner(int cx, int cy) { m_szRoundCorner = SIZE{cx, cy}; }
  BYTE GetOpacity() const { return m_nOpacity; }
  void SetOpacity(BYTE opacity) { m_nOpacity = opacity; }

  // Attributes given to every control of a class (<Default>) and named attribute lists (<Style>).
  void AddDefaultAttributeList(LPCTSTR pStrControlName, LPCTSTR pStrControlAttrList);
  LPCTSTR GetDefaultAttributeList(LPCTSTR pStrControlName) const;
  void AddStyle(LPCTSTR pStrName, LPCTSTR pStrAttrList);
  LPCTSTR GetStyle(LPCTSTR pStrName) const;

  void AddOptionGroup(const CDuiString& group, COptionUI* pOption);
  void RemoveOptionGroup(const CDuiString& group, COptionUI* pOption);
  std::vector<COptionUI*> GetOptionGroup(const CDuiString& group) const;

  // Draws a skin image description (platform/dui/UIRender.h: a file name, or file='' source='' dest=''
  // corner='' mask='' fade='') into rc, the control's rectangle; false when it cannot be drawn. A
  // description or file that cannot be used is logged once.
  bool DrawImage(HDC hDC, const CDuiString& image, const RECT& rc);
  // The decoded image of a skin file with the mask colour (0xAARRGGBB) left out and the fade applied,
  // decoded once and kept for the manager's life; NULL when it cannot be read or decoded.
  Gdiplus::Bitmap* GetImage(const std::string& file, DWORD mask = 0, bool hasMask = false, BYTE fade = 255);

  // Paints the tree's part inside rcPaint into hDC.
  void Paint(HDC hDC, const RECT& rcPaint);

  // The window's messages; true when the manager handled one, with its result in lRes.
  bool PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
  bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

  // Called by the controls.
  void InitControl(CControlUI* pControl);
  void NameChanged(CControlUI* pControl, const CDuiString& oldName);
  // Forgets every reference to a control that is going away (name, focus, hover, capture, queue).
  void ReapObjects(CControlUI* pControl);

  // Frees the heap records handed to windows in messages (menu commands ...).
  static void DeletePtr(void* ptr);

 private:
  void Layout();
  void FlushAsyncNotifications();
  void TakeKeyboard();
  void SendEvent(CControlUI* pControl, int type, POINT pt, WPARAM wParam = 0, LPARAM lParam = 0);

  HWND m_hWndPaint = nullptr;
  CDuiString m_sName;
  CControlUI* m_pRoot = nullptr;
  CControlUI* m_pFocus = nullptr;
  CControlUI* m_pEventHover = nullptr;
  CControlUI* m_pEventClick = nullptr;
  RECT m_rcLayout = {0, 0, 0, 0};
  // Rectangles asked for since the last WM_PAINT (UI thread only; a bounded few).
  std::vector<RECT> m_pendingPaint;
  bool m_bUpdateNeeded = true;
  bool m_bFirstLayout = true;
  bool m_bMouseTracking = false;
  // Set while a click takes the keyboard for the window before the clicked control takes the focus.
  bool m_bTakingKeyboard = false;
  std::vector<INotifyUI*> m_notifiers;
  std::vector<IMessageFilterUI*> m_preMessageFilters;
  std::vector<IMessageFilterUI*> m_messageFilters;
  std::vector<TNotifyUI> m_asyncNotify;
  std::unordered_map<std::string, CControlUI*> m_names;
  std::map<std::string, std::vector<COptionUI*>> m_optionGroups;
  std::map<std::string, std::string> m_defaultAttributes;
  std::map<std::string, std::string> m_styles;
  std::map<int, std::unique_ptr<CFont>> m_fonts;
  int m_defaultFontId = -1;
  mutable std::unique_ptr<CFont> m_systemFont;
  COLORREF m_dwDefaultTextColor = RGB(0, 0, 0);
  COLORREF m_dwDefaultDisabledColor = RGB(0xA7, 0xA6, 0xAA);
  SIZE m_szInitWindowSize = {0, 0};
  SIZE m_szMinWindow = {0, 0};
  SIZE m_szMaxWindow = {0, 0};
  RECT m_rcCaption = {0, 0, 0, 0};
  RECT m_rcSizeBox = {0, 0, 0, 0};
  SIZE m_szRoundCorner = {0, 0};
  BYTE m_nOpacity = 255;
  std::map<std::string, std::unique_ptr<Gdiplus::Bitmap>> m_images;  // NULL: the file failed
  std::set<std::string> m_reportedImages;
};
