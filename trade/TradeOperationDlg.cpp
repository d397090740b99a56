/*
 * Runs the quick-trade order form: three spin fields (price, quantity, entrust price) made as
 * child windows while the skin is built, combos for order type and validity, code and channel
 * edits with a search drop-down, and buy and sell. Setting a stock code stores it under m_lock and
 * posts a refresh that shows the name and subscribes to quotes. Quote pushes arrive on the network
 * thread, are stored under the same lock, and are posted back so that RunPriceFollow updates the
 * fields on the UI thread. Spin changes come back as WM_SPIN_VALUE_CHANGED to recompute the
 * amount, and SendOrder checks the form with CheckOrderForm before theClientAsk is asked to enter
 * the order.
 */
#include "trade/TradeOperationDlg.h"

#include <strings.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_SUBSCRIBENEW_STOCK.pb.h"
#include "app/SearchRows.h"
#include "app/StockFilterDlg.h"
#include "common/AppSettings.h"
#include "common/DateTime.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/ReplyRecords.h"
#include "platform/dui/UICombo.h"
#include "platform/dui/UIEdit.h"
#include "platform/dui/UILabel.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIWnd.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/PaintDC.h"
#include "platform/win/Encoding.h"
#include "platform/win/Profile.h"
#include "platform/win/WinUser.h"
#include "platform/win/WinMessages.h"
#include "trade/OperationCtr.h"
#include "trade/OrderRules.h"
#include "trade/WndHost.h"
#include "ui/MsgWnd.h"

namespace {

// The name's width budget when the type combo reports width 0.
constexpr int kNameWidthFallback = 150;
// The search drop-down is never taller than this.
constexpr int kPopupMaxHeight = 200;
constexpr int kComboItemHeight = 20;
// Bitmap resources of the spin fields' three parts, set on each field at "windowinit".
constexpr UINT kBitmapDecrement = 134;
constexpr UINT kBitmapText = 135;
constexpr UINT kBitmapIncrement = 136;
constexpr COLORREF kSpinTextColour = 0xEBEBEB;
constexpr int kDefaultBuyKey = 117;  // F6

// Appends one centred label item per text. With a count of 0, nothing is added or selected.
void FillCombo(CComboUI* combo, const char* const* texts, int count) {
  if (!combo) return;
  for (int i = 0; i < count; ++i) {
    auto* item = new CListLabelElementUI;
    item->SetText(texts[i]);
    item->SetFixedHeight(kComboItemHeight);
    item->SetAttribute("align", "center");
    combo->Add(item);
  }
  // The first item is selected.
  if (count > 0) combo->SelectItem(0);
}

}  // namespace

CTradeOperationDlg::~CTradeOperationDlg() {
  // Revoking cuts the quote callback bound to this object before its fields are deleted.
  m_token.Revoke();
  // Each spin field is deleted and its pointer nulled; a field whose creation failed is already
  // null.
  for (COperationCtr** ctr : {&m_pPrice, &m_pNum, &m_pEntrust}) {
    delete *ctr;
    *ctr = nullptr;
  }
}

// --- building -----------------------------------------------------------------------------------

CControlUI* CTradeOperationDlg::CreateControl(LPCTSTR pstrClass) {
  // Classes other than the three spin fields return null.
  if (!pstrClass) return nullptr;
  UINT id = 0;
  CWndUI** host = nullptr;
  COperationCtr** ctr = nullptr;
  if (strcasecmp(pstrClass, "StockPrice") == 0) {
    // Each class maps to a control id, a host slot and a field slot; the id comes back later as
    // the wParam of WM_SPIN_VALUE_CHANGED.
    id = SPIN_ID_STOCK_PRICE, host = &m_pPriceHost, ctr = &m_pPrice;
  } else if (strcasecmp(pstrClass, "StockNum") == 0) {
    id = SPIN_ID_STOCK_NUM, host = &m_pNumHost, ctr = &m_pNum;
  } else if (strcasecmp(pstrClass, "EntrustPrice") == 0) {
    id = SPIN_ID_ENTRUST_PRICE, host = &m_pEntrustHost, ctr = &m_pEntrust;
  } else {
    return nullptr;
  }
  if (*host) return nullptr;  // a skin naming a field twice keeps the first
  *ctr = MakeSpin(id);
  *host = HostChildWindow(*ctr ? (*ctr)->GetSafeHwnd() : nullptr, id != SPIN_ID_ENTRUST_PRICE);
  // The skin lays out the host; the spin window itself stays in m_pPrice, m_pNum or m_pEntrust.
  return *host;
}

