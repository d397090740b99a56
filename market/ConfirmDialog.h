#pragma once
// A small modal pop-up with "confirm_btn" and "cancel_btn" (and the close box): cancel and the close
// box close it with 1; confirm calls Confirm, which closes it with 0 once the input is acceptable.
#include "platform/dui/WindowImplBase.h"

class CConfirmDialog : public WindowImplBase {
 public:
  void Notify(TNotifyUI& msg) override;
  virtual void Confirm() = 0;
};
