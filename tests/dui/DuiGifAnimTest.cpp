// Animated skin images: the frames of a GIF from the skin folder, played in turn by the window's
// timer; a still image shows its one frame; a missing file shows nothing.
#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "platform/dui/UIGifAnim.h"
#include "platform/gdi/GdiAnimation.h"
#include "platform/dui/UIResource.h"
#include "platform/win/UiThread.h"
#include "tests/dui/SkinTestWindow.h"
#include "tests/support/TempAppDir.h"

namespace {

// A 1x1 GIF with a red and a blue entry in its colour table; each frame is one pixel of one of them
// (LZW with the minimum code size 2: clear, the index, end). delays in hundredths of a second.
std::string Gif(const std::vector<std::pair<int, int>>& frames) {
  std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
  gif += std::string("\xFF\x00\x00\x00\x00\xFF", 6);
  if (frames.size() > 1) gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (const auto& [index, delay] : frames) {
    gif += std::string("\x21\xF9\x04\x00", 4);
    gif += static_cast<char>(delay);
    gif += std::string("\x00\x00\x00", 3);
    gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    gif += std::string("\x02\x02", 2);
    gif += static_cast<char>(index ? 0x4C : 0x44);
    gif += std::string("\x01\x00", 2);
  }
  gif += ';';
  return gif;
}

// Many frames on a large canvas: each decoded frame is the whole canvas, so the decoder stops at its
// cap on pixels in all rather than at its cap on frames.
TEST(GifDecodeTest, TotalPixelsAreCapped) {
  std::string gif = Gif(std::vector<std::pair<int, int>>(40, {0, 5}));
  gif[6] = gif[8] = static_cast<char>(0xD0);  // a 2000 x 2000 canvas: 4 M pixels a frame
  gif[7] = gif[9] = static_cast<char>(0x07);
  std::vector<AnimationFrame> frames;
  ASSERT_TRUE(DecodeAnimationFrames(gif.data(), gif.size(), &frames));
  EXPECT_EQ(frames.size(), kMaxAnimationPixels / (2000 * 2000));
  EXPECT_EQ(frames[0].image->GetWidth(), 2000u);
}

QRgb CentrePixel(HWND hwnd, const RECT& rc, const char* name) {
  std::string png = TestArtifactDir() + name;
  if (!CaptureWindowToPng(hwnd, png.c_str())) return 0;
  QImage image(QString::fromStdString(png));
  return image.pixel((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2) & 0xFFFFFF;
}

class GifAnimTest : public ::testing::Test {
 protected:
  GifAnimTest() {
    dir.write("anim.gif", Gif({{0, 5}, {1, 5}}));
    dir.write("still.gif", Gif({{1, 0}}));
    SetSkinResourcePath(dir.path());
  }
  ~GifAnimTest() override { SetSkinResourcePath(""); }
  TempAppDir dir;
};

TEST_F(GifAnimTest, PlaysTheFramesInTurnWhileShown) {
  SkinTestWindow window(R"(<Window size="60,60"><VerticalLayout>
      <GifAnim name="anim" height="20" bkimage="file='anim.gif'"/>
      <GifAnim name="still" height="20" bkimage="still.gif"/>
      <GifAnim name="missing" height="20" bkimage="none.gif"/>
    </VerticalLayout></Window>)",
                        60, 60);
  auto* anim = static_cast<CGifAnimUI*>(window.Find("anim")->GetInterface("GifAnim"));
  auto* still = static_cast<CGifAnimUI*>(window.Find("still")->GetInterface("GifAnim"));
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->GetFrameCount(), 2u);
  EXPECT_EQ(still->GetFrameCount(), 1u);
  EXPECT_EQ(static_cast<CGifAnimUI*>(window.Find("missing"))->GetFrameCount(), 0u);

  EXPECT_EQ(CentrePixel(window.hwnd(), still->GetPos(), "dui_gif_still.png"), 0x0000FFu);
  anim->StopGif();
  EXPECT_EQ(CentrePixel(window.hwnd(), anim->GetPos(), "dui_gif_first.png"), 0xFF0000u);
  anim->PlayGif();
  ASSERT_TRUE(window.WaitFor([&] { return anim->GetCurrentFrame() == 1; }));
  anim->PauseGif();
  EXPECT_EQ(CentrePixel(window.hwnd(), anim->GetPos(), "dui_gif_second.png"), 0x0000FFu);
  // Paused, it stays on its frame.
  PumpMessagesUntil([] { return false; }, 150);
  EXPECT_EQ(anim->GetCurrentFrame(), 1u);
}

// bkimage takes every form of skin image description the other controls take; the animation is the
// described file.
TEST_F(GifAnimTest, ReadsTheFileOfAnyImageDescription) {
  struct Case {
    const char* description;
    UINT frames;
  };
  const Case cases[] = {
      {"anim.gif", 2},
      {"  anim.gif ", 2},
      {"file='anim.gif'", 2},
      {"file=\"anim.gif\" dest='0,0,1,1'", 2},
      {"res='anim.gif'", 2},
      {"dest='0,0,1,1' file='still.gif'", 1},
      {"file='none.gif'", 0},
      {"file='anim.gif", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    CGifAnimUI anim;
    anim.SetBkImage(c.description);
    EXPECT_EQ(anim.GetFrameCount(), c.frames);
  }
}

TEST_F(GifAnimTest, AutoSizeTakesTheImageSizeAndAutoPlayOffStaysStill) {
  SkinTestWindow window(R"(<Window size="60,60"><VerticalLayout>
      <GifAnim name="anim" autoplay="false" autosize="true" bkimage="anim.gif"/>
    </VerticalLayout></Window>)",
                        60, 60);
  auto* anim = static_cast<CGifAnimUI*>(window.Find("anim"));
  EXPECT_EQ(anim->GetFixedWidth(), 1);
  EXPECT_EQ(anim->GetFixedHeight(), 1);
  EXPECT_FALSE(anim->IsPlaying());
  PumpMessagesUntil([] { return false; }, 150);
  EXPECT_EQ(anim->GetCurrentFrame(), 0u);
}

}  // namespace
