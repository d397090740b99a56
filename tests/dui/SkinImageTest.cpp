// Skin images drawn by the paint manager: a page in a real window is captured to PNG and its pixels
// read back. Fixture images are made here, so each test shows what it draws.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/dui/UIButton.h"
#include "platform/dui/UIRender.h"
#include "platform/dui/UIResource.h"
#include "platform/dui/WindowImplBase.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/win/FileSystem.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempAppDir.h"

namespace {

// An RGBA PNG whose pixel (x, y) is pixel(x, y) as 0xAARRGGBB.
std::string EncodePng(int width, int height, const std::function<uint32_t(int, int)>& pixel) {
  // Each row is a filter byte 0 followed by four bytes per pixel, so raw holds height*(1+4*width)
  // bytes; the 30x30 grid gives 30*121 = 3630.
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixel(x, y);
      // Written in R, G, B, A order from 0xAARRGGBB: a shift of 16 takes RR, 8 takes GG, none
      // takes BB and 24 takes AA; the char cast keeps the low 8 bits.
      raw.push_back(static_cast<char>(p >> 16));
      raw.push_back(static_cast<char>(p >> 8));
      raw.push_back(static_cast<char>(p));
      raw.push_back(static_cast<char>(p >> 24));
    }
  }
  // compressBound is zlib's worst case for this input, so the buffer is large enough; compress
  // sets packedSize to the real length, which the resize then trims to.
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
  packed.resize(packedSize);
  // PNG stores lengths, sizes and CRCs big-endian, most significant byte first.
  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  // A chunk is the data length, then type and data, then a CRC over type and data only; body holds
  // exactly the bytes that the CRC covers.
  auto chunk = [&](const char* kind, const std::string& data) {
    std::string body = std::string(kind, 4) + data;
    return be32(static_cast<uint32_t>(data.size())) + body +
           be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
  };
  // IHDR fields: width, height, bit depth 8, colour type 6 (RGBA), then compression, filter and
  // interlace all 0, which fits the four bytes per pixel written above.
  std::string header = be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5);
  // Signature, IHDR, one IDAT holding the whole zlib stream, and an empty IEND.
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", "");
}

// All are fully opaque, so they compare directly with Pixel(), which forces the alpha to 0xFF.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00,
                   kWhite = 0xFFFFFFFF, kGrey = 0xFF808080, kBlack = 0xFF000000, kMagenta = 0xFFFF00FF;

// 30 x 30: a 10-px corner of its own colour in each corner, grey edges, a white centre.
uint32_t GridPixel(int x, int y) {
  // The 3x3 cell that holds (x, y); e.g. (25,5) gives col 2, row 0 and so green.
  int col = x < 10 ? 0 : x < 20 ? 1 : 2, row = y < 10 ? 0 : y < 20 ? 1 : 2;
  if (row == 0 && col == 0) return kRed;
  if (row == 0 && col == 2) return kGreen;
  if (row == 2 && col == 0) return kBlue;
  if (row == 2 && col == 2) return kYellow;
  return row == 1 && col == 1 ? kWhite : kGrey;
}

// grid is 200x100 at (10,10) and refers to its file with a backslash, the others with a slash.
// masked puts a magenta image over blue, faded puts black over the white root, dest is 30x30 at
// (70,120), and img/none.png is never written.
const char kPage[] = R"(<Window size="240,160">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <Control name="grid" float="true" pos="10,10,210,110" bkimage="file='img\grid.png' corner='10,10,10,10'"/>
    <Button name="strip" float="true" pos="220,10,236,26" normalimage="file='img/strip.png' source='0,0,16,16'" hotimage="file='img/strip.png' source='16,0,32,16'"/>
    <Control name="masked" float="true" pos="10,120,30,140" bkcolor="#FF0000FF" bkimage="file='img/magenta.png' mask='#FFFF00FF'"/>
    <Control name="faded" float="true" pos="40,120,60,140" bkimage="file='img/black.png' fade='128'"/>
    <Control name="dest" float="true" pos="70,120,100,150" bkimage="file='img/black.png' dest='10,10,20,20'"/>
    <Control name="bare" float="true" pos="110,120,130,140" bkimage="img/black.png"/>
    <Control name="missing" float="true" pos="140,120,160,140" bkimage="img/none.png"/>
  </VerticalLayout>
</Window>)";

// Notify sets laidOut on the "windowinit" notification, which SetUp waits for with PumpUntil.
class PageWnd : public WindowImplBase {
 public:
  void Notify(TNotifyUI& msg) override {
    if (msg.sType == "windowinit") laidOut = true;
  }
  bool laidOut = false;

