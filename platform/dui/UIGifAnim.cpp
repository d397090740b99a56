/*
 * Plays the frames of a skin animation in a loop. SetBkImage parses the image description, reads
 * its file through the skin and decodes the frames; PlayGif and ArmTimer then set a window timer
 * on the paint window whose id is the control's own address. TimerProc looks that address up in
 * the set of live animations, so a tick that arrives after the control is gone is dropped, and
 * NextFrame advances, invalidates and re-arms with the new frame's delay. Hiding the control kills
 * the timer, and PaintBkImage arms it again when a playing animation is next painted.
 */
#include "platform/dui/UIGifAnim.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIManager.h"
#include "platform/dui/UIRender.h"
#include "platform/dui/UIResource.h"
#include "platform/win/PlatformLog.h"
#include "platform/win/WinUser.h"

namespace {

// Frames without a delay of their own, and a floor so that a file asking for 0 ms does not spin.
constexpr UINT kDefaultDelayMs = 100;
// A frame with a delay of 0 plays for 100 ms; one asking for 10 ms is raised to 20 ms by the max
// in ArmTimer.
constexpr UINT kShortestDelayMs = 20;

// The animations alive on the UI thread; a timer tick for one that is gone is dropped.
std::set<CGifAnimUI*>& LiveAnimations() {
  // A function-local static is built on first use, so it already exists when the first animation
  // registers itself in its constructor.
  static std::set<CGifAnimUI*> live;
  return live;
}

}  // namespace

// Registered here so that TimerProc can tell a live control from a freed one by its address.
CGifAnimUI::CGifAnimUI() { LiveAnimations().insert(this); }

CGifAnimUI::~CGifAnimUI() {
  // Removed before the timer is killed, so a tick that is already queued finds the address gone
  // and is ignored.
  LiveAnimations().erase(this);
  KillAnimationTimer();
}

LPVOID CGifAnimUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "GifAnim") == 0) return this;
  return CControlUI::GetInterface(pstrName);
}

void CGifAnimUI::SetBkImage(LPCTSTR pStrImage) {
  // The frame count and the delays are about to change, so the running timer goes first; a null
  // image is taken as an empty one.
  KillAnimationTimer();
  m_sBkImage = pStrImage ? pStrImage : "";
  m_frames.clear();
  m_nFrame = 0;
  // The image is described as for any other control; only its file matters here.
  TImageDescription image;
  std::string error;
  // An empty description leaves no frames, and PaintBkImage then draws nothing.
  if (!m_sBkImage.IsEmpty()) {
    std::string bytes;
    if (!dui::ParseImageDescription(m_sBkImage.GetString(), &image, &error)) {
      PlatformLog(PLATFORM_LOG_WARN, "skin animation: %s\n", error.c_str());
    } else if (!LoadSkinFile(image.file, bytes) || !DecodeAnimationFrames(bytes.data(), bytes.size(), &m_frames)) {
      PlatformLog(PLATFORM_LOG_WARN, "skin animation %s cannot be read\n", image.file.c_str());
      // Cleared so that any failure leaves the control with no frames at all.
      m_frames.clear();
    }
  }
  // Auto size takes the first frame's size, e.g. a 32x32 image makes the control 32 wide and 32
  // high.
  if (m_bAutoSize && !m_frames.empty()) {
    SetFixedWidth(static_cast<int>(m_frames[0].image->GetWidth()));
    SetFixedHeight(static_cast<int>(m_frames[0].image->GetHeight()));
  }
  // No timer is started here: PaintBkImage arms it on the first paint while m_bPlaying is set.
  m_bPlaying = m_bAutoPlay;
  Invalidate();
}

void CGifAnimUI::SetAutoPlay(bool bAuto) {
  m_bAutoPlay = bAuto;
  if (bAuto) {
    // The change takes effect at once, not only for the next image.
    PlayGif();
  } else {
    PauseGif();
  }
}

void CGifAnimUI::SetAutoSize(bool bAuto) {
  m_bAutoSize = bAuto;
  if (bAuto && !m_frames.empty()) {
    SetFixedWidth(static_cast<int>(m_frames[0].image->GetWidth()));
    SetFixedHeight(static_cast<int>(m_frames[0].image->GetHeight()));
  }
}

