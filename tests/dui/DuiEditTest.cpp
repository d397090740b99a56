// The skin edit in a real window: typing goes through the native line edit that the control lays over
// itself while it has the focus, so these tests type into that widget as the keyboard would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dui/UIEdit.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/win/Encoding.h"
#include "platform/win/UiThread.h"
#include "tests/dui/SkinTestWindow.h"
#include "tests/support/TempAppDir.h"

namespace {

// Three edits and a button in one column: "user" takes only digits, at most 11, with a red tip
// while empty; "pass" is a password edit of at most 20; "ro" is read-only and starts as "fixed";
// clicking "other" takes the focus away from whichever edit had it.
const char kEdits[] = R"(<Window size="300,120"><Font id="0" name="WenQuanYi Micro Hei" size="14" default="true"/>
  <VerticalLayout name="root" bkcolor="#FFFFFFFF" inset="6,6,6,6" childpadding="4">
    <Edit name="user" height="24" numberonly="true" maxchar="11" tipvalue="phone" tipvaluecolor="#FFFF0000"/>
    <Edit name="pass" height="24" password="true" maxchar="20"/>
    <Edit name="ro" height="24" readonly="true" text="fixed"/>
    <Button name="other" height="24" text="other"/>
  </VerticalLayout></Window>)";

// Records each notification with the sender's text at that moment.
class TextRecorder : public INotifyUI {
 public:
  // Window setup notifications are dropped, so the log holds only control events, each as type,
  // sender name and sender text, e.g. "textchanged:user:12".
  void Notify(TNotifyUI& msg) override {
    std::string type = msg.sType.GetString();
    if (type == "windowinit" || type == "windowsize") return;
    log.push_back(type + ":" + msg.pSender->GetName().GetString() + ":" + msg.pSender->GetText().GetString());
  }
  std::vector<std::string> log;
};

class EditWindowTest : public ::testing::Test {
 protected:
  // The recorder is attached before any test step, so the setfocus from a test's first click is
  // already logged.
  EditWindowTest() : window(kEdits, 300, 120) { window.manager.AddNotifier(&texts); }

  // Find's result is dereferenced unchecked, so the name must be one of the skin's controls.
  CEditUI* Edit(const char* name) { return static_cast<CEditUI*>(window.Find(name)->GetInterface("Edit")); }

  // Focuses the edit by a click and answers its native line edit.
  QLineEdit* Focus(const char* name) {
    window.Click(name);
    HWND native = Edit(name)->GetNativeWindow();
    QWidget* widget = native ? WidgetOf(native) : nullptr;
    return widget ? widget->findChild<QLineEdit*>() : nullptr;
  }

  static void Type(QLineEdit* edit, const QString& text) {
    for (QChar ch : text) {
      // ASCII letters and digits get the upper-case code as key, e.g. 'a' becomes 'A', which is
      // Qt::Key_A; any other character, such as a Chinese one, goes as text with key 0.
      int key = ch.isLetterOrNumber() && ch.unicode() < 0x80 ? ch.toUpper().unicode() : 0;
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(edit, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(edit, &release);
    }
  }

  // Only the press is sent; the line edit acts on the press.
  static void PressReturn(QLineEdit* edit) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(edit, &press);
  }

  // Matching the prefix with its colon keeps "killfocus" from also picking up "killfocusEX:"
  // lines.
  std::vector<std::string> Log(const std::string& type) const {
    std::vector<std::string> out;
    for (const std::string& line : texts.log)
      if (line.rfind(type + ":", 0) == 0) out.push_back(line);
    return out;
  }

  SkinTestWindow window;
  TextRecorder texts;
};

// Each case clears the edit, types through the native field, and checks the text twice: while
// editing and after the focus has moved to "other", when the native field is gone.
TEST_F(EditWindowTest, TypedInputIsFilteredAndLimited) {
  struct Case {
    const char* edit;
    const char* typed;
    const char* expected;
  };
  // "1a2b3" loses its letters and gives "123"; fifteen digits stop at the eleventh, giving
  // "12345678901".
  const Case cases[] = {
      {"user", "1a2b3", "123"},                   // digits only
      {"user", "123456789012345", "12345678901"},  // at most 11 characters
      {"pass", "secret", "secret"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " <- " + c.typed);
    Edit(c.edit)->SetText("");
    QLineEdit* native = Focus(c.edit);
    ASSERT_NE(native, nullptr);
    Type(native, c.typed);
    EXPECT_EQ(std::string(Edit(c.edit)->GetText()), c.expected);
    window.Click("other");
    EXPECT_FALSE(Edit(c.edit)->IsEditing());
    EXPECT_EQ(std::string(Edit(c.edit)->GetText()), c.expected);
  }
}