 protected:
  // The page file that SetUp writes into dir before it creates the window.
  CDuiString GetSkinFile() override { return "page.xml"; }
  LPCTSTR GetWindowClassName() const override { return "KrvImagePage"; }
};

class SkinImageTest : public ::testing::Test {
 protected:
  // The files are written before Create because the window reads its page when it is created.
  // ClearSkinZip runs first so that no zip from an earlier test sits in front of the folder.
  void SetUp() override {
    InitUi();
    ClearSkinZip();
    dir.write("page.xml", kPage);
    CreateDirectoryA(dir.file("img").c_str(), nullptr);
    dir.write("img/grid.png", EncodePng(30, 30, GridPixel));
    dir.write("img/strip.png", EncodePng(32, 16, [](int x, int) { return x < 16 ? kRed : kGreen; }));
    dir.write("img/magenta.png", EncodePng(20, 20, [](int, int) { return kMagenta; }));
    dir.write("img/black.png", EncodePng(20, 20, [](int, int) { return kBlack; }));
    ASSERT_NE(page.Create(nullptr, "images", WS_POPUP, 0), nullptr);
    page.ShowWindow(true, false);
    // Waiting for windowinit makes each test start on a page that is laid out and shown.
    ASSERT_TRUE(krvtest::PumpUntil([&] { return page.laidOut; }));
  }

  // The window as painted now, read back from its PNG capture.
  std::unique_ptr<Gdiplus::Bitmap> Capture(const char* name) {
    // The capture goes to the artifact folder and is read back from there. EXPECT is used instead
    // of ASSERT because gtest's ASSERT only works in functions that return void; a failed capture
    // still yields a Bitmap, whose status the first test checks.
    std::string path = TestArtifactDir() + name;
    EXPECT_TRUE(CaptureWindowToPng(page, path.c_str()));
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    return std::make_unique<Gdiplus::Bitmap>(bytes.data(), bytes.size());
  }

  // The alpha is forced to 0xFF, so only R, G and B decide a comparison.
  static uint32_t Pixel(Gdiplus::Bitmap& bitmap, int x, int y) {
    Gdiplus::Color c;
    bitmap.GetPixel(x, y, &c);
    return c.GetValue() | 0xFF000000u;
  }

  TempAppDir dir;
  PageWnd page;
};

// If the whole 30 px image were stretched over the 200x100 control, its 10 px corner would cover
// about 67x33 px and (25,25) would be red. Unscaled corners leave (25,25) 15 px in, past the
// corner and in the white centre.
TEST_F(SkinImageTest, NineGridKeepsTheCornersAndStretchesTheRest) {
  auto shot = Capture("dui_skin_images.png");
  ASSERT_EQ(shot->GetLastStatus(), Gdiplus::Ok);
  struct Probe {
    int x, y;
    uint32_t colour;
    const char* what;
  };
  const Probe probes[] = {
      {15, 15, kRed, "top-left corner"},        {205, 15, kGreen, "top-right corner"},
      {15, 105, kBlue, "bottom-left corner"},   {205, 105, kYellow, "bottom-right corner"},
      {25, 25, kWhite, "just inside the corner: corners are not scaled"},
      {110, 15, kGrey, "top edge"},             {15, 60, kGrey, "left edge"},
      {110, 60, kWhite, "centre"},              {5, 5, kWhite, "outside the control"},
  };
  // Each failure prints the name of its probe.
  for (const Probe& p : probes) EXPECT_EQ(Pixel(*shot, p.x, p.y), p.colour) << p.what;
}

