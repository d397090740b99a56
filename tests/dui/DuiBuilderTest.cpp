// The builder: the window tag, fonts, defaults and styles, includes from skin files, the callback for
// unknown tags, texts turned into GBK, and the reports of what it could not build.
#include <gtest/gtest.h>

#include "platform/dui/UILabel.h"
#include "platform/dui/UIResource.h"
#include "tests/dui/DuiTestSupport.h"
#include "tests/support/TempAppDir.h"

namespace {

// Scans every message the builder recorded for a substring, so a test can match on a tag,
// attribute or style name without depending on the rest of the message's wording.
bool HasErrorContaining(const CDialogBuilder& builder, const std::string& part) {
  for (const std::string& e : builder.GetErrors())
    if (e.find(part) != std::string::npos) return true;
  return false;
}

// The Window tag's attributes are expected to land on the manager, and fonts to be registered by
// id; the one marked default is what index 0 gives and also what an id never declared, such as 7,
// falls back to.
TEST(BuilderTest, WindowTagSetsUpTheManager) {
  SkinPage page(R"(<?xml version="1.0" encoding="utf-8"?>
    <Window size="400,300" caption="0,0,0,35" sizebox="4,4,4,4" roundcorner="5,5" mininfo="200,100" opacity="200">
      <Font id="0" name="Arial" size="12" default="true"/>
      <Font id="1" name="Arial" size="16" bold="true"/>
      <VerticalLayout name="root"><Label name="title" font="1" height="35"/></VerticalLayout>
    </Window>)",
                400, 300);
  ASSERT_TRUE(page.built);
  // The streamed front() is evaluated only when the expectation fails, that is when the error list
  // is not empty, so it never reads an empty list.
  EXPECT_TRUE(page.builder.GetErrors().empty()) << page.builder.GetErrors().front();
  EXPECT_EQ(page.manager.GetInitSize().cx, 400);
  EXPECT_EQ(page.manager.GetInitSize().cy, 300);
  EXPECT_EQ(RectText(page.manager.GetCaptionRect()), "0,0,0,35");
  EXPECT_EQ(RectText(page.manager.GetSizeBox()), "4,4,4,4");
  EXPECT_EQ(page.manager.GetRoundCorner().cx, 5);
  EXPECT_EQ(page.manager.GetMinInfo().cx, 200);
  EXPECT_EQ(page.manager.GetOpacity(), 200);
  EXPECT_EQ(page.manager.GetRoot(), page.Find("root"));
  EXPECT_NE(page.manager.GetFont(1), nullptr);
  EXPECT_NE(page.manager.GetFont(1), page.manager.GetFont(0));
  EXPECT_EQ(page.manager.GetFont(7), page.manager.GetDefaultFont()) << "an unknown index gives the default font";
  EXPECT_EQ(page.manager.GetDefaultFont(), page.manager.GetFont(0));
}

// Precedence traced: plain takes width 10, height 20 and the colour from the Button default;
// styled keeps the default height, but its style's width 70 replaces the default 10; own lists
// width 33 after its style, so its own attribute wins over both.
TEST(BuilderTest, DefaultsThenStylesThenOwnAttributes) {
  SkinPage page(R"(<Window>
      <Default name="Button" value="height=&quot;20&quot; textcolor=&quot;#FF0000FF&quot; width=&quot;10&quot;"/>
      <Style name="wide" value="width=&quot;70&quot; text=&quot;styled&quot;"/>
      <HorizontalLayout>
        <Button name="plain"/>
        <Button name="styled" style="wide"/>
        <Button name="own" style="wide" width="33"/>
      </HorizontalLayout></Window>)",
                300, 50);
  EXPECT_TRUE(page.builder.GetErrors().empty()) << page.builder.GetErrors().front();
  EXPECT_EQ(page.Find("plain")->GetFixedWidth(), 10);
  EXPECT_EQ(page.Find("plain")->GetFixedHeight(), 20);
  // The expected value reads "#FF0000FF" as alpha FF followed by red 00, green 00 and blue FF.
  EXPECT_EQ(page.Find("plain")->GetTextColor(), RGB(0, 0, 0xFF));
  EXPECT_EQ(page.Find("styled")->GetFixedWidth(), 70);
  EXPECT_STREQ(page.Find("styled")->GetText().GetString(), "styled");
  EXPECT_EQ(page.Find("own")->GetFixedWidth(), 33);
}