// The setfocus line carries empty text because nothing has been typed yet; each keystroke then
// reports the text as it is after that key.
TEST_F(EditWindowTest, TextChangedFollowsEachChangeWithTheNewTextThenKillFocus) {
  QLineEdit* native = Focus("user");
  ASSERT_NE(native, nullptr);
  EXPECT_TRUE(Edit("user")->IsEditing());
  Type(native, "12");
  PressReturn(native);
  window.Click("other");
  std::vector<std::string> expected = {"setfocus:user:", "textchanged:user:1", "textchanged:user:12",
                                       "return:user:12", "killfocus:user:12"};
  std::vector<std::string> got;
  // clickex and killfocusEX lines are dropped here because their place among the others is not
  // part of this order; killfocusEX is checked on its own below.
  for (const std::string& line : texts.log)
    if (line.find(":user:") != std::string::npos && line.rfind("clickex", 0) != 0 && line.rfind("killfocusEX", 0) != 0)
      got.push_back(line);
  EXPECT_EQ(got, expected);
  // The native field losing the keyboard reports it once the focus change is over.
  EXPECT_TRUE(window.WaitFor([&] { return !Log("killfocusEX").empty(); }));
}

// Thirteen digits set from code are cut to the limit of 11 as typed ones are, and a SetText while
// editing reaches the open native field; neither change sends textchanged.
TEST_F(EditWindowTest, SetTextIsSilentAndCutToTheLimit) {
  Edit("user")->SetText("1234567890123");
  EXPECT_EQ(std::string(Edit("user")->GetText()), "12345678901");
  QLineEdit* native = Focus("user");
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->text().toStdString(), "12345678901");
  Edit("user")->SetText("42");
  EXPECT_EQ(native->text().toStdString(), "42");
  EXPECT_TRUE(Log("textchanged").empty());
}

// The native field is itself read-only, so typed keys change neither it nor the control's text.
TEST_F(EditWindowTest, ReadOnlyRefusesTypingButKeepsItsText) {
  QLineEdit* native = Focus("ro");
  ASSERT_NE(native, nullptr);
  EXPECT_TRUE(native->isReadOnly());
  Type(native, "xyz");
  EXPECT_EQ(std::string(Edit("ro")->GetText()), "fixed");
  EXPECT_TRUE(Log("textchanged").empty());
}

// Only the native field's display is masked, one '*' per character; the control keeps the real
// text. The screenshot is saved as an artifact of the editing state.
TEST_F(EditWindowTest, PasswordIsMaskedWhileEditingAndPainted) {
  QLineEdit* native = Focus("pass");
  ASSERT_NE(native, nullptr);
  Type(native, "abc");
  EXPECT_EQ(native->displayText().toStdString(), "***");
  EXPECT_EQ(std::string(Edit("pass")->GetText()), "abc");
  std::string png = TestArtifactDir() + "dui_edit_editing.png";
  EXPECT_TRUE(CaptureWindowToPng(window.hwnd(), png.c_str()));
}

// Password mode is turned off after focusing, and the text read back from the control is GBK, not
// the UTF-8 typed.
TEST_F(EditWindowTest, ChineseTextIsGbkInTheControl) {
  QLineEdit* native = Focus("pass");
  ASSERT_NE(native, nullptr);
  Edit("pass")->SetPasswordMode(false);
  Type(native, QString::fromUtf8("中文"));
  EXPECT_EQ(std::string(Edit("pass")->GetText()), Utf8ToGbk("中文"));
}

