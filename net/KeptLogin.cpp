#include "net/KeptLogin.h"

#include "net/ClientAsk.h"
#include "net/ClientNClass.h"
#include "net/RequestBuilders.h"
#include "platform/sys/NetInfo.h"

void UpdateKeptLoginPassword(const std::string& user, const std::string& password) {
  QZ_CClientNClass* net = theClientAsk.GetConnection();
  if (!net) return;
  // The same machine facts as the first sign-in: they are read from the same interfaces.
  CString mac, ip;
  GetLocalMacAndIp(mac, ip);
  AskRequest request = BuildLoginRequest(user, password, mac.GetString(), ip.GetString(), CClientAsk::kClientType);
  net->SetLoginRequest(NetMsgCallback(), request.payload, request.askType);
}
