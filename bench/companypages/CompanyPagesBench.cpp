// Opening the finance page for a stock: its four requests to the local market server's HTTP side
// (three annual reports and the share capital), the parse and the three grids of labels, on the UI
// thread of the real window (offscreen). Each iteration opens the page for the other of two stocks,
// so that every open fetches. The baseline does the same work plainly: four GETs over a blocking
// socket, the same parse, the grids as strings. The UI thread waits for the requests, so the wall time
// of an open is the UI thread's time; the program prints it beside its goal (bench/README.md), and the
// ratio of CPU times to the baseline for reading.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Goals.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/SkinnedUi.h"
#include "common/AppSettings.h"
#include "market/JsonNumbers.h"
#include "market/JsonText.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UILabel.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "stockpage/CompanyJson.h"
#include "stockpage/FinanceDlg.h"
#include "stockpage/FinanceReports.h"
#include "stockpage/TotalShareChart.h"
#include "tools/marketsim/NewIssueHttp.h"

namespace {

const StockCode kStocks[2] = {StockCode("SH600519"), StockCode("SZ000001")};

marketsim::NewIssueHttpServer* g_http = nullptr;
std::string g_appDir;

// One GET over a blocking socket: the body of a 200 answer, empty otherwise.
std::string PlainGet(const std::string& target) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(g_http->Port());
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    const std::string request = "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    if (::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
      char buffer[16384];
      ssize_t n;
      while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  const size_t head = reply.find("\r\n\r\n");
  if (reply.compare(0, 12, "HTTP/1.0 200") != 0 || head == std::string::npos) return std::string();
  return reply.substr(head + 4);
}

struct PlainFinance {
  ReportGrid grids[REPORT_COUNT];
  std::map<int, double> shares;
};

PlainFinance PlainOpen(const StockCode& code) {
  PlainFinance out;
  const std::string id = CompanyQueryCode(code, false);
  for (int r = 0; r < REPORT_COUNT; ++r) {
    char query[160];
    std::snprintf(query, sizeof query, "/company/finance?stockId=%s&reportType=2&reportScope=%d&pageNum=0&pageSize=5",
                  id.c_str(), GetFinanceReportSpec(r).scope);
    Json::Value root;
    if (ParseJsonUtf8ToGbk(PlainGet(query), &root)) BuildReportGrid(r, root, kAnnualReport, 0, &out.grids[r]);
  }
  Json::Value root;
  if (ParseJsonUtf8ToGbk(PlainGet("/company/equity?stockId=" + id + "&pageNum=0&pageSize=5"), &root)) {
    const Json::Value& list = JsonMember(JsonData(root), "zongGuBenList");
    for (Json::ArrayIndex i = JsonListSize(list); i-- > 0;) {
      std::string date;
      const JsonNumberKind kind = ProgramJsonNumberKind(JsonMember(list[i], "zongguben"));
      if (ReadJsonText(list[i], "date", &date) && (kind == JsonNumberKind::Int || kind == JsonNumberKind::UInt)) {
        out.shares[DateKey(date)] = list[i]["zongguben"].asDouble();
      }
    }
  }
  return out;
}

struct FinanceScene {
  CWnd owner;
  std::unique_ptr<CFinanceDlg> page;
  int next = 0;

  FinanceScene() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &::DefWindowProcA;
    wc.lpszClassName = "KrvBenchFinanceOwner";
    ::RegisterClassExA(&wc);
    owner.Attach(::CreateWindowExA(0, "KrvBenchFinanceOwner", "bench", WS_POPUP, 0, 0, 1100, 640, nullptr, nullptr,
                                   nullptr, nullptr));
    page = std::make_unique<CFinanceDlg>(&owner);
    if (!page->Create(CFinanceDlg::kTemplateId, &owner)) std::abort();
    ::SetWindowPos(page->GetSafeHwnd(), nullptr, 0, 0, 1100, 640, SWP_NOZORDER | SWP_NOACTIVATE);
    page->ShowWindow(SW_SHOW);
    PumpMessages();
  }
  ~FinanceScene() {
    page->DestroyWindow();
    page.reset();
    ::DestroyWindow(owner.Detach());
  }
  void Open() {
    StockCode code = kStocks[next];
    next = 1 - next;
    page->SendMessage(WM_PAGE_REFRESH, reinterpret_cast<WPARAM>(&code), 0);
  }
};