// A child window of this dialog, with a zero rectangle and the control id; if creation fails, it
// is deleted and null is returned.
COperationCtr* CTradeOperationDlg::MakeSpin(UINT id) {
  auto* ctr = new COperationCtr;
  if (!ctr->Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, id)) {
    delete ctr;
    return nullptr;
  }
  return ctr;
}

void CTradeOperationDlg::InitWindow() {
  // A missing control, or one of another type, leaves its pointer null.
  m_pType = dynamic_cast<CComboUI*>(m_PaintManager.FindControl("type"));
  m_pOrderdate = dynamic_cast<CComboUI*>(m_PaintManager.FindControl("Orderdate"));
  m_pCodeEdit = dynamic_cast<CEditUI*>(m_PaintManager.FindControl("opera_stockfilter"));
  m_pChannel = dynamic_cast<CEditUI*>(m_PaintManager.FindControl("tradechannel"));
  m_pSpread = dynamic_cast<CEditUI*>(m_PaintManager.FindControl("SpreadEdit"));
  m_pDecline = dynamic_cast<CEditUI*>(m_PaintManager.FindControl("DeclineEdit"));
  m_pName = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("tradeope_stockname"));
  m_pAmount = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("Amount_money"));
  m_pStopTip = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("StopTip"));

  // Price: two decimals, step 0.01, bounded only by DBL_MAX, and read-only until the order type or
  // the price follow unlocks it.
  if (m_pPrice) {
    SpinRange& r = m_pPrice->Range();
    r.mode = SPIN_DECIMAL, r.dMin = 0.0, r.dMax = DBL_MAX, r.dStep = 0.01, r.decimals = 2;
    m_pPrice->Model().m_bAutoRepeat = false;
    m_pPrice->SetReadOnly(TRUE);
  }
  // Quantity: whole numbers in steps of 100, starting at "100", so one step up gives "200".
  if (m_pNum) {
    SpinRange& r = m_pNum->Range();
    r.mode = SPIN_INTEGER, r.nMin = 0, r.nMax = 2147483647, r.nStep = 100;
    m_pNum->Model().m_bAutoRepeat = false;
    m_pNum->SetReadOnly(FALSE);
    m_pNum->SetText("100");
  }
  if (m_pEntrust) {
    SpinRange& r = m_pEntrust->Range();
    r.mode = SPIN_DECIMAL, r.dMin = 0.0, r.dMax = DBL_MAX, r.dStep = 0.01, r.decimals = 2;
    m_pEntrust->Model().m_bAutoRepeat = false;
    m_pEntrust->SetReadOnly(FALSE);
  }
  // The counts must match the lengths of kOrderTypeTexts and kOrderValidityTexts.
  FillCombo(m_pType, kOrderTypeTexts, 2);
  FillCombo(m_pOrderdate, kOrderValidityTexts, 5);
}

// --- notifications ------------------------------------------------------------------------------

