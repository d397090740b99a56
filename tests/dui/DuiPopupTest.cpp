// Lists, combos and menus in real windows: a quote list page painted and captured as a PNG, the
// combo's drop-down list and the menu. Choosing, Esc and a click elsewhere close the pop-ups; a menu
// choice reaches the owner as a heap record that the owner frees (the sanitizer build checks that
// nothing leaks or is freed twice).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/dui/UICombo.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIMenu.h"
#include "platform/dui/UIResource.h"
#include "platform/win/UiThread.h"
#include "tests/dui/DuiTestSupport.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempAppDir.h"

namespace {

// A window hosting a skin page, which also keeps the menu records that reach it.
class HostWindow {
 public:
  // The object itself is passed as the creation parameter so that Proc can store it and find it
  // again. The constructor then pumps until the page has a root with a nonzero width, so tests can
  // read control positions as soon as it returns.
  explicit HostWindow(const char* xml) : m_xml(xml) {
    InitUi();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &HostWindow::Proc;
    wc.lpszClassName = "KrvPopupTestHost";
    RegisterClassExA(&wc);
    m_hwnd = CreateWindowExA(0, "KrvPopupTestHost", "host", WS_POPUP, 100, 100, 240, 160, nullptr, nullptr, nullptr, this);
    ShowWindow(m_hwnd, SW_SHOW);
    // Without this wait, the first test lines could run before WM_CREATE has built the page, or
    // before any layout has been done.
    krvtest::PumpUntil([&] { return manager.GetRoot() && manager.GetRoot()->GetWidth() > 0; });
  }
  ~HostWindow() {
    // The window may already be gone by now, so it is destroyed only if it still exists.
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
  }
  HWND hwnd() const { return m_hwnd; }

  // Sends a press and release at pt (client coordinates of window).
  static void Click(HWND window, POINT pt) {
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  }

  // Set up in WM_CREATE from m_xml, and fed every message the window gets after that.
  CPaintManagerUI manager;
  CDialogBuilder builder;
  NotifyRecorder recorder;
  // Filled by Proc for each WM_MENU_CLICK. The three fields are joined with '|', so an empty user
  // data gives "name||text".
  std::vector<std::string> menuClicks;  // "name|userdata|text"

 private:
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      // The pointer from the CREATESTRUCT is kept in GWLP_USERDATA. Messages that arrive before
      // WM_NCCREATE find no object and go straight to DefWindowProcA.
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<HostWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_CREATE) {
      self->manager.Init(hwnd);
      self->manager.AttachDialog(self->builder.Create(self->m_xml, nullptr, nullptr, &self->manager));
      // The recorder is added after the dialog is attached, so it only logs notifications sent
      // after the page is built.
      self->manager.AddNotifier(&self->recorder);
    }
    if (message == WM_MENU_CLICK) {
      // As the pages do: read the record, then free it through the paint manager.
      auto* cmd = reinterpret_cast<MenuCmd*>(wParam);
      // wParam carries the record's address. The record is read in full before it is freed on the
      // next line.
      self->menuClicks.push_back(std::string(cmd->szName) + "|" + cmd->szUserData + "|" + cmd->szText);
      CPaintManagerUI::DeletePtr(cmd);
      // Returning here keeps the record away from the paint manager once it has been freed.
      return 0;
    }
    // Clearing the pointer means any message after WM_NCDESTROY no longer reaches this object.
    if (message == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    LRESULT result = 0;
    if (self->manager.MessageHandler(message, wParam, lParam, result)) return result;
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  HWND m_hwnd = nullptr;
  const char* m_xml;
};

// Rises in red, falls in green, as the stock list pages colour their cells (ARGB).
class RiseFallColors : public IListTextColorCallbackUI {
 public:
  // Only column 2 is coloured, and only for rows that give the ListTextExElement interface. A
  // change above zero gives red, below zero gives green, and zero keeps the default. For example,
  // a change of -1 returns 0xFF3FC155.
  DWORD GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) override {
    auto* row = static_cast<CListTextExtElementUI*>(pRow->GetInterface("ListTextExElement"));
    if (!row || nColumn != 2) return dwDefault;
    return row->GetChange(2) > 0 ? 0xFFFF3232 : row->GetChange(2) < 0 ? 0xFF3FC155 : dwDefault;
  }
};