void CGifAnimUI::PlayGif() {
  m_bPlaying = true;
  // ArmTimer may do nothing (one frame, hidden, no window yet); m_bPlaying stays set so that the
  // next paint arms the timer.
  ArmTimer();
}

void CGifAnimUI::PauseGif() {
  m_bPlaying = false;
  KillAnimationTimer();
}

void CGifAnimUI::StopGif() {
  PauseGif();
  // The invalidate is needed because pausing alone does not redraw, and the first frame must now
  // be shown.
  m_nFrame = 0;
  Invalidate();
}

void CGifAnimUI::SetVisible(bool bVisible) {
  CControlUI::SetVisible(bVisible);
  // A hidden animation costs nothing; the next paint after it shows again restarts the timer.
  if (!IsVisible()) KillAnimationTimer();
}

void CGifAnimUI::SetInternVisible(bool bVisible) {
  CControlUI::SetInternVisible(bVisible);
  // Also called when a parent is hidden or shown, so an animation inside a hidden container stops
  // its timer too.
  if (!IsVisible()) KillAnimationTimer();
}

void CGifAnimUI::ArmTimer() {
  // A single-frame image never gets a timer: there is nothing to advance to.
  if (!m_bPlaying || m_frames.size() < 2 || !IsVisible()) return;
  HWND hwnd = m_pManager ? m_pManager->GetPaintWindow() : nullptr;
  if (!hwnd) return;
  // When the control now paints into another window, the timer on the old one is killed so that
  // only one drives it.
  if (m_hTimerWnd && m_hTimerWnd != hwnd) KillAnimationTimer();
  UINT delay = m_frames[m_nFrame].delayMs ? m_frames[m_nFrame].delayMs : kDefaultDelayMs;
  // m_hTimerWnd is set only when SetTimer succeeds, so a failed attempt is retried by the next
  // paint. Calling SetTimer again with the same window and id replaces the running timer, which is
  // how each frame gets its own delay.
  if (::SetTimer(hwnd, TimerId(), std::max(delay, kShortestDelayMs), &CGifAnimUI::TimerProc)) m_hTimerWnd = hwnd;
}

void CGifAnimUI::KillAnimationTimer() {
  if (!m_hTimerWnd) return;
  ::KillTimer(m_hTimerWnd, TimerId());
  m_hTimerWnd = nullptr;
}

void CGifAnimUI::TimerProc(HWND, UINT, UINT_PTR idEvent, DWORD) {
  // The timer id is the control's address (TimerId), so it is turned back into a pointer and
  // checked against the live set before use.
  auto* self = reinterpret_cast<CGifAnimUI*>(idEvent);
  if (LiveAnimations().count(self)) self->NextFrame();
}

void CGifAnimUI::NextFrame() {
  if (m_frames.size() < 2) return;
  // Wraps round: with 3 frames, frame 2 is followed by frame 0.
  m_nFrame = (m_nFrame + 1) % static_cast<UINT>(m_frames.size());
  Invalidate();
  ArmTimer();  // the next frame may stay for another time
}

void CGifAnimUI::PaintBkImage(HDC hDC) {
  if (m_frames.empty()) return;
  // Restarts the timer after a hide, or after PlayGif found no window yet.
  if (m_bPlaying && !m_hTimerWnd) ArmTimer();
  // The min keeps the index inside the frames, e.g. 4 frames and m_nFrame 6 draws frame 3.
  Gdiplus::Image* frame = m_frames[std::min<size_t>(m_nFrame, m_frames.size() - 1)].image.get();
  Gdiplus::Graphics graphics(hDC);
  // The frame is stretched to the control's size, not drawn at its own size.
  graphics.DrawImage(frame, static_cast<INT>(m_rcItem.left), static_cast<INT>(m_rcItem.top), GetWidth(), GetHeight());
}

bool CGifAnimUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CGifAnimUI;
  static const AttributeTable<C> table = {
      {"bkimage", &dui::TextSetter<C, &C::SetBkImage>},
      {"autoplay", &dui::BoolSetter<C, &C::SetAutoPlay>},
      {"autosize", &dui::BoolSetter<C, &C::SetAutoSize>},
  };
  int applied = table.Apply(*this, pstrName, pstrValue);
  // For a name the table knows, 1 means the value was applied and 0 that it was refused; a
  // negative result passes the name on to the base control.
  if (applied >= 0) return applied == 1;
  return CControlUI::SetAttribute(pstrName, pstrValue);
}
