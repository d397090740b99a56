#pragma once
// The reply and push callback (called on the connection manager's thread with the entry's header,
// its payload, the header's ask type and 0; the result is ignored), and the connection manager's
// two notification callbacks.
#include <cstdint>
#include <string>

#include "net/BoundCallback.h"
#include "platform/win/Int64.h"

namespace QZ {
class QZ_Net_Pack_Net_Pack_Min_Net_MsgBody;
}
using Min_Net_MsgBody = QZ::QZ_Net_Pack_Net_Pack_Min_Net_MsgBody;

using NetMsgCallback =
    BoundCallback<bool(const Min_Net_MsgBody& header, const std::string& payload, const int64_t& askType,
                       const int64_t& reserved)>;
// Connection state: 1 connected, 2 reconnecting, 3 connection lost.
using NetStatusCallback = BoundCallback<void(int)>;
// A replayed sign-in failed for the fourth time in this process.
using NetLoginFailedCallback = BoundCallback<void()>;

enum NetConnectStatus { NET_STATUS_CONNECTED = 1, NET_STATUS_RECONNECTING = 2, NET_STATUS_LOST = 3 };