// The focus is cleared directly rather than moved to the window, which would hand it straight back
// to the field.
TEST_F(EditWindowTest, FocusingAgainBringsTheKeyboardBack) {
  QLineEdit* native = Focus("user");
  ASSERT_NE(native, nullptr);
  // The keyboard taken away from the program's windows (the window itself would pass it on to the field).
  SetFocus(nullptr);
  ASSERT_NE(GetFocus(), Edit("user")->GetNativeWindow());
  Edit("user")->SetFocus();
  EXPECT_EQ(GetFocus(), Edit("user")->GetNativeWindow());
}

// A disabled edit opens no native field and sends no setfocus, but the click is still reported
// once as clickex.
TEST_F(EditWindowTest, DisabledEditIsNotEditedButReportsClicks) {
  Edit("user")->SetEnabled(false);
  window.Click("user");
  EXPECT_FALSE(Edit("user")->IsEditing());
  EXPECT_EQ(Log("clickex").size(), 1u);
  EXPECT_TRUE(Log("setfocus").empty());
}

// Each unreadable value yields exactly one builder error, the control is still created, and its
// limit stays at 255.
TEST(EditAttributeTest, ValuesThatCannotBeReadAreReported) {
  const char* bad[] = {R"(maxchar="-1")", R"(numberonly="maybe")", R"(passwordchar="")", R"(iconsize="5")",
                       R"(tipvaluecolor="red")", R"(readonly="2x")"};
  for (const char* attribute : bad) {
    SkinPage page(std::string("<Edit name=\"e\" ") + attribute + "/>", 100, 30);
    EXPECT_EQ(page.builder.GetErrors().size(), 1u) << attribute;
    ASSERT_NE(page.Find("e"), nullptr) << attribute;
    EXPECT_EQ(static_cast<CEditUI*>(page.Find("e"))->GetMaxChar(), 255u) << attribute;
  }
  // maxchar="3" cuts the initial "123456" to "123"; prompttext sets the value that GetTipValue
  // reads back.
  SkinPage good(R"(<Edit name="e" maxchar="3" numberonly="true" password="true" passwordchar="#" prompttext="tip"
                    prompttextcolor="#FF112233" readonly="true" text="123456"/>)",
                100, 30);
  EXPECT_TRUE(good.builder.GetErrors().empty());
  auto* edit = static_cast<CEditUI*>(good.Find("e"));
  EXPECT_EQ(std::string(edit->GetText()), "123");
  EXPECT_EQ(edit->GetPasswordChar(), '#');
  EXPECT_EQ(std::string(edit->GetTipValue()), "tip");
  EXPECT_TRUE(edit->IsReadOnly() && edit->IsNumberOnly() && edit->IsPasswordMode());
}

TEST(EditIconTest, ClickOnTheIconIsToldApartAndTheFieldKeepsClearOfIt) {
  SkinTestWindow window(R"(<Window size="200,40"><VerticalLayout>
      <Edit name="channel" height="24" iconimage="arrow.png" iconsize="16,16"/><Control/>
    </VerticalLayout></Window>)",
                        200, 40);
  auto* edit = static_cast<CEditUI*>(window.Find("channel")->GetInterface("Edit"));
  RECT icon = edit->GetIconRect();
  // The 16x16 icon sits 4 pixels inside the 200-wide edit's right edge and is centred in its
  // height: (24 - 16) / 2 = 4.
  EXPECT_EQ(RectText(icon), "180,4,196,20");
  // The click at the icon's centre is reported as clickicon; the next one, in the text area, is a
  // plain clickex and starts editing.
  window.Click(POINT{icon.left + 8, icon.top + 8});
  window.Click(POINT{20, 12});
  EXPECT_EQ(window.recorder.Summary(), (std::vector<std::string>{"clickicon:channel", "clickex:channel"}));
  ASSERT_TRUE(edit->IsEditing());
  RECT field;
  GetWindowRect(edit->GetNativeWindow(), &field);
  // The native field's right edge, in window coordinates, must meet the icon's left edge at 180,
  // so the field never covers the icon.
  POINT corner = {field.right, field.top};
  ScreenToClient(window.hwnd(), &corner);
  EXPECT_EQ(corner.x, icon.left);
}

