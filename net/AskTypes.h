#pragma once
// The request kinds the terminal sends, as they travel in Min_Net_MsgBody.m_lAsktype. A reply comes
// back under the ask type of its request; pushes carry the server's own. ASK_HEARTBEAT (10006) is
// the connection layer's and lives in net/NetPack.h.

// Pushes from the server.
constexpr int ASK_PUSH_STOCK_PANKOUNEW = 10008;
constexpr int ASK_BROADCAST_USERLOGIN_STATES = 10011;

// Order-book subscription (subscribe, cancel and re-subscribe share it).
constexpr int ASK_SUBSCRIBENEW_STOCK = 20003;

// Market data.
constexpr int ASK_STOCKEX_STOCKNAME = 30001;
constexpr int ASK_STOCK_DETAIL = 30002;
constexpr int ASK_KLINE_DAYLINE = 30006;
constexpr int ASK_KLINE_MIN = 30007;
constexpr int ASK_TICK = 30008;
constexpr int ASK_STOCK_CJMX = 30009;
constexpr int ASK_STOCK_CJMXTJ_QJ = 30011;
constexpr int ASK_STOCK_RANK = 30018;
constexpr int ASK_STOCK_INDUSTRYRANK = 30019;
constexpr int ASK_CAL_SELECTSTOCK = 30023;

// Reference data.
constexpr int ASK_STOCKEX_USCQ = 1020003;
constexpr int ASK_STOCK_USINDUSTRYBASEINFO = 1020011;
constexpr int ASK_STOCKEX_SHORT_STATISTICAL_DETAIL = 1020028;

// Account.
constexpr int ASK_ACCMNG_LOGIN = 1050001;
constexpr int ASK_ACCMNG_REGISTER = 1050002;
constexpr int ASK_ACCMNG_MODIFY_PASSWORD = 1050005;
constexpr int ASK_ACCMNG_SELF_STOCKID = 1050006;
constexpr int ASK_ACCMNG_UPDATE_SELF_STOCKID = 1050007;