void CTradeOperationDlg::Notify(TNotifyUI& msg) {
  const CDuiString& type = msg.sType;
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  // "windowinit" sets the default channel and the spin fields' look.
  if (type == "windowinit") {
    if (m_pChannel) m_pChannel->SetText("ARCA1");
    for (COperationCtr* ctr : {m_pPrice, m_pNum, m_pEntrust}) {
      if (!ctr) continue;
      ctr->m_nDecBitmap = kBitmapDecrement;
      ctr->m_nTextBitmap = kBitmapText;
      ctr->m_nIncBitmap = kBitmapIncrement;
      // Each part bitmap has four frames, as many as the SpinDrawState values that the frame
      // methods return.
      ctr->m_nDecFrames = ctr->m_nTextFrames = ctr->m_nIncFrames = 4;
      ctr->m_crText = kSpinTextColour;
      ctr->SetEditBackColor(0);
      ctr->Invalidate(FALSE);
    }
  } else if (type == "itemselect") {
    if (msg.pSender == m_pType) {
      // A type change re-lays out the rows and reruns the price follow.
      OnTypeSelected(m_pType->GetCurSel());
    } else if (msg.pSender == m_pOrderdate) {
      __time64_t secondsLeft = 0;
      CString text;
      // The combo shows the expiry text for the chosen validity when GetOrderExpiryText succeeds
      // with a non-empty text.
      if (GetOrderExpiryText(m_pOrderdate->GetCurSel(), secondsLeft, text) && !text.IsEmpty()) m_pOrderdate->SetText(text);
    }
  } else if (type == "click") {
    // Both buttons go through SendOrder.
    if (name == "buy_btn" || name == "sell_btn") SendOrder();
  } else if (type == "clickicon" && msg.pSender == m_pChannel) {
    // The channel icon opens the drop-down with an empty filter.
    ShowSearchPopup(m_pChannel, FillChannelSearchList(CString(), true));
  } else if (type == "textchanged") {
    // The search drop-down opens only while the edit has focus, so text set by code, such as the
    // code edit in Refresh after MoveFocusAway, opens nothing.
    if (msg.pSender == m_pCodeEdit && EditFocused(m_pCodeEdit)) {
      ShowSearchPopup(m_pCodeEdit, FillStockSearchList(CString(m_pCodeEdit->GetText())));
    } else if (msg.pSender == m_pChannel && EditFocused(m_pChannel)) {
      ShowSearchPopup(m_pChannel, FillChannelSearchList(CString(m_pChannel->GetText()), false));
    }
  } else if (type == "killfocusEX") {
    // The keyboard went to another window: the focus leaves the field too. When Tab or a click has
    // moved the focus on to another control of the form already, it stays there.
    if (m_PaintManager.GetFocus() == msg.pSender) PostMessage(WM_SET_TRADE_CODE, 0, 1);
  }
  // Every notification also reaches the base dialog.
  CUIDialog::Notify(msg);
}

bool CTradeOperationDlg::EditFocused(CEditUI* edit) const { return edit && m_PaintManager.GetFocus() == edit; }

// The search drop-down at the edit's left edge and as wide as it, below it, or above it when the work
// area has no room below.
void CTradeOperationDlg::ShowSearchPopup(CEditUI* edit, int height) {
  // There is nothing to show without the drop-down window, the edit, or a positive height.
  if (!g_pStockFilterDlg || !edit || height <= 0) return;
  // For example, a list 340 pixels high is shown 200 high.
  height = std::min(height, kPopupMaxHeight);
  const RECT rc = edit->GetPos();
  POINT below{rc.left, rc.bottom};
  POINT above{rc.left, rc.top - height};
  // Both candidate corners are converted to screen coordinates for SetWindowPos.
  ClientToScreen(&below);
  ClientToScreen(&above);
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // The drop-down flips above only when the work area is valid and the drop-down would pass its
  // bottom edge. For example, with the work area's bottom at 1040, the edit's bottom at 900 and
  // height 200, 1100 > 1040, so it opens at the edit's top less 200. SWP_NOACTIVATE leaves the
  // focus in the edit.
  const POINT at = (work.bottom > work.top && below.y + height > work.bottom) ? above : below;
  ::SetWindowPos(g_pStockFilterDlg->GetSafeHwnd(), nullptr, at.x, at.y, rc.right - rc.left, height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

// --- messages -----------------------------------------------------------------------------------

bool CTradeOperationDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* lRes) {
  switch (uMsg) {
    case WM_PAGE_REFRESH:
      Refresh();
      *lRes = 0;
      return true;
    // WM_SET_TRADE_CODE answers with OnSetTradeCode's result.
    case WM_SET_TRADE_CODE:
      *lRes = OnSetTradeCode(wParam, lParam);
      return true;
    // The spin fields report their changes with this message; wParam is the control id.
    case WM_SPIN_VALUE_CHANGED:
      *lRes = OnSpinValueChanged(wParam, lParam);
      return true;
    // Posted by OnQuotePush from the network thread.
    case WM_APP_PRICE_FOLLOW:
      RunPriceFollow();
      *lRes = 0;
      return true;
    default:
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, lRes);
  }
}

