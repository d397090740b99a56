// Display controls of the skin tree: tile layout cells, progress fill, the scrolling read-only text
// box and the closable tabs of a browser-style strip.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dui/UIBrowserTab.h"
#include "platform/dui/UIProgress.h"
#include "platform/dui/UIRichEdit.h"
#include "platform/dui/UITileLayout.h"
#include "platform/win/UiThread.h"
#include "tests/dui/SkinTestWindow.h"
#include "tests/support/TempAppDir.h"

namespace {

struct TileCase {
  const char* title;
  const char* xml;
  int width;
  // Each name maps to a rectangle written as left, top, right, bottom.
  std::vector<std::pair<const char*, const char*>> expected;  // name -> "l,t,r,b"
};

TEST(TileLayoutTest, PlacesChildrenInCells) {
  // Traced: 170 wide with 50-wide items and padding 5 fits three columns (160) and wraps d to y
  // 25; two columns in 100 with padding 10 are 45 each, the row as tall as a's 30, c square at 45;
  // inset 5 leaves 85 for two 40-wide cells, a's padding shrinks its cell to 6,7,42,11.
  const TileCase cases[] = {
      {"item size: as many columns as fit, rows below with the child padding",
       R"(<TileLayout itemsize="50,20" childpadding="5"><Control name="a"/><Control name="b"/><Control name="c"/>
          <Control name="d"/></TileLayout>)",
       170, {{"a", "0,0,50,20"}, {"b", "55,0,105,20"}, {"c", "110,0,160,20"}, {"d", "0,25,50,45"}}},
      {"columns: the width shared, a row as high as its tallest fixed child, square cells without one",
       R"(<TileLayout columns="2" childpadding="10"><Control name="a" height="30"/><Control name="b" height="20"/>
          <Control name="c"/></TileLayout>)",
       100, {{"a", "0,0,45,30"}, {"b", "55,0,100,30"}, {"c", "0,40,45,85"}}},
      {"inset and padding; hidden children take no cell; floats keep their pos",
       R"(<TileLayout itemsize="40,10" inset="5,5,5,5"><Control name="h" visible="false"/><Control name="a" padding="1,2,3,4"/>
          <Control name="f" float="true" pos="0,50,10,60"/><Control name="b"/></TileLayout>)",
       95, {{"a", "6,7,42,11"}, {"b", "45,5,85,15"}, {"f", "0,50,10,60"}}},
      {"an item wider than the room still gets one column",
       R"(<TileLayout itemsize="300,10"><Control name="a"/><Control name="b"/></TileLayout>)",
       100, {{"a", "0,0,300,10"}, {"b", "0,10,300,20"}}},
      {"a child padding that takes back the whole item width leaves the given columns",
       R"(<TileLayout itemsize="20,10" childpadding="-20"><Control name="a"/><Control name="b"/></TileLayout>)",
       100, {{"a", "0,0,20,10"}}},
  };
  for (const TileCase& c : cases) {
    // Every case gets a 200-high page; only the width differs.
    SkinPage page(c.xml, c.width, 200);
    ASSERT_TRUE(page.built) << c.title;
    EXPECT_TRUE(page.builder.GetErrors().empty()) << c.title;
    for (const auto& [name, rect] : c.expected) EXPECT_EQ(RectText(page.Pos(name)), rect) << c.title << ": " << name;
  }
}

TEST(TileLayoutTest, RowsThatDoNotFitScrollWithTheWheel) {
  // 100 wide with 40-wide items fits two columns, so six children form three 20-high rows, 60 in
  // all against a height of 50: range 10, and f, the sixth, sits in row 3, column 2.
  SkinPage page(R"(<TileLayout name="grid" itemsize="40,20" vscrollbar="true"><Control name="a"/><Control/><Control/>
      <Control/><Control/><Control name="f"/></TileLayout>)",
                100, 50);
  auto* grid = static_cast<CTileLayoutUI*>(page.Find("grid")->GetInterface("TileLayout"));
  EXPECT_EQ(grid->GetScrollRange().cy, 10);
  EXPECT_EQ(RectText(page.Pos("f")), "40,40,80,60");
  LRESULT result = 0;
  // One notch down scrolls to 10, and every child moves up by that amount.
  page.manager.MessageHandler(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(20, 20), result);
  EXPECT_EQ(grid->GetScrollPos().cy, 10);
  EXPECT_EQ(RectText(page.Pos("a")), "0,-10,40,10");
  EXPECT_EQ(RectText(page.Pos("f")), "40,30,80,50");
}

