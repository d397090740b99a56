// krv_demo: opens a painted K-line dialog (through the memory bitmap of CSkinDialog) with a moving
// average, and a pop-up menu on a right click. Run it under a desktop or Xvfb; with
// "--capture file.png" it paints once, saves the window as PNG and exits (no display needed).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/AfxGdi.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/UiThread.h"
#include "ui/SkinDialog.h"

namespace {

struct Bar {
  double open, high, low, close;
};

// A linear congruential generator with the fixed seed 12345 makes every run draw the same bars.
// next takes bits 16 to 30 of the seed and scales them to about -0.5 to 0.5. Each bar opens at the
// previous close, and its close moves up to ±20 from there. High and low extend up to 7.5 beyond
// the body.
std::vector<Bar> MakeBars(int count) {
  std::vector<Bar> bars;
  double price = 1700;
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 16) & 0x7FFF) / 32767.0 - 0.5;
  };
  for (int i = 0; i < count; ++i) {
    double open = price;
    double close = open + next() * 40;
    double high = std::max(open, close) + std::fabs(next()) * 15;
    double low = std::min(open, close) - std::fabs(next()) * 15;
    bars.push_back({open, high, low, close});
    price = close;
  }
  return bars;
}

// OnCommand matches LOWORD(wParam) against these ids.
const UINT kStatistics = 32771;
const UINT kClose = 32772;
const UINT kToggleAverage = 32773;

class DemoChartDlg : public CSkinDialog {
 public:
  DemoChartDlg() : CSkinDialog(158), m_bars(MakeBars(60)) {}

  // The chart area starts at y 40, below the title drawn at y 10, and leaves 60 pixels on the
  // right and 20 at the bottom.
  void DrawClient(CDC* dc, int width, int height) override {
    const int left = 10, top = 40, right = width - 60, bottom = height - 20;
    double high = m_bars[0].high, low = m_bars[0].low;
    for (const Bar& b : m_bars) {
      high = std::max(high, b.high);
      low = std::min(low, b.low);
    }
    // Maps prices linearly: low goes to bottom and high goes to top. For example, with top 40 and
    // bottom 280, a price halfway between them maps to y 160.
    auto yOf = [&](double price) { return bottom - static_cast<int>((price - low) / (high - low) * (bottom - top)); };

    CPen grid(PS_DOT, 1, RGB(200, 190, 180));
    CPen* oldPen = dc->SelectObject(&grid);
    // Five dotted lines, at 0, 1/4, 2/4, 3/4 and all of the chart height.
    for (int i = 0; i <= 4; ++i) {
      int y = top + (bottom - top) * i / 4;
      dc->MoveTo(left, y);
      dc->LineTo(right, y);
    }
    CFont font;
    // A negative height asks GDI for a character height of 16 pixels.
    font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "微软雅黑");
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(60, 60, 60));
    const char title[] = "贵州茅台 SH600519 日线  右键打开菜单";
    dc->TextOut(left, 10, title, static_cast<int>(std::strlen(title)));

    // This is the horizontal slot for one bar, at least 3 pixels. For example, a width of 700
    // gives right 640 and (640 - 10) / 60 = 10.
    const int step = std::max(3, (right - left) / static_cast<int>(m_bars.size()));
    CPen rise(PS_SOLID, 1, RGB(255, 50, 50)), fall(PS_SOLID, 1, RGB(63, 193, 85));
    CBrush riseFill(RGB(255, 50, 50)), fallFill(RGB(63, 193, 85));
    CBrush* oldBrush = dc->SelectObject(&riseFill);
    std::vector<POINT> average;
    for (size_t i = 0; i < m_bars.size(); ++i) {
      const Bar& b = m_bars[i];
      int x = left + static_cast<int>(i) * step + step / 2;
      bool up = b.close >= b.open;
      // Bars that close at or above their open use the red pen and brush, and other bars use the
      // green ones.
      dc->SelectObject(up ? &rise : &fall);
      dc->SelectObject(up ? &riseFill : &fallFill);
      dc->MoveTo(x, yOf(b.high));
      // The + 1 makes the wick include the pixel of the low.
      dc->LineTo(x, yOf(b.low) + 1);
      int bodyTop = yOf(std::max(b.open, b.close)), bodyBottom = yOf(std::min(b.open, b.close));
      // The std::max keeps the body at least one pixel tall when open equals close.
      dc->Rectangle(x - step / 2 + 1, bodyTop, x + step / 2, std::max(bodyBottom, bodyTop + 1) + 1);
      // The 5-bar average of closes i-4..i starts at the fifth bar, so it has 56 points for 60
      // bars.
      if (i >= 4) {
        double sum = 0;
        for (size_t k = i - 4; k <= i; ++k) sum += m_bars[k].close;
        average.push_back(POINT{x, yOf(sum / 5)});
      }
    }
    // Polyline needs at least two points.
    if (m_bShowAverage && average.size() > 1) {
      CPen ma(PS_SOLID, 2, RGB(255, 140, 0));
      dc->SelectObject(&ma);
      dc->Polyline(average.data(), static_cast<int>(average.size()));
      // The grid pen is selected again so that ma is not left selected in the DC when it goes out
      // of scope at the end of this block.
      dc->SelectObject(&grid);
    }
    // The original objects go back into the DC before the local pens, brushes and font are
    // destroyed.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
  }

  void OnRButtonUp(UINT, CPoint point) override {
    CMenu menu;
    // If the menu cannot load, the click does nothing. TrackPopupMenu takes screen coordinates, so
    // the client point is converted first.
    if (!menu.LoadMenu(160)) return;
    CMenu* popup = menu.GetSubMenu(0);
    ClientToScreen(&point);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    switch (LOWORD(wParam)) {
      case kStatistics:
        MessageBoxA(m_hWnd, "区间统计：60 根日线", "提示", MB_OK | MB_ICONINFORMATION);
        return TRUE;
      case kToggleAverage:
        m_bShowAverage = !m_bShowAverage;
        // Invalidate repaints the chart so the line appears or disappears.
        Invalidate();
        return TRUE;
      case kClose: EndDialog(IDOK); return TRUE;
      default: return CSkinDialog::OnCommand(wParam, lParam);
    }
  }

 private:
  std::vector<Bar> m_bars;
  bool m_bShowAverage = true;
};

class DemoApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    // dlg lives on this function's stack, so m_pMainWnd is cleared before returning. InitInstance
    // always returns FALSE, so the app ends after the dialog or the capture without another
    // message loop.
    DemoChartDlg dlg;
    m_pMainWnd = &dlg;
    if (!m_capturePath.empty()) {
      if (!dlg.Create(158)) return FALSE;
      dlg.ShowWindow(SW_SHOW);
      // Capture mode shows the dialog without a modal loop and sets the exit code to 0 if the PNG
      // was written, or 1 if it was not.
      m_nExitCode = CaptureWindowToPng(dlg.m_hWnd, m_capturePath.c_str()) ? 0 : 1;
      std::printf("%s %s\n", m_nExitCode ? "could not write" : "wrote", m_capturePath.c_str());
    } else {
      dlg.DoModal();
    }
    m_pMainWnd = nullptr;
    return FALSE;
  }

  std::string m_capturePath;
};

// This is the single CWinApp that AfxWinMain runs. main sets its capture path first.
DemoApp theApp;

}  // namespace

int main(int argc, char** argv) {
  // Capture mode needs exactly three arguments. Any other command line opens the dialog.
  if (argc == 3 && std::strcmp(argv[1], "--capture") == 0) theApp.m_capturePath = argv[2];
  return AfxWinMain(argc, argv);
}