// The texts of a report grid as the page shows them: per period column its date and each row's value.
std::vector<std::string> PageGridTexts(CFinanceDlg& page, int report) {
  std::vector<std::string> texts;
  CContainerUI* grid = page.GetGridRegion(report);
  for (int c = 2; grid && c < grid->GetCount(); c += 2) {
    auto* column = dynamic_cast<CContainerUI*>(grid->GetItemAt(c));
    for (int i = 0; column && i < column->GetCount(); ++i) {
      CControlUI* item = column->GetItemAt(i);
      auto* row = dynamic_cast<CHorizontalLayoutUI*>(item);
      if (!row) {
        if (i == 0) texts.push_back(item->GetText().GetString());
        continue;
      }
      texts.push_back(row->GetCount() > 0 ? row->GetItemAt(0)->GetText().GetString() : "");
    }
  }
  return texts;
}

std::vector<std::string> PlainGridTexts(const ReportGrid& grid) {
  std::vector<std::string> texts;
  for (const ReportColumn& column : grid.columns) {
    texts.push_back(column.date);
    for (const ReportCell& cell : column.cells) texts.push_back(cell.present ? cell.value : "");
  }
  return texts;
}

// Before anything is timed: the page and the baseline show the same figures.
void CheckSameOutput() {
  FinanceScene scene;
  scene.Open();
  const PlainFinance plain = PlainOpen(kStocks[0]);
  for (int r = 0; r < REPORT_COUNT; ++r) {
    if (PageGridTexts(*scene.page, r) != PlainGridTexts(plain.grids[r]) || plain.grids[r].columns.size() != 5) {
      std::fprintf(stderr, "bench_companypages: report %d differs between the page and the baseline\n", r);
      std::exit(1);
    }
  }
  if (scene.page->GetShareChart()->GetData() != plain.shares || plain.shares.empty()) {
    std::fprintf(stderr, "bench_companypages: the share capital differs\n");
    std::exit(1);
  }
}

void BM_FinancePageOpen(benchmark::State& state) {
  FinanceScene scene;
  for (auto _ : state) scene.Open();
}

void BM_PlainFinanceOpen(benchmark::State& state) {
  int next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlainOpen(kStocks[next]));
    next = 1 - next;
  }
}

BENCHMARK(BM_FinancePageOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinancePageOpen)->Name("BM_FinancePageOpenWall")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFinanceOpen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  krvbench::TakeQuickCheck(&argc, argv);  // before Qt reads the command line
  if (!krvbench::StartSkinnedUi(&argc, argv, "bench_companypages")) return 1;
  char dir[] = "/tmp/krv-bench-company.XXXXXX";
  if (!mkdtemp(dir)) return 1;
  g_appDir = std::string(dir) + "/";
  setenv("KRV_APP_DIR", g_appDir.c_str(), 1);
  g_http = new marketsim::NewIssueHttpServer;
  if (!g_http->Start(0)) return 1;
  const std::string root = g_http->RootUrl();
  if (FILE* f = std::fopen((g_appDir + "config.ini").c_str(), "w")) {
    std::fprintf(f, "[URL]\r\nFinance=%s/company/finance\r\nQueryStockEquity=%s/company/equity\r\n", root.c_str(),
                 root.c_str());
    std::fclose(f);
  }
  g_AppSettings.Load();
  CheckSameOutput();
  const int result = krvbench::RunWithRatios(argc, argv, [](const krvbench::RatioReporter& times) {
    if (const auto wall = times.RealTimeOf("BM_FinancePageOpenWall")) {
      krvbench::PrintFigure(krvbench::goals::kFinancePageOpen,
                            "finance page open, four requests included, wall time of the UI thread", *wall);
    }
    if (const auto ratio = times.Ratio("BM_FinancePageOpen", "BM_PlainFinanceOpen")) {
      std::printf("finance page / plain sockets and strings, CPU time: %.2fx\n", *ratio);
    }
  });
  g_http->Stop();
  delete g_http;
  std::error_code ignored;
  std::filesystem::remove_all(g_appDir, ignored);
  return result;
}