TEST(TileLayoutTest, BadColumnsAndItemSizeAreReported) {
  SkinPage page(R"(<TileLayout columns="0" itemsize="20"/>)", 100, 100);
  // columns 0 and a single-number itemsize are each reported, two errors in all.
  EXPECT_EQ(page.builder.GetErrors().size(), 2u);
}

// Saves the window into the artifact folder and reads it back as RGB32; a null image means the
// capture failed, which callers assert on.
QImage Capture(HWND hwnd, const char* name) {
  std::string png = TestArtifactDir() + name;
  if (!CaptureWindowToPng(hwnd, png.c_str())) return QImage();
  return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
}

// Each channel may differ from the wanted colour by up to 39.
bool Near(QRgb p, QRgb colour) {
  return std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40 &&
         std::abs(qBlue(p) - qBlue(colour)) < 40;
}

// Counts matching pixels with right and bottom exclusive, so a rectangle's area is exactly width
// times height.
int CountPixels(const QImage& image, const RECT& rc, QRgb colour) {
  int count = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) count += Near(image.pixel(x, y), colour) ? 1 : 0;
  return count;
}

TEST(ProgressTest, FillFollowsTheValueWithinTheRange) {
  SkinTestWindow window(R"(<Window size="220,100"><VerticalLayout bkcolor="#FFFFFFFF" inset="10,0,10,0" childpadding="4">
      <Progress name="quarter" height="10" value="25" forecolor="#FF00FF00"/>
      <Progress name="over" height="10" min="10" max="20" value="99" forecolor="#FF00FF00"/>
      <Progress name="under" height="10" min="10" max="20" value="-5" forecolor="#FF00FF00"/>
      <Progress name="norange" height="10" min="5" max="5" value="5" forecolor="#FF00FF00"/>
      <HorizontalLayout height="40"><Progress name="vertical" width="10" hor="false" value="50" forecolor="#FF00FF00"/></HorizontalLayout>
    </VerticalLayout></Window>)",
                        220, 100);
  QImage image = Capture(window.hwnd(), "dui_progress.png");
  ASSERT_FALSE(image.isNull());
  struct Case {
    const char* name;
    int filled;  // pixels of fill colour
  };
  // The inset of 10 on each side makes bars 200 wide and 10 high: 25 gives 50 columns, hence 500
  // pixels; 99 above max 20 fills all 2000; -5 below min 10 and an empty range with min equal to
  // max fill none; the vertical bar, 10 wide in a 40-high row, fills half: 20 rows.
  const Case cases[] = {{"quarter", 50 * 10}, {"over", 200 * 10}, {"under", 0}, {"norange", 0}, {"vertical", 10 * 20}};
  for (const Case& c : cases) EXPECT_EQ(CountPixels(image, window.Find(c.name)->GetPos(), qRgb(0, 255, 0)), c.filled) << c.name;
  // The vertical bar fills from the bottom.
  RECT v = window.Find("vertical")->GetPos();
  EXPECT_TRUE(Near(image.pixel(v.left + 5, v.bottom - 1), qRgb(0, 255, 0)));
  EXPECT_FALSE(Near(image.pixel(v.left + 5, v.top), qRgb(0, 255, 0)));
}