void CTradeOperationDlg::SetStockCode(const StockCode& code) {
  // The code is compared and stored under the write lock; the UI work runs after the lock is
  // released.
  bool changed = false;
  {
    CWriteLockGuard guard(m_lock);
    if (code != m_code) {
      m_code = code;
      changed = true;
    }
  }
  if (changed) {
    // Codes beginning with "US" show the channel rows; SendOrder's form then includes the channel
    // check.
    const bool us = code.view().substr(0, 2) == "US";
    ShowRow("tradechannelRegion", us);
    ShowRow("tradechannelGap", us);
    for (COperationCtr* ctr : {m_pPrice, m_pNum, m_pEntrust}) {
      if (ctr) ctr->Invalidate(FALSE);
    }
  }
  // The refresh is posted even for an unchanged code, so the same code fetches its name and
  // subscribes again.
  PostMessage(WM_PAGE_REFRESH, 0, 0);
}

StockCode CTradeOperationDlg::GetStockCode() {
  // The copy is taken under the read lock, since OnQuotePush writes on another thread.
  CReadLockGuard guard(m_lock);
  return m_code;
}

CStockPanKou CTradeOperationDlg::GetQuote() {
  CReadLockGuard guard(m_lock);
  return m_quote;
}

void CTradeOperationDlg::MoveFocusAway() {
  // Focus goes to the amount label, or to the name label when the amount label already has it, so
  // it leaves any edit.
  CControlUI* target = m_pAmount;
  if (target && m_PaintManager.GetFocus() == target) target = m_pName;
  if (target) m_PaintManager.SetFocus(target);
}

void CTradeOperationDlg::Refresh() {
  // Focus is moved first so that setting the code edit's text opens no search drop-down.
  MoveFocusAway();
  const StockCode code = GetStockCode();
  // The edit shows the code without its market part.
  if (m_pCodeEdit) m_pCodeEdit->SetText(CodeWithoutMarket(code));
  CStockInfo info;
  // For a stock that GetStockInfo does not know, there is no name and no subscription.
  if (!theClientAsk.GetStockInfo(&info, code)) return;
  FitStockName(CString(info.szName));
  // The callback is bound to m_token; pushes arrive in OnQuotePush on the network thread.
  theClientAsk.SubscribeStocks(NetMsgCallback::Member(&CTradeOperationDlg::OnQuotePush, this, &m_token),
                               std::vector<StockCode>{code});
}