TEST(EditNativeFieldTest, TakesTheControlsBackgroundColour) {
  SkinTestWindow window(R"(<Window size="200,40"><VerticalLayout>
      <Edit name="dark" height="24" bkcolor="#FF2A3040" textcolor="#FFEBEBEB"/><Control/>
    </VerticalLayout></Window>)",
                        200, 40);
  window.Click("dark");
  auto* edit = static_cast<CEditUI*>(window.Find("dark")->GetInterface("Edit"));
  ASSERT_TRUE(edit->IsEditing());
  std::string png = TestArtifactDir() + "dui_edit_dark.png";
  ASSERT_TRUE(CaptureWindowToPng(window.hwnd(), png.c_str()));
  QImage image(QString::fromStdString(png));
  RECT rc = edit->GetPos();
  // Sampled 8 pixels inside the right edge at mid-height, with alpha masked off, the pixel must be
  // the skin's bkcolor 2A3040 while the native field is shown.
  EXPECT_EQ(image.pixel(rc.right - 8, (rc.top + rc.bottom) / 2) & 0xFFFFFF, 0x2A3040u);
}

// Counts the pixels inside rc whose colour is close to the given one.
int CountPixels(const QImage& image, const RECT& rc, QRgb colour) {
  // Every channel must lie within 59 of the target, so anti-aliased glyph pixels also count.
  int count = 0;
  for (int y = rc.top; y < rc.bottom; ++y) {
    for (int x = rc.left; x < rc.right; ++x) {
      QRgb p = image.pixel(x, y);
      if (std::abs(qRed(p) - qRed(colour)) < 60 && std::abs(qGreen(p) - qGreen(colour)) < 60 &&
          std::abs(qBlue(p) - qBlue(colour)) < 60)
        ++count;
    }
  }
  return count;
}

QImage Capture(HWND hwnd, const char* name) {
  std::string png = TestArtifactDir() + name;
  // A failed capture gives a null image; converting to RGB32 puts every capture in one format, so
  // images compare pixel by pixel.
  if (!CaptureWindowToPng(hwnd, png.c_str())) return QImage();
  return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
}

TEST(EditPaintTest, TipShowsOnlyWhileEmptyAndPasswordPaintsTheMask) {
  SkinTestWindow window(R"(<Window size="200,60"><Font id="0" name="WenQuanYi Micro Hei" size="14" default="true"/>
    <VerticalLayout bkcolor="#FFFFFFFF">
      <Edit name="tip" height="30" tipvalue="hint" tipvaluecolor="#FFFF0000" textcolor="#FF0000FF"/>
      <Edit name="masked" height="15" password="true" text="abc" textcolor="#FF000000"/>
      <Edit name="stars" height="15" text="***" textcolor="#FF000000"/>
    </VerticalLayout></Window>)",
                        200, 60);
  RECT tip = window.Find("tip")->GetPos();
  QImage empty = Capture(window.hwnd(), "dui_edit_tip.png");
  ASSERT_FALSE(empty.isNull());
  // While "tip" is empty its red tip text is painted.
  EXPECT_GT(CountPixels(empty, tip, qRgb(255, 0, 0)), 5);

  window.Find("tip")->SetText("x");
  QImage filled = Capture(window.hwnd(), "dui_edit_text.png");
  // Once it holds "x", no red is left and the blue text colour shows instead.
  EXPECT_EQ(CountPixels(filled, tip, qRgb(255, 0, 0)), 0);
  EXPECT_GT(CountPixels(filled, tip, qRgb(0, 0, 255)), 3);

  // The password edit paints exactly what a plain edit showing "***" paints.
  RECT masked = window.Find("masked")->GetPos();
  RECT stars = window.Find("stars")->GetPos();
  // Both edits have the same height and width, so the two copies are the same size and can be
  // compared whole.
  QImage a = filled.copy(masked.left, masked.top, masked.right - masked.left, masked.bottom - masked.top);
  QImage b = filled.copy(stars.left, stars.top, stars.right - stars.left, stars.bottom - stars.top);
  // Requiring some black pixels keeps two blank copies from passing the comparison.
  EXPECT_GT(CountPixels(a, RECT{0, 0, a.width(), a.height()}, qRgb(0, 0, 0)), 3);
  EXPECT_EQ(a, b);
}

}  // namespace