TEST(RichEditTest, LongTextScrollsInsideItsBoxAndNewTextStartsAtTheTop) {
  std::string lines;
  // Forty numbered phrases, far more than fit the 60-high box.
  for (int i = 0; i < 40; ++i) lines += "line of text number " + std::to_string(i) + " ";
  SkinTestWindow window(R"(<Window size="200,160"><Font id="0" name="WenQuanYi Micro Hei" size="14" default="true"/>
      <VerticalLayout bkcolor="#FFFFFFFF">
        <RichEdit name="box" height="60" readonly="true" vscrollbar="true" autovscroll="true" textpadding="0,5,0,5" textcolor="#FFFF0000"/>
        <Control name="below" bkcolor="#FFFFFFFF"/>
      </VerticalLayout></Window>)",
                        200, 160);
  auto* box = static_cast<CRichEditUI*>(window.Find("box")->GetInterface("RichEdit"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(window.builder.GetErrors().empty());
  box->SetText("short");
  EXPECT_EQ(box->GetScrollRange(), 0);

  box->SetText(lines.c_str());
  EXPECT_GT(box->GetTextHeight(), 60);
  // Padding 5 above and below leaves 50 visible pixels of the 60, so the range is the text height
  // minus 50.
  EXPECT_EQ(box->GetScrollRange(), box->GetTextHeight() - 50);
  EXPECT_EQ(box->GetScrollPos(), 0);

  // Keys scroll while it has the focus, within the range.
  box->SetFocus();
  LRESULT result = 0;
  window.manager.MessageHandler(WM_KEYDOWN, VK_DOWN, 0, result);
  EXPECT_GT(box->GetScrollPos(), 0);
  window.manager.MessageHandler(WM_KEYDOWN, VK_END, 0, result);
  EXPECT_EQ(box->GetScrollPos(), box->GetScrollRange());
  // A position far beyond the range is clamped to it.
  box->SetScrollPos(1 << 20);
  EXPECT_EQ(box->GetScrollPos(), box->GetScrollRange());
  TEventUI wheel;
  wheel.Type = UIEVENT_SCROLLWHEEL;
  wheel.wParam = MAKEWPARAM(0, WHEEL_DELTA);
  // The wheel event is given straight to the box; a notch up from the end moves it back below the
  // range.
  box->DoEvent(wheel);
  EXPECT_LT(box->GetScrollPos(), box->GetScrollRange());

  // The text stays inside the box.
  QImage image = Capture(window.hwnd(), "dui_richedit.png");
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(CountPixels(image, box->GetPos(), qRgb(255, 0, 0)), 20);
  // Red text pixels inside the box but none in the control below show that the text is clipped to
  // its box.
  EXPECT_EQ(CountPixels(image, window.Find("below")->GetPos(), qRgb(255, 0, 0)), 0);

  box->SetText("again");
  // New text resets the scroll position to the top.
  EXPECT_EQ(box->GetScrollPos(), 0);
}

// The measured height follows whatever lays the text out: a larger font or a narrower text box
// makes it taller, and the scroll range with it.
TEST(RichEditTest, TextHeightFollowsTheFontAndThePadding) {
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "line of text number " + std::to_string(i) + " ";
  SkinTestWindow window(R"(<Window size="200,160"><Font id="0" name="WenQuanYi Micro Hei" size="14" default="true"/>
      <Font id="1" name="WenQuanYi Micro Hei" size="28"/>
      <VerticalLayout><RichEdit name="box" height="60"/></VerticalLayout></Window>)",
                        200, 160);
  auto* box = static_cast<CRichEditUI*>(window.Find("box")->GetInterface("RichEdit"));
  ASSERT_NE(box, nullptr);
  box->SetText(lines.c_str());
  const int plain = box->GetTextHeight();
  ASSERT_GT(plain, 60);
  box->SetFont(1);
  const int large = box->GetTextHeight();
  EXPECT_GT(large, plain);
  // Without padding all 60 pixels are visible, so the range is the height minus 60.
  EXPECT_EQ(box->GetScrollRange(), large - 60);
  box->SetTextPadding(RECT{0, 0, 100, 0});
  // A right padding of 100 leaves 100 of the 200 pixels for text, so it wraps into more lines.
  EXPECT_GT(box->GetTextHeight(), large);
  box->SetFont(0);
  box->SetTextPadding(RECT{0, 0, 0, 0});
  // Restoring the font and padding gives the first height back, so the measurement keeps nothing
  // from earlier layouts.
  EXPECT_EQ(box->GetTextHeight(), plain);
}