void CTradeOperationDlg::FitStockName(const CString& name) {
  if (!m_pName) return;
  // The name gets the type combo's width.
  int available = m_pType ? m_pType->GetWidth() : 0;
  if (available == 0) available = kNameWidthFallback;
  int textWidth = 0;
  {
    // Measures the text with DT_CALCRECT on a wide rectangle, in the label's font or else the
    // default font, then restores the previous font.
    CClientDC dc(this);
    HFONT font = m_PaintManager.GetFont(m_pName->GetFont());
    if (!font) font = m_PaintManager.GetDefaultFont();
    HGDIOBJ old = font ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    RECT rc{0, 0, 10000, 100};
    ::DrawTextA(dc.GetSafeHdc(), name, name.GetLength(), &rc, DT_SINGLELINE | DT_CALCRECT);
    if (old) ::SelectObject(dc.GetSafeHdc(), old);
    textWidth = rc.right - rc.left;
  }
  m_pName->SetText(name);
  // For example, with a budget of 150 and text 180 wide, the label is fixed at 150, ends in an
  // ellipsis and shows the full name as a tooltip; a text that fits gets its exact width and no
  // tooltip.
  if (textWidth > available) {
    m_pName->SetFixedWidth(available);
    m_pName->SetAttribute("endellipsis", "true");
    m_pName->SetToolTip(name);
  } else {
    m_pName->SetFixedWidth(textWidth);
    m_pName->SetAttribute("endellipsis", "false");
    m_pName->SetToolTip("");
  }
}

LRESULT CTradeOperationDlg::OnSetTradeCode(WPARAM wParam, LPARAM lParam) {
  MoveFocusAway();
  // lParam 1, posted on "killfocusEX", only moves focus away. Otherwise wParam must point to a
  // CString that stays valid while the message is handled.
  if (lParam != 1 && wParam && m_pChannel) m_pChannel->SetText(*reinterpret_cast<const CString*>(wParam));
  return 1;
}

// --- the push (network thread) --------------------------------------------------------------------

bool CTradeOperationDlg::OnQuotePush(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                                     const int64_t&) {
  // Subscription replies are only checked and logged on failure.
  if (askType == ASK_SUBSCRIBENEW_STOCK) {
    if (!ReplyEnvelopeOk(head, payload, askType, "CTradeOperationDlg", __LINE__)) return true;
    QZ::QZ_VXN_ASK_SUBSCRIBENEW_STOCK_RES reply;
    if (!reply.ParseFromString(payload)) {
      LogReplyFailure("malformed subscription reply", askType, "CTradeOperationDlg", __LINE__);
    } else if (reply.m_errcode() != 0) {
      LogReplyFailure(Utf8ToGbk(reply.m_info()), askType, "CTradeOperationDlg", __LINE__);
    }
    return true;
  }
  // Any other ask type is ignored; the handler answers true in every case.
  if (askType != ASK_PUSH_STOCK_PANKOUNEW) return true;
  if (!ReplyEnvelopeOk(head, payload, askType, "CTradeOperationDlg", __LINE__)) return true;
  // The write lock is held across the parse, the store and the post; the push is parsed against
  // m_code under the same lock, so a code change cannot slip in between.
  CWriteLockGuard guard(m_lock);
  CStockPanKou quote;
  // A push of another stock (one subscribed before) or one that does not parse changes nothing.
  if (!StockPanKouFromPush(payload, m_code, &quote)) return true;
  m_quote = quote;
  theClientAsk.SetQuoteSnapshot(m_quote);
  // The fields belong to the UI thread, so the price follow is posted rather than run here.
  PostMessage(WM_APP_PRICE_FOLLOW, 0, 0);
  return true;
}

// --- order types and price follow (UI thread) ---------------------------------------------------------

void CTradeOperationDlg::ShowRow(const char* name, bool show) {
  // A missing row control is ignored.
  if (CControlUI* control = m_PaintManager.FindControl(name)) control->SetVisible(show);
}

bool CTradeOperationDlg::RowShown(const char* name) {
  CControlUI* control = m_PaintManager.FindControl(name);
  // A missing control counts as hidden.
  return control && control->IsVisible();
}