TEST(ListWindowTest, QuoteListPagePaintsAndIsCaptured) {
  TempAppDir dir;
  HostWindow host(R"(<VerticalLayout bkcolor="#FF11161C"><ListEx name="list" itemtextcolor="#FFD0D0D0" itembkcolor="#FF11161C"
      itemaltbkcolor="#FF161D25" itemselectedbkcolor="#FF142437" itemhotbkcolor="#FF1B2633" itemalign="center"
      itemriseeffectcolor="#FF3A1A1A" itemfalleffectcolor="#FF173A22" vscrollbarstyle="thumbcolor=&quot;#FF3A4656&quot; buttoncolor=&quot;#FF1B2633&quot;">
      <ListHeader height="24" bkcolor="#FF1B2633">
        <ListContainerHeaderItem text="Sel" width="40" textcolor="#FF8FA3B8" sepwidth="1" sepcolor="#FF2A3442"/>
        <ListContainerHeaderItem text="Code" width="80" textcolor="#FF8FA3B8" sortable="true" sorttype="2" sortmode="1" sepwidth="1" sepcolor="#FF2A3442"/>
        <ListContainerHeaderItem text="Price" textcolor="#FF8FA3B8" sortable="true" sorttype="1" valuechangeeffect="true"/>
      </ListHeader></ListEx></VerticalLayout>)");
  auto* list = static_cast<CListExUI*>(host.manager.FindControl("list")->GetInterface("ListEx"));
  RiseFallColors colors;
  list->InitListCtrl();
  list->SetTextColorCallback(&colors);
  // Row i gets code "SH60051"+i and price 1700+3i, with change i%3-1. So row 0 falls (-1), row 1
  // is unchanged (0) and row 2 rises (+1), and the pattern repeats. Rows 0, 3, 6 and 9 are
  // checked.
  for (int i = 0; i < 12; ++i) {
    auto* row = new CListTextExtElementUI();
    row->SetFixedHeight(22);
    list->Add(row);
    // The attributes are applied after Add, when the row is already in the list.
    row->ApplyAttributeList(R"(checkable="true" checkboxcolor="#FF8FA3B8")");
    row->SetCheck(i % 3 == 0);
    row->SetText(1, ("SH60051" + std::to_string(i)).c_str(), 0);
    row->SetText(2, std::to_string(1700 + i * 3).c_str(), i % 3 - 1);
  }
  list->SelectItem(2);
  // Layout is marked stale and the whole client area is invalidated, so the pump below lays out
  // and paints the list before the capture.
  host.manager.NeedUpdate();
  InvalidateRect(host.hwnd(), nullptr, FALSE);
  PumpMessages();
  // Twelve rows of 22 make 264 pixels, plus a 24-pixel header, in a window only 160 high.
  EXPECT_GT(list->GetBody()->GetScrollRange().cy, 0) << "twelve rows do not fit in 160 pixels";
  std::string png = TestArtifactDir() + "dui_quote_list.png";
  ASSERT_TRUE(CaptureWindowToPng(host.hwnd(), png.c_str()));
  FILE* file = std::fopen(png.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::fseek(file, 0, SEEK_END);
  // The capture must have written a file of more than 500 bytes.
  EXPECT_GT(std::ftell(file), 500);
  std::fclose(file);
}

// With dropboxsize 50 the drop-down is 50 pixels high, while the four items make 80. scrollselect
// starts off so the wheel test can turn it on.
const char kComboPage[] = R"(<VerticalLayout bkcolor="#FFFFFFFF" inset="10,10,10,10"><Combo name="combo" height="24" width="120"
  itemselectedbkcolor="#FF142437" itemselectedtextcolor="#FF1890FF" dropboxsize="0,50" scrollselect="false"/>
  <Control/></VerticalLayout>)";

// Adds four labels of 20 pixels each, at indices 0 to 3: none, forward, backward, fourth.
CComboUI* FillCombo(HostWindow& host) {
  auto* combo = static_cast<CComboUI*>(host.manager.FindControl("combo"));
  const char* texts[] = {"none", "forward", "backward", "fourth"};
  for (const char* text : texts) {
    auto* item = new CListLabelElementUI();
    item->SetText(text);
    item->SetFixedHeight(20);
    combo->Add(item);
  }
  return combo;
}

// While the drop-down is open the items are painted by its paint manager.
HWND DropDownOf(CComboUI* combo) {
  // Item 0 is used to reach that manager. An empty combo, or one that is not dropped, gives
  // nullptr.
  CPaintManagerUI* manager = combo->GetCount() > 0 ? combo->GetItemAt(0)->GetManager() : nullptr;
  return combo->IsDropped() && manager ? manager->GetPaintWindow() : nullptr;
}

TEST(ComboTest, SelectsWithoutOpeningAndWithTheKeys) {
  HostWindow host(kComboPage);
  CComboUI* combo = FillCombo(host);
  // Selecting programmatically must still send exactly one itemselect, with the index 1 in its
  // wParam.
  ASSERT_TRUE(combo->SelectItem(1, false));
  EXPECT_EQ(combo->GetCurSel(), 1);
  EXPECT_STREQ(combo->GetText(), "forward");
  EXPECT_EQ(host.recorder.Summary(), (std::vector<std::string>{"itemselect:combo"}));
  EXPECT_EQ(host.recorder.log.back().wParam, 1u);
  // Four items make indices 0 to 3, so index 4 is refused.
  EXPECT_FALSE(combo->SelectItem(4)) << "out of range";

  combo->SetFocus();
  // From item 1, Down moves to 2. Two more Downs stop at 3, the last item.
  SendMessageA(host.hwnd(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(combo->GetCurSel(), 2);
  SendMessageA(host.hwnd(), WM_KEYDOWN, VK_DOWN, 0);
  SendMessageA(host.hwnd(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(combo->GetCurSel(), 3) << "the last item stays chosen";
  RECT rc = combo->GetPos();
  POINT screen = {rc.left + 5, rc.top + 5};
  ClientToScreen(host.hwnd(), &screen);
  // The high word carries +WHEEL_DELTA (one notch up), passed through short and WORD to keep its
  // sign bits. lParam is in screen coordinates, so the point inside the combo is converted first.
  SendMessageA(host.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(WHEEL_DELTA))), MAKELPARAM(screen.x, screen.y));
  EXPECT_EQ(combo->GetCurSel(), 3) << "scrollselect is off";
  combo->SetScrollSelect(true);
  SendMessageA(host.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(WHEEL_DELTA))), MAKELPARAM(screen.x, screen.y));
  // Once scroll select is on, one notch up moves from 3 back to 2.
  EXPECT_EQ(combo->GetCurSel(), 2);
}

TEST(ComboTest, DropDownChoosesAnItemAndGivesTheItemsBack) {
  HostWindow host(kComboPage);
  CComboUI* combo = FillCombo(host);
  combo->SelectItem(0, false);
  host.recorder.log.clear();
  // The combo lies at 10,10 to 130,34 inside the 10-pixel inset, so 20,20 falls on it.
  HostWindow::Click(host.hwnd(), POINT{20, 20});
  ASSERT_TRUE(combo->IsDropped());
  HWND drop = DropDownOf(combo);
  ASSERT_NE(drop, nullptr);
  ASSERT_NE(drop, host.hwnd());
  EXPECT_EQ(GetWindow(drop, GW_OWNER), host.hwnd());
  // The drop-down's left and top must sit on the combo's bottom-left corner, in screen
  // coordinates.
  RECT dropRect, comboRect = combo->GetPos();
  GetWindowRect(drop, &dropRect);
  POINT under = {comboRect.left, comboRect.bottom};
  ClientToScreen(host.hwnd(), &under);
  EXPECT_EQ(dropRect.left, under.x);
  EXPECT_EQ(dropRect.top, under.y);
  EXPECT_EQ(dropRect.bottom - dropRect.top, 50) << "held to the drop box's height";

  // The third item lies at 1 + 2 * 20 inside the drop-down's border.
  HostWindow::Click(drop, POINT{20, 45});
  krvtest::PumpUntil([&] { return !combo->IsDropped(); });
  EXPECT_FALSE(combo->IsDropped());
  EXPECT_FALSE(IsWindow(drop));
  EXPECT_EQ(combo->GetCurSel(), 2);
  EXPECT_STREQ(combo->GetText(), "backward");
  EXPECT_EQ(host.recorder.Summary(), (std::vector<std::string>{"itemselect:combo"}));
  // After closing, each item must have its manager and parent set back to the combo's, no longer
  // the drop-down's.
  EXPECT_EQ(combo->GetItemAt(2)->GetManager(), &host.manager) << "the items are back with the combo";
  EXPECT_EQ(combo->GetItemAt(2)->GetParent(), combo);
}

TEST(ComboTest, EscOrAClickElsewhereClosesWithoutAChoice) {
  HostWindow host(kComboPage);
  CComboUI* combo = FillCombo(host);
  ASSERT_TRUE(combo->Activate());
  // Activate opens the drop-down without a click. Escape is then sent to the drop-down window
  // itself.
  SendMessageA(DropDownOf(combo), WM_KEYDOWN, VK_ESCAPE, 0);
  krvtest::PumpUntil([&] { return !combo->IsDropped(); });
  EXPECT_FALSE(combo->IsDropped());

  ASSERT_TRUE(combo->Activate());
  // Giving the focus to the host takes it away from the drop-down, which must then close.
  SetFocus(host.hwnd());
  krvtest::PumpUntil([&] { return !combo->IsDropped(); });
  EXPECT_FALSE(combo->IsDropped());
  // Neither close may select an item or send any notification.
  EXPECT_EQ(combo->GetCurSel(), -1);
  EXPECT_TRUE(host.recorder.Summary().empty());
}

TEST(ComboTest, DeletingAnOpenComboClosesItsDropDownFirst) {
  HostWindow host(kComboPage);
  CComboUI* combo = FillCombo(host);
  ASSERT_TRUE(combo->Activate());
  HWND drop = DropDownOf(combo);
  // Removing the combo from its parent must destroy the drop-down window right away. This is
  // checked with no pump in between.
  static_cast<CContainerUI*>(combo->GetParent())->Remove(combo);
  EXPECT_FALSE(IsWindow(drop));
  PumpMessages();
}

// A drop-down whose window is refused before it is made (here: its class taken by a procedure that
// refuses every window) is not left behind: the leak check at exit would see it. The combo stays
// closed and can open once the class is its own again.
LRESULT RefuseEveryWindow(HWND, UINT message, WPARAM, LPARAM) { return message == WM_NCCREATE ? FALSE : 0; }

TEST(ComboTest, ADropDownThatCannotBeMadeIsNotLeaked) {
  HostWindow host(kComboPage);
  CComboUI* combo = FillCombo(host);
  // The drop-down's class name is freed up so that the refusing class can be registered under it.
  UnregisterClassA("KrvComboDropDown", nullptr);
  WNDCLASSEXA refusing{};
  refusing.cbSize = sizeof(refusing);
  refusing.lpfnWndProc = &RefuseEveryWindow;
  refusing.lpszClassName = "KrvComboDropDown";
  ASSERT_NE(RegisterClassExA(&refusing), 0);
  EXPECT_FALSE(combo->Activate());
  EXPECT_FALSE(combo->IsDropped());
  // With the refusing class removed, the next Activate can register the combo's own class and open
  // normally.
  UnregisterClassA("KrvComboDropDown", nullptr);
  ASSERT_TRUE(combo->Activate());
  EXPECT_TRUE(combo->IsDropped());
  combo->CloseDropDown();
  PumpMessages();
}

const char kMenuSkin[] = R"(<Window><Menu name="menu" bkcolor="#FFFFFFFF" itemhotbkcolor="#FFDDEEFF" inset="1,1,1,1">
  <MenuElement name="first" text="First" userdata="one" width="90"/></Menu></Window>)";

