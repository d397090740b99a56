#include "screening/SelectStockProgressBase.h"

#include <ctime>

#include "common/DateTime.h"
#include "common/Log.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UILabel.h"
#include "platform/win/WinMessages.h"
#include "screening/StockFilterContent.h"
#include "ui/MsgWnd.h"

namespace {
// Posted by the run to its own window. wParam: what happened.
constexpr UINT WM_SCREEN_RUN = WM_USER + 0x3A0;
enum : WPARAM { kRunProgress = 1, kRunFinished = 2, kRunStopped = 3, kRunFailed = 4, kRunOwn = 5 };
}  // namespace

CString ScreenRunStateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return CString(text);
}

int TodayDateNumber() { return TimeToDateNumber(static_cast<__time64_t>(std::time(nullptr))); }

CSelectStockProgressBase::~CSelectStockProgressBase() { m_token.Revoke(); }

UINT CSelectStockProgressBase::RunModal(HWND owner) {
  if (!Create(owner, nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW)) return IDCANCEL;  // deleted itself
  CenterWindow();
  return ShowModal();
}

std::vector<StockCode> CSelectStockProgressBase::GetMatches() {
  std::lock_guard<std::mutex> hold(m_postMutex);
  return m_vecFinal;
}

void CSelectStockProgressBase::Notify(TNotifyUI& msg) {
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  if (msg.sType == "windowinit") {
    Start();
  } else if (msg.sType == "click" && name == "closebtn") {
    OnClose();
    return;
  } else if (msg.sType == "click" && name == "save_btn") {
    // The tab stores its settings in the record, marks it saved and has the page write the file.
    if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd())) ::SendMessageA(m_pOwner->GetSafeHwnd(), WM_SAVE_DATA, 0, 0);
    Close(0);
    return;
  }
  WindowImplBase::Notify(msg);
}

void CSelectStockProgressBase::OnClose() {
  if (m_bFinished) {
    // Closing a finished run without saving drops the screener from the next save of the file; its
    // matches stay in the record and the tab until the program ends.
    if (m_pContent) m_pContent->m_bSaved = false;
    HWND page = m_pOwner ? ::GetParent(m_pOwner->GetSafeHwnd()) : nullptr;
    if (page) ::SendMessageA(page, WM_SAVE_DATA, 0, 0);
    Close(1);
    return;
  }
  m_bStop = true;
  if (m_bStopped) {
    Close(1);
    return;
  }
  // The reply handler acknowledges the stop; a reply that never comes must not keep the window.
  ::SetTimer(m_hWnd, kRunStopTimer, m_nStopWaitMs, nullptr);
}

void CSelectStockProgressBase::PostRunMessage(WPARAM wParam, LPARAM lParam) {
  if (m_hWnd) ::PostMessageA(m_hWnd, WM_SCREEN_RUN, kRunOwn + wParam, lParam);
}

void CSelectStockProgressBase::PostProgress(double percent) {
  {
    std::lock_guard<std::mutex> hold(m_postMutex);
    m_dProgress = percent;
  }
  if (m_hWnd) ::PostMessageA(m_hWnd, WM_SCREEN_RUN, kRunProgress, 0);
}

void CSelectStockProgressBase::PostFinish(const std::vector<StockCode>& matches) {
  {
    std::lock_guard<std::mutex> hold(m_postMutex);
    m_vecFinal = matches;
  }
  if (m_hWnd) ::PostMessageA(m_hWnd, WM_SCREEN_RUN, kRunFinished, 0);
}

void CSelectStockProgressBase::PostFailure(const std::string& gbkText, const std::vector<StockCode>& matches) {
  {
    std::lock_guard<std::mutex> hold(m_postMutex);
    m_vecFinal = matches;
    m_strFailure = gbkText;
  }
  if (m_hWnd) ::PostMessageA(m_hWnd, WM_SCREEN_RUN, kRunFailed, 0);
}

void CSelectStockProgressBase::AcknowledgeStop() {
  m_bStopped = true;
  if (m_hWnd) ::PostMessageA(m_hWnd, WM_SCREEN_RUN, kRunStopped, 0);
}

LRESULT CSelectStockProgressBase::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  // The run windows' own timers; any other goes on to the default handling.
  if (uMsg == WM_TIMER && (wParam == kRunStopTimer || wParam == kRunPauseTimer)) {
    if (wParam == kRunStopTimer) {
      ::KillTimer(m_hWnd, kRunStopTimer);
      Close(1);
    } else {
      OnRunTimer(wParam);
    }
    bHandled = TRUE;
    return 0;
  }
  if (uMsg != WM_SCREEN_RUN) return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
  bHandled = TRUE;
  if (wParam >= kRunOwn) {
    OnRunMessage(wParam - kRunOwn, lParam);
    return 0;
  }
  switch (wParam) {
    case kRunProgress: {
      double percent = 0;
      {
        std::lock_guard<std::mutex> hold(m_postMutex);
        percent = m_dProgress;
      }
      if (!m_bFinished) {
        CString text;
        text.Format("已完成：%.0f%%", percent);
        SetLabel("progressTips", text);
      }
      break;
    }
    case kRunFailed: {
      std::string text;
      {
        std::lock_guard<std::mutex> hold(m_postMutex);
        text = m_strFailure;
      }
      ShowMessageBox(m_hWnd, text.c_str(), 0, "确认", "取消");
      ::SetFocus(m_hWnd);
      ApplyFinish();
      break;
    }
    case kRunFinished:
      ApplyFinish();
      break;
    case kRunStopped:
      Close(1);
      break;
    default:
      break;
  }
  return 0;
}

void CSelectStockProgressBase::ApplyFinish() {
  if (m_bFinished || m_bStop) return;
  const std::vector<StockCode> matches = GetMatches();
  ShowPage(1);
  m_bFinished = true;
  CString text;
  text.Format("选中数：%d", static_cast<int>(matches.size()));
  WriteLog(LOG_INFO, "选股完成，选中%d只--CSelectStockProgressBase--%d!\n", static_cast<int>(matches.size()), __LINE__);
  // An empty set finishes before any count was made: the label keeps its text.
  if (!m_setStocks.empty()) SetLabel("completeTips", text);
  if (!m_pContent) return;
  m_pContent->m_arrCodes.RemoveAll();
  for (const StockCode& code : matches) {
    CString codeText;
    codeText.Format("%s", code.c_str());
    m_pContent->m_arrCodes.Add(codeText);
  }
  if (m_pOwner) {
    m_pContent->m_strState = ScreenRunStateText();
    if (::IsWindow(m_pOwner->GetSafeHwnd())) ::PostMessageA(m_pOwner->GetSafeHwnd(), WM_PAGE_REFRESH, 0, 1);
  }
}

void CSelectStockProgressBase::ShowPage(int page) {
  if (auto* tabs = dynamic_cast<CTabLayoutUI*>(m_PaintManager.FindControl("progress_main_switch")))
    tabs->SelectItem(page);
}

void CSelectStockProgressBase::SetLabel(const char* name, const CString& text) {
  if (CControlUI* label = m_PaintManager.FindControl(name)) label->SetText(text);
}

void CSelectStockProgressBase::OnFinalMessage(HWND hWnd) {
  // No reply handler runs past this point, and none starts: the token waits for one that runs.
  m_token.Revoke();
  WindowImplBase::OnFinalMessage(hWnd);
  delete this;
}
