#pragma once
// The sign-in that the connection manager keeps and replays after every reconnect (set by
// CClientAsk::AskLogin) must follow a change of password, or the next reconnect is refused and, after
// a few refusals, the program ends.
#include <string>

// The kept sign-in carries this user and password (as typed, GBK) from now on; nothing is sent.
// Nothing when the request layer has been shut down. Any thread.
void UpdateKeptLoginPassword(const std::string& user, const std::string& password);
