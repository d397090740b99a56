#pragma once
// CCustomerDlg: the small customer-service window of the main window's "客服" button: the service
// telephone number and a button that closes it.
#include "app/OwnPopup.h"

class CCustomerDlg : public COwnPopup {
 public:
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;

 protected:
  CDuiString GetSkinFile() override { return "customer.xml"; }
  LPCTSTR GetWindowClassName() const override { return "CustomerDlg"; }
};
