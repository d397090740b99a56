/*
 * Fills in the service number when the window opens and closes it from either of its buttons.
 */
#include "app/CustomerDlg.h"

#include "platform/dui/UIControl.h"

void CCustomerDlg::InitWindow() {
  if (CControlUI* phone = m_PaintManager.FindControl("customePhone")) phone->SetText("XXX-XXXXXXXX");
}

void CCustomerDlg::Notify(TNotifyUI& msg) {
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  // After Close(0) the click still passes on to the base class's Notify.
  if (msg.sType == "click" && (name == "closebtn" || name == "confirm_btn")) Close(0);
  WindowImplBase::Notify(msg);
}