// A style may name another; one that comes back to itself is refused instead of applied without end.
TEST(BuilderTest, StylesNamingStylesApplyUnlessTheyComeBackToThemselves) {
  // derived pulls in base, so nested ends with width 70 and its own text; self names itself
  // directly, while ping and pong name each other, a cycle of two.
  SkinPage page(R"(<Window>
      <Style name="base" value="width=&quot;70&quot;"/>
      <Style name="derived" value="style=&quot;base&quot; text=&quot;derived&quot;"/>
      <Style name="self" value="style=&quot;self&quot;"/>
      <Style name="ping" value="text=&quot;ping&quot; style=&quot;pong&quot;"/>
      <Style name="pong" value="style=&quot;ping&quot;"/>
      <HorizontalLayout>
        <Button name="nested" style="derived"/>
        <Button name="loop" style="self"/>
        <Button name="cycle" style="ping"/>
      </HorizontalLayout></Window>)",
                300, 50);
  EXPECT_EQ(page.Find("nested")->GetFixedWidth(), 70);
  EXPECT_STREQ(page.Find("nested")->GetText().GetString(), "derived");
  // Each refused cycle is reported under the name of a style that starts it: self for the direct
  // loop, ping for the two-style one.
  EXPECT_TRUE(HasErrorContaining(page.builder, "style self"));
  EXPECT_TRUE(HasErrorContaining(page.builder, "style ping"));
  ASSERT_NE(page.Find("cycle"), nullptr);
  // The same cycle check applies to SetAttribute after the build: pong leads back to itself and is
  // refused, while base leads nowhere back and is accepted even on the button whose style was
  // refused.
  EXPECT_FALSE(page.Find("cycle")->SetAttribute("style", "pong"));
  EXPECT_TRUE(page.Find("loop")->SetAttribute("style", "base"));
}

TEST(BuilderTest, TextsBecomeGbk) {
  // "提示" written in UTF-8, as skin files are.
  SkinPage page("<Label name=\"l\" text=\"\xE6\x8F\x90\xE7\xA4\xBA\" tooltip=\"a&amp;b\"/>", 10, 10);
  ASSERT_TRUE(page.built);
  EXPECT_STREQ(page.Find("l")->GetText().GetString(), "提示");
  // The &amp; entity is decoded while the skin is read, so the tooltip holds a single ampersand.
  EXPECT_STREQ(page.Find("l")->GetToolTip().GetString(), "a&b");
}

// Records each class name the builder asks about, in order, and supplies a container only for
// StockListHost; returning nullptr for any other name leaves that tag unknown to the builder.
class HostCallback : public IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(LPCTSTR pstrClass) override {
    asked.push_back(pstrClass);
    if (std::string(pstrClass) == "StockListHost") return new CContainerUI();
    return nullptr;
  }
  std::vector<std::string> asked;
};

