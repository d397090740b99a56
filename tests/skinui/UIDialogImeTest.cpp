// An input-method result typed over a page opens the keyboard wizard with the result as its first
// text (GBK), while the wizard is switched on; switched off, the result reaches the page as usual.
// Drives the Qt widget as the input method would, so this file keeps UTF-8 literals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>

#include <string>
#include <vector>

#include "common/AppSettings.h"
#include "platform/dui/UIResource.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/win/UiThread.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempAppDir.h"
#include "ui/UIDialog.h"

namespace {

class ImePage : public CUIDialog {
 public:
  ImePage() : CUIDialog(103, nullptr) {}
  CDuiString GetSkinFile() override { return "page.xml"; }
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (uMsg == WM_IME_COMPOSITION) ++imeMessages;
    return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
  }
  int imeMessages = 0;
};

std::vector<std::string> g_texts;

bool RecordWizard(CUIDialog*, UINT, const CString* pImeText) {
  if (!pImeText) return false;
  g_texts.push_back(pImeText->GetString());
  return true;
}

TEST(UIDialogImeTest, AnInputMethodResultOpensTheWizardWithItsText) {
  InitUi();
  TempAppDir dir;
  ClearSkinZip();
  dir.write("page.xml", "<Window size=\"200,100\"><VerticalLayout/></Window>");
  ImePage page;
  ASSERT_TRUE(page.Create(103, nullptr));
  page.ShowWindow(SW_SHOW);
  JpjlWizardHook old = SetJpjlWizardHook(&RecordWizard);
  int oldAutoShow = g_AppSettings.AutoShow;

  for (int autoShow : {1, 0}) {
    g_AppSettings.AutoShow = autoShow;
    g_texts.clear();
    page.imeMessages = 0;
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("中国"));
    QApplication::sendEvent(WidgetOf(page), &commit);
    krvtest::PumpUntil([&] { return !g_texts.empty() || page.imeMessages > 0; });
    if (autoShow) {
      EXPECT_EQ(g_texts, std::vector<std::string>{"\xD6\xD0\xB9\xFA"});
      EXPECT_EQ(page.imeMessages, 0) << "the wizard took the result";
    } else {
      EXPECT_TRUE(g_texts.empty());
      EXPECT_EQ(page.imeMessages, 1) << "the page gets the result";
    }
  }
  g_AppSettings.AutoShow = oldAutoShow;
  SetJpjlWizardHook(old);
}

}  // namespace