void CTradeOperationDlg::OnTypeSelected(int type) {
  // A negative index (no selection) changes nothing.
  if (type < 0) return;
  m_nType = type;
  // Every row that any type may show is hidden first; the type's own rows are shown again below.
  for (const char* row : OrderRowsHiddenFirst()) ShowRow(row, false);
  // The price follow runs with the new m_nType before the layout lookup, even for a type with no
  // layout.
  RunPriceFollow();
  const OrderTypeLayout* layout = GetOrderTypeLayout(type);
  if (!layout) return;
  // Stop types and later ones unlock the price field.
  if (type >= ORDER_STOP_MARKET && m_pPrice) {
    m_pPrice->Model().m_bAtMax = m_pPrice->Model().m_bAtMin = false;
    m_pPrice->SetReadOnly(FALSE);
  }
  if (layout->stopTip && m_pStopTip) m_pStopTip->SetText(layout->stopTip);
  for (const char* row : layout->shown) ShowRow(row, true);
}

void CTradeOperationDlg::RunPriceFollow() {
  StockCode code;
  StockCode quoteCode;
  double last = 0.0;
  {
    // Code and quote are copied together under one read lock.
    CReadLockGuard guard(m_lock);
    code = m_code;
    quoteCode = m_quote.m_Code;
    last = m_quote.m_NewPrice;
  }
  // A snapshot still of the previous stock gives no price; the type's lock applies all the same.
  if (quoteCode != code) last = 0.0;
  // PlanPriceFollow decides from the type, the code, the last price and the kept limit text.
  const PriceFollowPlan plan = PlanPriceFollow(m_nType, code, last, m_strKeptLimit);
  if (plan.follow) {
    // The price and entrust fields take the plan's digit count and step.
    for (COperationCtr* ctr : {m_pPrice, m_pEntrust}) {
      if (!ctr) continue;
      ctr->Range().decimals = plan.format.decimals;
      ctr->Range().dStep = plan.format.step;
    }
    if (plan.setPrice && m_pPrice) m_pPrice->SetText(plan.priceText);
    if (plan.setEntrust && m_pEntrust) m_pEntrust->SetText(plan.entrustText);
  }
  // Lock 1 latches both bounds, so both buttons draw disabled and steps do nothing, and makes the
  // price read-only; lock 2 undoes both. Any other value leaves the field as it is.
  if (m_pPrice && plan.priceLock == 1) {
    m_pPrice->Model().m_bAtMax = m_pPrice->Model().m_bAtMin = true;
    m_pPrice->SetReadOnly(TRUE);
  } else if (m_pPrice && plan.priceLock == 2) {
    m_pPrice->Model().m_bAtMax = m_pPrice->Model().m_bAtMin = false;
    m_pPrice->SetReadOnly(FALSE);
  }
  if (m_pPrice) m_pPrice->Invalidate(FALSE);
}

// --- amount -------------------------------------------------------------------------------------

LRESULT CTradeOperationDlg::OnSpinValueChanged(WPARAM controlId, LPARAM lParam) {
  // lParam points to the field's new text; a null pointer counts as empty.
  const CString text = lParam ? *reinterpret_cast<const CString*>(lParam) : CString();
  COperationCtr* changed = controlId == SPIN_ID_STOCK_PRICE ? m_pPrice
                           : controlId == SPIN_ID_STOCK_NUM ? m_pNum
                           : controlId == SPIN_ID_ENTRUST_PRICE ? m_pEntrust
                                                                : nullptr;
  if (changed) changed->Invalidate(FALSE);
  const bool priceOrNum = controlId == SPIN_ID_STOCK_PRICE || controlId == SPIN_ID_STOCK_NUM;
  // Price is read with atof; the quantity with ReadOrderQuantity. For the entrust price, the
  // result is not used below.
  const bool zero = controlId == SPIN_ID_STOCK_PRICE ? std::atof(text.GetString()) == 0.0
                                                     : ReadOrderQuantity(text) == 0;
  // An empty or zero price or quantity sets the amount to "0.00" without a recompute.
  if (priceOrNum && (text.IsEmpty() || zero)) {
    if (m_pAmount) m_pAmount->SetText("0.00");
    return 0;
  }
  if (controlId == SPIN_ID_STOCK_PRICE) {
    // The limit price typed is kept for PlanPriceFollow.
    if (m_nType == ORDER_LIMIT) m_strKeptLimit = text;
    // Under market or limit types, a price change also asks for the trade query.
    if (m_nType == ORDER_MARKET || m_nType == ORDER_LIMIT) theClientAsk.AskUsTradeQuery(NetMsgCallback(), GetStockCode());
  }
  // The amount is computed from the quantity and price texts; entrust-price changes recompute it
  // too.
  if (m_pAmount && m_pNum && m_pPrice) m_pAmount->SetText(OrderAmountText(m_pNum->GetText(), m_pPrice->GetText()));
  return 0;
}

