#pragma once
// The frames of an animated image (GIF) held in memory, decoded by the backend into GDI+ images with
// the time each is shown. A still image gives one frame.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/gdi/GdiPlus.h"

struct AnimationFrame {
  std::unique_ptr<Gdiplus::Image> image;
  UINT delayMs = 0;  // how long the frame stays; 0 when the file gives none
};

// Every frame in file order, at most maxFrames of them and no more than kMaxAnimationPixels pixels in
// all (each frame is as large as the image's canvas, so a large canvas with many frames would
// otherwise take gigabytes); false (and no frames) when the bytes are not an image that can be read.
constexpr size_t kMaxAnimationPixels = size_t{16} << 20;
bool DecodeAnimationFrames(const void* data, size_t size, std::vector<AnimationFrame>* frames, size_t maxFrames = 1000);