TEST(BuilderTest, UnknownTagsGoToTheCallbackAndUnknownOnesAreReported) {
  HostCallback callback;
  SkinPage page(R"(<VerticalLayout><StockListHost name="host" height="40"/><Mystery name="m"><Button name="inside"/></Mystery>
                   <Button name="b" colour="#FF000000"/></VerticalLayout>)",
                100, 100, &callback);
  ASSERT_TRUE(page.built);
  EXPECT_EQ(callback.asked, (std::vector<std::string>{"StockListHost", "Mystery"}));
  ASSERT_NE(page.Find("host"), nullptr);
  // The callback's container becomes the first row of the 100-wide layout with its own height 40.
  EXPECT_EQ(RectText(page.Pos("host")), "0,0,100,40");
  EXPECT_EQ(page.Find("m"), nullptr);
  // The unknown colour attribute on b is reported, but b itself is still built.
  EXPECT_EQ(page.Find("inside"), nullptr) << "what an unknown tag holds is left out with it";
  EXPECT_NE(page.Find("b"), nullptr);
  EXPECT_TRUE(HasErrorContaining(page.builder, "unknown tag <Mystery>"));
  EXPECT_TRUE(HasErrorContaining(page.builder, "colour"));
}

TEST(BuilderTest, BrokenXmlGivesNoTreeAndSaysWhere) {
  // Each input must yield no tree and at least one error; the last is a bare name, which Create
  // takes as a file to load.
  const char* broken[] = {"<VerticalLayout><Button></VerticalLayout>", "<Window><Font id=\"1\"/></Window>", "<", "plain.xml"};
  for (const char* xml : broken) {
    // A fresh manager and builder per input keep errors from one case from satisfying the next.
    CPaintManagerUI manager;
    CDialogBuilder builder;
    EXPECT_EQ(builder.Create(xml, nullptr, nullptr, &manager), nullptr) << xml;
    EXPECT_FALSE(builder.GetErrors().empty()) << xml;
  }
}

TEST(BuilderTest, IncludesSkinFilesAndRefusesLoopsAndPathsOutsideTheSkin) {
  TempAppDir dir;
  SetSkinResourcePath("");
  dir.write("row.xml", R"(<HorizontalLayout height="20"><Button name="rowbutton" width="30"/></HorizontalLayout>)");
  dir.write("loop.xml", R"(<VerticalLayout><Include source="loop.xml"/></VerticalLayout>)");
  // The second include uses a backslash and a count of 2, so it is expected to resolve to
  // skin/row.xml and insert two copies.
  dir.write("page.xml", R"(<Window size="100,100"><VerticalLayout name="root"><Include source="row.xml"/>
                           <Include source="skin\row.xml" count="2"/><Label name="rest"/></VerticalLayout></Window>)");
  dir.write("skin/row.xml", R"(<Label height="10"/>)");
  {
    CPaintManagerUI manager;
    CDialogBuilder builder;
    CControlUI* root = builder.Create("page.xml", nullptr, nullptr, &manager);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(builder.GetErrors().empty()) << builder.GetErrors().front();
    manager.AttachDialog(root);
    manager.SetLayoutRect(RECT{0, 0, 100, 100});
    auto* container = static_cast<CContainerUI*>(root);
    // Four children: the row from row.xml, the two Labels from the counted include, and rest.
    EXPECT_EQ(container->GetCount(), 4);
    EXPECT_EQ(RectText(manager.FindControl("rowbutton")->GetPos()), "0,0,30,20");
    // Worked layout: the row is 20 high and the two labels 10 each, so rest starts at y 40 and
    // fills the remaining height to 100.
    EXPECT_EQ(RectText(manager.FindControl("rest")->GetPos()), "0,40,100,100");
  }
  {
    CPaintManagerUI manager;
    CDialogBuilder builder;
    // loop.xml includes itself; the builder stops at a depth limit but still returns a tree, which
    // was never attached to the manager, so the test deletes it.
    CControlUI* root = builder.Create("loop.xml", nullptr, nullptr, &manager);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(HasErrorContaining(builder, "nests too deeply"));
    delete root;
  }
  {
    CPaintManagerUI manager;
    CDialogBuilder builder;
    // A relative path climbing out with .. and an absolute path both give no tree.
    EXPECT_EQ(builder.Create("../page.xml", nullptr, nullptr, &manager), nullptr);
    EXPECT_EQ(builder.Create("/etc/passwd", nullptr, nullptr, &manager), nullptr);
  }
}

}  // namespace