TEST_F(SkinImageTest, SourceMaskFadeAndDestShapeWhatIsDrawn) {
  auto shot = Capture("dui_skin_images_parts.png");
  // (228,18) is the centre of the 220..236 x 10..26 button; source 0,0,16,16 is the red half of
  // the strip.
  EXPECT_EQ(Pixel(*shot, 228, 18), kRed) << "normal image: the strip's first cell";
  EXPECT_EQ(Pixel(*shot, 20, 130), kBlue) << "masked pixels let the background through";
  // Black faded to 128 over white gives each channel about 255*(1-128/255) = 127; the shifts 0, 8
  // and 16 pick B, G and R, and the margin of 8 allows for rounding in the blend.
  uint32_t faded = Pixel(*shot, 50, 130);
  for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((faded >> shift) & 0xFF), 127, 8) << "half-faded black on white";
  // dest 10,10,20,20 is relative to the control at (70,120), so black covers (80,130)-(90,140):
  // (75,125) shows the root, (85,135) the image.
  EXPECT_EQ(Pixel(*shot, 75, 125), kWhite) << "outside dest";
  EXPECT_EQ(Pixel(*shot, 85, 135), kBlack) << "inside dest";
  EXPECT_EQ(Pixel(*shot, 120, 130), kBlack) << "a bare file name";
  EXPECT_EQ(Pixel(*shot, 150, 130), kWhite) << "a missing image draws nothing";

  // Hovering the button switches it to the hot image, the strip's second cell.
  PostMessageA(page, WM_MOUSEMOVE, 0, MAKELPARAM(228, 18));
  // The cast relies on "strip" being a Button tag in kPage.
  CButtonUI* strip = static_cast<CButtonUI*>(page.GetPaintManager().FindControl("strip"));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return (strip->GetButtonState() & UISTATE_HOT) != 0; }));
  auto hot = Capture("dui_skin_images_hot.png");
  EXPECT_EQ(Pixel(*hot, 228, 18), kGreen);
}

TEST_F(SkinImageTest, ImagesAreDecodedOncePerManagerAndFailuresRemembered) {
  CPaintManagerUI& pm = page.GetPaintManager();
  // Equal pointers show that the cache key ignores case and slash direction; a masked request is
  // cached under a key of its own.
  Gdiplus::Bitmap* grid = pm.GetImage("img/grid.png");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(pm.GetImage("IMG\\Grid.png"), grid) << "the same file by another spelling";
  EXPECT_NE(pm.GetImage("img/grid.png", 0xFFFF00FF, true), grid) << "a masked copy is an image of its own";
  EXPECT_EQ(pm.GetImage("img/none.png"), nullptr);
  // none.png now exists, yet the earlier failure is returned, so a failed name is remembered
  // rather than tried again.
  dir.write("img/none.png", EncodePng(2, 2, [](int, int) { return kBlack; }));
  EXPECT_EQ(pm.GetImage("img/none.png"), nullptr) << "a failed file is not read again at every paint";
  // A name that climbs above the skin folder is refused even though page.xml exists there.
  EXPECT_EQ(pm.GetImage("../page.xml"), nullptr);
}

// The accepted forms are a bare file name and key='value' or key="value" pairs. The refused ones
// are: no file, a source with two numbers, fade 300 (while 200 passes), an unknown key, an
// unclosed quote, and blanks.
TEST(SkinImageDescriptionTest, ReadsTheFormsTheSkinsUseAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    const char* file;
  };
  const Case cases[] = {
      {"login/bg.png", true, "login/bg.png"},
      {"file='MainFrm\\title\\close1.png' source='0,0,18,18'", true, "MainFrm\\title\\close1.png"},
      {"file=\"a.png\" corner='4,4,4,4' mask='#FFFF00FF' fade='200' dest='0,2,16,18'", true, "a.png"},
      {"source='0,0,18,18'", false, ""},
      {"file='a.png' source='0,0'", false, ""},
      {"file='a.png' fade='300'", false, ""},
      {"file='a.png' shine='yes'", false, ""},
      {"file='a.png", false, ""},
      {"   ", false, ""},
  };
  for (const Case& c : cases) {
    TImageDescription image;
    std::string error;
    // error is printed only to explain a failure; it is not checked.
    EXPECT_EQ(dui::ParseImageDescription(c.text, &image, &error), c.ok) << c.text << " " << error;
    if (c.ok) {
      EXPECT_EQ(image.file, c.file) << c.text;
    }
  }
  TImageDescription full;
  std::string error;
  // Rectangles are read as left,top,right,bottom: source '1,2,3,4' gives right 3 and dest
  // '0,2,16,18' gives bottom 18.
  ASSERT_TRUE(dui::ParseImageDescription("file='a.png' source='1,2,3,4' corner='4,4,4,4' mask='#FFFF00FF' fade='200' dest='0,2,16,18'",
                                         &full, &error));
  EXPECT_TRUE(full.hasSource && full.hasDest && full.hasMask);
  EXPECT_EQ(full.source.right, 3);
  EXPECT_EQ(full.dest.bottom, 18);
  EXPECT_EQ(full.corner.left, 4);
  EXPECT_EQ(full.mask, 0xFFFF00FFu);
  EXPECT_EQ(full.fade, 200);
}

}  // namespace
