// marketsim: the local market server on 127.0.0.1, for the terminal on a fresh machine and for
// trying things by hand.
//   marketsim [--port N] [--http-port N] [--demo-user NAME:PASSWORD]... [--seed N] [--push-ms N]
//             [--stocks-per-market N]
//             [--swing-seconds N]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include "tools/marketsim/MarketData.h"
#include "tools/marketsim/MarketServer.h"
#include "tools/marketsim/MovingStates.h"
#include "tools/marketsim/NewIssueHttp.h"

namespace {

// Printed for any unknown option, missing value or value out of range.
void Usage() {
  std::fprintf(stderr,
               "usage: marketsim [--port N] [--http-port N] [--demo-user NAME:PASSWORD]... [--seed N] [--push-ms N]\n"
               "                 [--stocks-per-market N]\n"
               "                 [--swing-seconds N]\n"
               "  --port       port on 127.0.0.1 (default 9100; 0 picks a free one)\n"
               "  --http-port  port of the HTTP side (US new issues as JSON; default 0, a free one)\n"
               "  --demo-user  an account that can sign in (default 100001:123456)\n"
               "  --seed       seed of the synthetic market (default 20150801)\n"
               "  --push-ms    interval of order-book pushes to subscribers (default 1000)\n"
               "  --stocks-per-market  A shares in the market; Hong Kong and US get half as many each\n"
               "               (default 1200, about 2,400 codes in all)\n"
               "  --swing-seconds  half period of the moving indicator states of A shares whose code ends\n"
               "               in 0 or 5 (default 30; 0 keeps every stock's bars still)\n");
}

// Base-10 parsing that rejects empty text, trailing characters (such as "12x") and values outside
// [min, max].
bool ReadNumber(const char* text, long min, long max, long* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!text[0] || *end || v < min || v > max) return false;
  *out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  marketsim::ServerOptions options;
  options.port = 9100;
  long httpPort = 0;
  bool usersGiven = false;
  // Stays at the default unless --swing-seconds is given.
  long swingSeconds = marketsim::kDefaultSwingSeconds;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Null at the end of the arguments, which makes any option that needs a value fail into Usage.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    long number = 0;
    if (arg == "--port" && value && ReadNumber(value, 0, 65535, &number)) {
      options.port = static_cast<uint16_t>(number);
    } else if (arg == "--http-port" && value && ReadNumber(value, 0, 65535, &number)) {
      httpPort = number;
    } else if (arg == "--seed" && value && ReadNumber(value, 0, 0x7FFFFFFF, &number)) {
      options.seed = static_cast<uint32_t>(number);
    } else if (arg == "--push-ms" && value && ReadNumber(value, 10, 3600000, &number)) {
      options.pushInterval = std::chrono::milliseconds(number);
    } else if (arg == "--stocks-per-market" && value && ReadNumber(value, 10, 1000000, &number)) {
      options.stocksPerMarket = static_cast<int>(number);
    } else if (arg == "--swing-seconds" && value && ReadNumber(value, 0, 86400, &number)) {
      swingSeconds = number;
    } else if (arg == "--demo-user" && value && std::strchr(value, ':') && value[0] != ':') {
      // The first --demo-user replaces the default accounts, and any later ones add to the list.
      if (!usersGiven) options.users.clear();
      usersGiven = true;
      const std::string pair = value;
      const auto colon = pair.find(':');
      options.users.emplace_back(pair.substr(0, colon), pair.substr(colon + 1));
    } else {
      Usage();
      return 2;
    }
    // Each accepted option consumes exactly one value.
    ++i;
  }

  marketsim::MarketServer server(options);
  // Set on the script before Start, so every session sees the chosen swing from the start.
  server.Script().SetStateSwingSeconds(static_cast<int>(swingSeconds));
  std::string error;
  // A failed start exits with 1; bad arguments exit with 2.
  if (!server.Start(&error)) {
    std::fprintf(stderr, "marketsim: %s\n", error.c_str());
    return 1;
  }
  marketsim::NewIssueHttpServer http;
  // Port 0 lets the system pick a free port; the port actually used is printed from Port().
  if (!http.Start(static_cast<uint16_t>(httpPort), &error)) {
    std::fprintf(stderr, "marketsim: %s\n", error.c_str());
    return 1;
  }
  std::printf("marketsim: http on 127.0.0.1:%u, new issues at %s\n", http.Port(), http.BaseUrl().c_str());
  std::printf("marketsim: listening on 127.0.0.1:%u with %zu stocks; accounts:", server.Port(),
              server.Data().Stocks().size());
  for (const auto& user : options.users) std::printf(" %s", user.first.c_str());
  std::printf("\n");
  // Flushed so that a process reading stdout sees the ports at once.
  std::fflush(stdout);

  // A separate io_context only waits for SIGINT or SIGTERM; run returns once the handler has run,
  // and then the HTTP side stops before the market server.
  boost::asio::io_context signals;
  boost::asio::signal_set set(signals, SIGINT, SIGTERM);
  set.async_wait([](const boost::system::error_code&, int) {});
  signals.run();
  http.Stop();
  server.Stop();
  return 0;
}