// --- sending an order ---------------------------------------------------------------------------

void CTradeOperationDlg::SendOrder() {
  OrderFormInput form;
  form.type = m_nType;
  if (m_pNum) form.quantity = m_pNum->GetText();
  // Whether the channel and validity rows are visible tells CheckOrderForm whether to check them.
  form.channelShown = RowShown("tradechannelRegion");
  if (m_pChannel) form.channel = CString(m_pChannel->GetText());
  form.validityShown = RowShown("OrderdateRegion");
  form.validity = m_pOrderdate ? m_pOrderdate->GetCurSel() : 0;
  if (m_pPrice) form.price = m_pPrice->GetText();
  if (m_pEntrust) form.entrustPrice = m_pEntrust->GetText();
  if (m_pDecline) form.decline = CString(m_pDecline->GetText());
  if (m_pSpread) form.spread = CString(m_pSpread->GetText());
  OrderCheckPorts ports;
  // These ports let CheckOrderForm ask whether a channel exists and whether a validity has an
  // expiry.
  ports.isTradeChannel = [](const std::string& channel) { return theClientAsk.IsTradeChannel(channel); };
  ports.expiryText = [](int validity) {
    __time64_t secondsLeft = 0;
    CString text;
    return GetOrderExpiryText(validity, secondsLeft, text);
  };
  // A non-empty message rejects the order and is shown to the user.
  const CString message = CheckOrderForm(form, ports);
  if (!message.IsEmpty()) {
    ShowMessageBox(m_hWnd, message, 0, "确认", "取消");
    return;
  }
  CString channel = form.channel;
  // The channel is sent in upper case.
  channel.MakeUpper();
  // The reply callback accepts every reply.
  theClientAsk.AskUsOrderEntrust(NetMsgCallback([](const Min_Net_MsgBody&, const std::string&, const int64_t&,
                                                   const int64_t&) { return true; }),
                                 GetStockCode(), ReadOrderQuantity(form.quantity), channel.GetString());
}

// --- hot keys -----------------------------------------------------------------------------------

// Whether the key message is on its way to the field's in-place edit.
bool CTradeOperationDlg::KeyGoesTo(const MSG* msg, const COperationCtr* ctr) const {
  // False when the field has no in-place edit.
  return ctr && ctr->GetEditHwnd() && msg->hwnd == ctr->GetEditHwnd();
}

