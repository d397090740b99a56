#pragma once
// CAccountInfoDlg: the account summary on the left of the quick-trade panel: the signed-in user's
// name and ten figures of the account, filled by WM_ACCOUNT_INFO (nothing sends it in this version,
// so they stay 0.00). The floating profit is coloured by its sign and the colour convention.
#include "trade/AccountRules.h"
#include "ui/UIDialog.h"

class CLabelUI;

class CAccountInfoDlg : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 130;
  explicit CAccountInfoDlg(CWnd* pParent = nullptr) : CUIDialog(kTemplateId, pParent) {}

  CDuiString GetSkinFile() override { return "AccountInfoDlg.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* lRes) override;

  CLabelUI* GetLabel(int index) const { return index >= 0 && index < kAccountLabelCount ? m_pLabels[index] : nullptr; }

 private:
  void Fill(const AccountSummary& summary);
  void ColourFloat(double value);

  CLabelUI* m_pLabels[kAccountLabelCount] = {};
};