// A page that takes a closed tab out of its strip while it is told, as the screener page does.
class ClosingPage : public INotifyUI {
 public:
  explicit ClosingPage(CPaintManagerUI& manager) : m_manager(manager) {}
  void Notify(TNotifyUI& msg) override {
    if (msg.sType != "tabclose" || std::string(msg.pSender->GetClass()) != "BrowserTabUI") return;
    // A non-zero wParam marks that the closed tab was the selected one.
    closed.push_back(std::string(msg.pSender->GetName()) + (msg.wParam ? ":selected" : ""));
    auto* strip = static_cast<CContainerUI*>(m_manager.FindControl("strip")->GetInterface("Container"));
    // Auto-destroy is switched off so the removed tab survives its removal during dispatch and
    // msg.pSender stays valid; the destructor deletes the tabs kept in removed.
    strip->SetAutoDestroy(false);
    strip->Remove(msg.pSender);
    strip->SetAutoDestroy(true);
    removed.push_back(msg.pSender);
  }
  ~ClosingPage() override {
    for (CControlUI* tab : removed) delete tab;
  }
  std::vector<std::string> closed;
  std::vector<CControlUI*> removed;

 private:
  CPaintManagerUI& m_manager;
};

TEST(BrowserTabTest, CloseButtonClosesWithoutSelectingAndBodySelects) {
  SkinPage page(R"(<HorizontalLayout name="strip">
      <BrowserTab name="t1" group="tabs" width="100" selected="true"/>
      <BrowserTab name="t2" group="tabs" width="100"/>
      <BrowserTab name="t3" group="tabs" width="100" closable="false"/>
    </HorizontalLayout>)",
                300, 30);
  ASSERT_TRUE(page.built);
  ClosingPage closer(page.manager);
  page.manager.AddNotifier(&closer);
  auto* t2 = static_cast<CBrowserTabUI*>(page.Find("t2")->GetInterface("BrowserTab"));
  RECT close2 = t2->GetCloseRect();
  // t2 spans x 100 to 200 in a 30-high strip; its close box is 12 by 12, 6 in from the right edge,
  // at y 9 to 21.
  EXPECT_EQ(RectText(close2), "182,9,194,21");
  // A tab with closable false has an empty close rectangle.
  EXPECT_EQ(RectText(static_cast<CBrowserTabUI*>(page.Find("t3"))->GetCloseRect()), "0,0,0,0");

  page.Click("t2");  // the middle of the tab: the body
  EXPECT_TRUE(t2->IsSelected());
  page.Click(POINT{close2.left + 3, close2.top + 3});
  EXPECT_EQ(closer.closed, std::vector<std::string>{"t2:selected"});

  // An unselected tab closes with wParam 0 and the selection stays where it is.
  auto* t1 = static_cast<CBrowserTabUI*>(page.Find("t1"));
  RECT close1 = t1->GetCloseRect();
  page.Click(POINT{close1.left + 3, close1.top + 3});
  EXPECT_EQ(closer.closed.back(), "t1");
  // The body click gives click and the selection changes; each close gives only tabclose, never a
  // click.
  EXPECT_EQ(page.recorder.Summary(), (std::vector<std::string>{"click:t2", "selectchanged:t1", "selectchanged:t2",
                                                               "audioselectchanged:t2", "tabclose:t2", "tabclose:t1"}));
}

TEST(BrowserTabTest, PressOnCloseReleasedElsewhereDoesNothing) {
  SkinPage page(R"(<HorizontalLayout name="strip"><BrowserTab name="t1" group="tabs" width="100"/></HorizontalLayout>)", 200, 30);
  RECT close = static_cast<CBrowserTabUI*>(page.Find("t1"))->GetCloseRect();
  LRESULT result = 0;
  // The press is inside t1's close box, but the release at 20,15 falls in its body.
  page.manager.MessageHandler(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(close.left + 2, close.top + 2), result);
  page.manager.MessageHandler(WM_LBUTTONUP, 0, MAKELPARAM(20, 15), result);
  EXPECT_TRUE(page.recorder.Summary().empty());
  // Neither tabclose nor a click nor a selection follows.
  EXPECT_FALSE(static_cast<CBrowserTabUI*>(page.Find("t1"))->IsSelected());
}

}  // namespace
