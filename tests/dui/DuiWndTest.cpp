// Windows hosted in a skin layout: they follow their control's rectangle and its visibility, also
// when the tab page that holds them is switched away and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dui/UIContainer.h"
#include "platform/dui/UIWnd.h"
#include "platform/win/WinUser.h"
#include "tests/dui/SkinTestWindow.h"

namespace {

// What a page does for its child-page tags: a host with the child's window attached, moved over the
// host on every size event. The tag "Unattached" makes a host without a window.
class HostingPage : public IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(LPCTSTR pstrClass) override {
    std::string tag = pstrClass;
    if (tag != "ChildPage" && tag != "Unattached") return nullptr;
    auto* host = new CWndUI();
    if (tag == "ChildPage") {
      HWND child = CreateWindowExA(0, "KrvHostedChild", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                   SkinTestWindow::Building(), nullptr, nullptr, nullptr);
      EXPECT_TRUE(host->Attach(child));
      children.push_back(child);
    }
    host->OnSize += [this](void* sender) { return OnHostSize(sender); };
    hosts.push_back(host);
    return host;
  }

  bool OnHostSize(void* sender) {
    auto* host = static_cast<CWndUI*>(sender);
    ++sizeEvents;
    if (!host->GetHWND()) return true;
    const RECT& rc = host->GetPos();
    SetWindowPos(host->GetHWND(), nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
    return true;
  }

  static void RegisterChildClass() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = "KrvHostedChild";
    RegisterClassExA(&wc);
  }

  std::vector<CWndUI*> hosts;
  std::vector<HWND> children;
  int sizeEvents = 0;
};

const char kTabs[] = R"(<Window size="300,200">
  <VerticalLayout name="root">
    <Control name="bar" height="20"/>
    <TabLayout name="tabs">
      <VerticalLayout name="page0"><ChildPage name="first"/></VerticalLayout>
      <VerticalLayout name="page1"><Control name="strip" height="30"/><ChildPage name="second" height="100"/><Unattached name="none" height="10"/></VerticalLayout>
    </TabLayout>
  </VerticalLayout></Window>)";

RECT ChildRect(HWND parent, HWND child) {
  RECT rc;
  GetWindowRect(child, &rc);
  POINT corners[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
  MapWindowPoints(nullptr, parent, corners, 2);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

class HostedWindowTest : public ::testing::Test {
 protected:
  HostedWindowTest() : window((HostingPage::RegisterChildClass(), kTabs), 300, 200, &page) {}
  CTabLayoutUI* Tabs() { return static_cast<CTabLayoutUI*>(window.Find("tabs")->GetInterface("TabLayout")); }
  HostingPage page;
  SkinTestWindow window;
};

TEST_F(HostedWindowTest, TabSelectionShowsOnlyTheWindowsOfTheSelectedPage) {
  ASSERT_EQ(page.children.size(), 2u);
  HWND first = page.children[0], second = page.children[1];
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_FALSE(IsWindowVisible(second));

  ASSERT_TRUE(Tabs()->SelectItem(1));
  EXPECT_FALSE(IsWindowVisible(first));
  EXPECT_TRUE(IsWindowVisible(second));

  ASSERT_TRUE(Tabs()->SelectItem(0));
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_FALSE(IsWindowVisible(second));

  // Made visible itself while its page is hidden, the host keeps its window hidden.
  page.hosts[1]->SetVisible(true);
  EXPECT_FALSE(IsWindowVisible(second));
  page.hosts[0]->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(first));
}

// Tab pages added at run time (a screener or a plate read at start): the host joins the tab layout
// hidden, and only then is the page's window, shown already, attached to it.
TEST_F(HostedWindowTest, AWindowAttachedToTheHostOfAHiddenPageHidesAtOnce) {
  HWND late = CreateWindowExA(0, "KrvHostedChild", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window.hwnd(), nullptr,
                              nullptr, nullptr);
  ASSERT_TRUE(IsWindowVisible(late));
  auto* host = new CWndUI();
  ASSERT_TRUE(Tabs()->Add(host));
  ASSERT_TRUE(host->Attach(late));
  EXPECT_FALSE(IsWindowVisible(late));
  ASSERT_TRUE(Tabs()->SelectItem(Tabs()->GetCount() - 1));
  EXPECT_TRUE(IsWindowVisible(late));
  EXPECT_FALSE(IsWindowVisible(page.children[0]));
}

TEST_F(HostedWindowTest, HostedWindowsFollowTheirControlWhenTheWindowIsResized) {
  HWND first = page.children[0], second = page.children[1];
  EXPECT_EQ(RectText(ChildRect(window.hwnd(), first)), "0,20,300,200");

  Tabs()->SelectItem(1);
  window.manager.SetLayoutRect(RECT{0, 0, 300, 200});
  RECT secondPos = page.hosts[1]->GetPos();
  EXPECT_EQ(RectText(ChildRect(window.hwnd(), second)), RectText(secondPos));

  MoveWindow(window.hwnd(), 0, 0, 400, 260, TRUE);
  window.WaitFor([&] { return page.hosts[1]->GetWidth() == 400; });
  EXPECT_EQ(RectText(page.hosts[1]->GetPos()), "0,50,400,150");
  EXPECT_EQ(RectText(ChildRect(window.hwnd(), second)), "0,50,400,150");
}

TEST_F(HostedWindowTest, AMovedButNotResizedHostStillMovesItsWindow) {
  Tabs()->SelectItem(1);
  HWND second = page.children[1];
  window.manager.SetLayoutRect(RECT{0, 0, 300, 200});
  // The strip above the fixed-height host grows: the host moves down without changing its size.
  window.Find("strip")->SetFixedHeight(45);
  window.manager.SetLayoutRect(RECT{0, 0, 300, 200});
  EXPECT_EQ(RectText(page.hosts[1]->GetPos()), "0,65,300,165");
  EXPECT_EQ(RectText(ChildRect(window.hwnd(), second)), "0,65,300,165");
}

TEST(HostedWindowAttachTest, RefusesWhatIsNotAWindowAndNeverTouchesOne) {
  CWndUI host;
  EXPECT_FALSE(host.Attach(nullptr));
  EXPECT_FALSE(host.Attach(reinterpret_cast<HWND>(0x7FFFFFF0)));
  EXPECT_EQ(host.GetHWND(), nullptr);
  EXPECT_STREQ(host.GetClass(), "Wnd");
  host.SetVisible(false);
  host.SetInternVisible(true);
  host.SetPos(RECT{1, 2, 3, 4});
  EXPECT_EQ(host.GetHWND(), nullptr);
}

TEST(HostedWindowAttachTest, DeletingTheHostLeavesTheWindowAlone) {
  HostingPage::RegisterChildClass();
  HWND top = CreateWindowExA(0, "KrvHostedChild", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  auto* host = new CWndUI();
  EXPECT_TRUE(host->Attach(top));
  delete host;
  EXPECT_TRUE(IsWindow(top));
  DestroyWindow(top);
}

}  // namespace