// menu is declared after host, so it is destroyed first, while its owner window still exists.
struct MenuFixture {
  MenuFixture() : host(R"(<VerticalLayout bkcolor="#FFFFFFFF"/>)") {}
  // Adds an item in code as the pages do.
  CMenuElementUI* AddItem(const char* name, const char* text, const char* userData) {
    auto* item = new CMenuElementUI();
    item->SetFixedWidth(80);
    item->SetFixedHeight(25);
    item->SetText(text);
    item->SetName(name);
    item->SetUserData(userData);
    item->SetChildAlign(DT_CENTER);
    menu.GetMenuUI()->Add(item);
    return item;
  }
  HostWindow host;
  CMenuWnd menu;
};

TEST(MenuTest, BuiltFromTheSkinFileAtThePointAndSizedToItsItems) {
  TempAppDir dir;
  dir.write("test_menu.xml", kMenuSkin);
  MenuFixture f;
  ASSERT_TRUE(f.menu.Init("test_menu.xml", POINT{300, 200}, &f.host.manager));
  f.AddItem("US_Stock_Listex", "Delete", "SH600519");
  f.menu.ResizeMenu();
  RECT rc;
  GetWindowRect(f.menu.GetHWND(), &rc);
  // Width is 90 plus 1 on each side, giving 92. Height is two rows of 25 plus 2, giving 52.
  EXPECT_EQ(RectText(rc), "300,200,392,252") << "widest item 90 and two rows of 25, inside a 1-pixel inset";
  EXPECT_EQ(GetWindow(f.menu.GetHWND(), GW_OWNER), f.host.hwnd());

  CMenuWnd above;
  // Here Init is given the skin text instead of a file name.
  ASSERT_TRUE(above.Init(kMenuSkin, POINT{300, 200}, &f.host.manager, eMenuAlignment_Left | eMenuAlignment_Bottom));
  GetWindowRect(above.GetHWND(), &rc);
  // With bottom alignment, one row of 25 plus 2 makes 27, so the top is 200-27=173.
  EXPECT_EQ(RectText(rc), "300,173,392,200") << "the bottom edge on the point";
  EXPECT_FALSE(above.Init(kMenuSkin, POINT{0, 0}, &f.host.manager)) << "one menu per object at a time";

  CMenuWnd broken;
  // A skin with no Menu element must fail and leave no window.
  EXPECT_FALSE(broken.Init("<Window><VerticalLayout/></Window>", POINT{0, 0}, &f.host.manager));
  EXPECT_EQ(broken.GetHWND(), nullptr);
}

TEST(MenuTest, TheProgramsMenuSkinBuildsAnEmptyMenu) {
  ASSERT_TRUE(SetSkinZipFromResource());
  MenuFixture f;
  bool built = f.menu.Init("menu.xml", POINT{10, 10}, &f.host.manager);
  // The zip is cleared as soon as Init returns, which shows the menu is fully built during Init.
  ClearSkinZip();
  ASSERT_TRUE(built);
  EXPECT_EQ(f.menu.GetMenuUI()->GetCount(), 0);
  f.AddItem("quit_brisel", "Quit", "");
  f.menu.ResizeMenu();
  RECT rc;
  GetWindowRect(f.menu.GetHWND(), &rc);
  // One item of 80 by 25 with 1 pixel on each side gives 82 by 27.
  EXPECT_EQ(RectText(rc), "10,10,92,37");
}

TEST(MenuTest, ClickingAnItemPostsItsRecordToTheOwnerWhichFreesIt) {
  MenuFixture f;
  ASSERT_TRUE(f.menu.Init(kMenuSkin, POINT{50, 50}, &f.host.manager));
  f.AddItem("US_Stock_Listex", "Delete", "SH600519");
  f.menu.ResizeMenu();
  HWND window = f.menu.GetHWND();
  // y of 1+25+12 is the middle of the second row, which is the item added in code.
  HostWindow::Click(window, POINT{40, 1 + 25 + 12});
  // The pump waits for both the posted record and the menu window's end.
  krvtest::PumpUntil([&] { return !f.host.menuClicks.empty() && !IsWindow(window); });
  EXPECT_EQ(f.host.menuClicks, (std::vector<std::string>{"US_Stock_Listex|SH600519|Delete"}));
  EXPECT_FALSE(IsWindow(window)) << "the menu closes after the choice";
  EXPECT_EQ(f.menu.GetHWND(), nullptr);
}

TEST(MenuTest, KeysChooseAndEscOrLosingTheFocusClosesWithoutAChoice) {
  MenuFixture f;
  ASSERT_TRUE(f.menu.Init(kMenuSkin, POINT{50, 50}, &f.host.manager));
  f.AddItem("quit_brisel", "Quit", "");
  // Two Downs reach the second item, the one added in code, which Return then chooses.
  SendMessageA(f.menu.GetHWND(), WM_KEYDOWN, VK_DOWN, 0);
  SendMessageA(f.menu.GetHWND(), WM_KEYDOWN, VK_DOWN, 0);
  SendMessageA(f.menu.GetHWND(), WM_KEYDOWN, VK_RETURN, 0);
  krvtest::PumpUntil([&] { return !f.host.menuClicks.empty() && !f.menu.GetHWND(); });
  EXPECT_EQ(f.host.menuClicks, (std::vector<std::string>{"quit_brisel||Quit"}));

  CMenuWnd esc;
  ASSERT_TRUE(esc.Init(kMenuSkin, POINT{50, 50}, &f.host.manager));
  SendMessageA(esc.GetHWND(), WM_KEYDOWN, VK_ESCAPE, 0);
  krvtest::PumpUntil([&] { return !esc.GetHWND(); });
  EXPECT_EQ(esc.GetHWND(), nullptr);

  CMenuWnd outside;
  ASSERT_TRUE(outside.Init(kMenuSkin, POINT{50, 50}, &f.host.manager));
  SetFocus(f.host.hwnd());
  krvtest::PumpUntil([&] { return !outside.GetHWND(); });
  EXPECT_EQ(outside.GetHWND(), nullptr);
  // Neither Escape nor the focus loss added a record.
  EXPECT_EQ(f.host.menuClicks.size(), 1u);
}

TEST(MenuTest, ARecordThatCannotBeDeliveredIsFreedAndDeletingAnOpenMenuClosesIt) {
  MenuFixture f;
  auto* menu = new CMenuWnd();
  ASSERT_TRUE(menu->Init(kMenuSkin, POINT{50, 50}, nullptr));
  // Clicking at y 12 chooses the skin's own item, in the first row.
  HostWindow::Click(menu->GetHWND(), POINT{40, 12});  // no owner: the record is freed at once
  krvtest::PumpUntil([&] { return !menu->GetHWND(); });
  delete menu;

  auto* open = new CMenuWnd();
  ASSERT_TRUE(open->Init(kMenuSkin, POINT{50, 50}, &f.host.manager));
  HWND window = open->GetHWND();
  // Deleting the open menu must destroy its window at once, and must not send any record to the
  // owner.
  delete open;
  EXPECT_FALSE(IsWindow(window));
  PumpMessages();
  EXPECT_TRUE(f.host.menuClicks.empty());
}

}  // namespace