BOOL CTradeOperationDlg::PreTranslateMessage(MSG* msg) {
  // A hidden form handles no keys of its own.
  if (!IsWindowVisible()) return CUIDialog::PreTranslateMessage(msg);
  // Only messages for this window or its descendants are examined.
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return CUIDialog::PreTranslateMessage(msg);
  const bool codeFocused = EditFocused(m_pCodeEdit);
  const bool channelFocused = EditFocused(m_pChannel);
  // In the code or channel edit, IME messages without a result string return FALSE.
  if (msg->message == WM_IME_COMPOSITION && (codeFocused || channelFocused)) {
    if (!(msg->lParam & GCS_RESULTSTR)) return FALSE;
    if (codeFocused) {
      // The ANSI result fits in 255 bytes plus the zeroed terminator.
      char buffer[256] = {};
      HIMC context = ::ImmGetContext(msg->hwnd);
      LONG bytes = ::ImmGetCompositionStringA(context, GCS_RESULTSTR, buffer, sizeof(buffer) - 1);
      ::ImmReleaseContext(msg->hwnd, context);
      if (bytes > 0) {
        // The result is appended to the code edit's text and the caret put at the end.
        CString text(m_pCodeEdit->GetText());
        text += CString(buffer, static_cast<int>(bytes));
        m_pCodeEdit->SetText(text);
        m_pCodeEdit->SetSel(text.GetLength(), text.GetLength());
      }
    }
    return TRUE;
  }
  // Only key-down messages go on to the hot keys.
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return CUIDialog::PreTranslateMessage(msg);
  const UINT key = static_cast<UINT>(msg->wParam);
  const bool popupShown = g_pStockFilterDlg && g_pStockFilterDlg->IsWindowVisible();
  // Enter is always consumed; while the drop-down is shown, it confirms the selection.
  if (key == VK_RETURN) {
    if (popupShown) g_pStockFilterDlg->ConfirmSelection();
    return TRUE;
  }
  // While the drop-down is shown, Escape, Up and Down are consumed; Up and Down move its
  // selection.
  if (popupShown && (key == VK_ESCAPE || key == VK_UP || key == VK_DOWN)) {
    if (key == VK_UP) g_pStockFilterDlg->SelectPrevItem();
    if (key == VK_DOWN) g_pStockFilterDlg->SelectNextItem();
    return TRUE;
  }
  // The buy key is read from the profile on every key press, with F6 as the default; the sell key
  // comes from g_AppSettings.
  const UINT buyKey = ::GetPrivateProfileIntA("Key", "Buy", kDefaultBuyKey, g_AppSettings.m_szGuideConfigPath);
  if (key == buyKey || key == g_AppSettings.GetSellKey()) {
    SendOrder();
    return TRUE;
  }
  const bool editFocused = codeFocused || channelFocused;
  // The quantity hot keys apply unless a key goes into the code or channel edit or into the price
  // or quantity field's edit.
  if (!editFocused && !KeyGoesTo(msg, m_pPrice) && !KeyGoesTo(msg, m_pNum) && m_pNum) {
    if (key == g_AppSettings.GetDelNumKey()) {
      m_pNum->Decrement();
      return TRUE;
    }
    if (key == g_AppSettings.GetAddNumKey()) {
      m_pNum->Increment();
      return TRUE;
    }
  }
  // The price hot keys apply only to limit orders.
  if (m_nType == ORDER_LIMIT && m_pPrice) {
    if (key == g_AppSettings.GetAddPriceKey()) {
      m_pPrice->Increment();
      return TRUE;
    }
    if (key == g_AppSettings.GetDelPriceKey()) {
      m_pPrice->Decrement();
      return TRUE;
    }
  }
  // Keys that go to no field take the dialog's usual path.
  if (!editFocused && !KeyGoesTo(msg, m_pPrice) && !KeyGoesTo(msg, m_pNum) && !KeyGoesTo(msg, m_pEntrust)) {
    return CUIDialog::PreTranslateMessage(msg);
  }
  // A key typed into a field is the field's: the quick-trade panel and the main window around this
  // form would take a digit for the keyboard wizard.
  return PreTranslatePlainly(msg);
}

// --- end ----------------------------------------------------------------------------------------

void CTradeOperationDlg::OnDestroy() {
  // After the base dialog, the subscriptions are cancelled with an empty callback.
  CUIDialog::OnDestroy();
  // Every subscribed code is cancelled; a push already on its way finds the token revoked.
  theClientAsk.UnsubscribeStocks(NetMsgCallback());
  m_token.Revoke();
}
