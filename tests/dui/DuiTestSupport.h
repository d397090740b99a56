#pragma once
// A skin page built from XML into a paint manager without a window, and a listener that records the
// notifications it gets.
#include <memory>
#include <string>
#include <vector>

#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIDlgBuilder.h"
#include "platform/dui/UIManager.h"

struct NotifyRecord {
  std::string type;
  std::string sender;
  WPARAM wParam;
};

class NotifyRecorder : public INotifyUI {
 public:
  void Notify(TNotifyUI& msg) override {
    log.push_back({msg.sType.GetString(), msg.pSender ? msg.pSender->GetName().GetString() : "", msg.wParam});
  }
  // "type:sender" for each notification, skipping the ones of types in ignore.
  std::vector<std::string> Summary(const std::vector<std::string>& ignore = {"setfocus", "killfocus", "windowinit", "windowsize"}) const;
  std::vector<NotifyRecord> log;
};

class SkinPage {
 public:
  // Builds xml (UTF-8) and lays it out over (0, 0, width, height).
  SkinPage(const std::string& xml, int width, int height, IDialogBuilderCallback* callback = nullptr);

  CControlUI* Find(const char* name) const { return manager.FindControl(name); }
  RECT Pos(const char* name) const;
  void Click(POINT pt);
  void Click(const char* name);

  CPaintManagerUI manager;
  CDialogBuilder builder;
  NotifyRecorder recorder;
  bool built = false;
};

std::string RectText(const RECT& rc);
