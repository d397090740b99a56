/*
 * Routes clicks: the close box and cancel close with 1, confirm calls Confirm, and everything else
 * goes to WindowImplBase.
 */
#include "market/ConfirmDialog.h"

void CConfirmDialog::Notify(TNotifyUI& msg) {
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  if (msg.sType == "click") {
    if (name == "closebtn" || name == "cancel_btn") {
      Close(1);
      return;
    }
    if (name == "confirm_btn") {
      Confirm();
      return;
    }
  }
  WindowImplBase::Notify(msg);
}
