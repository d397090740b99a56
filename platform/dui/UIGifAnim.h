#pragma once
// CGifAnimUI: an animated GIF of the skin (its bkimage), played in a loop while the control is shown;
// an image that is not animated shows its only frame. The frames are read from the skin when the
// image is set.
#include <vector>

#include "platform/dui/UIControl.h"
#include "platform/gdi/GdiAnimation.h"

class CGifAnimUI : public CControlUI {
 public:
  CGifAnimUI();
  ~CGifAnimUI() override;

  LPCTSTR GetClass() const override { return "GifAnimUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  // The skin file (a bare name or "file='name' ..."); loads its frames.
  void SetBkImage(LPCTSTR pStrImage);
  bool IsAutoPlay() const { return m_bAutoPlay; }
  void SetAutoPlay(bool bAuto);
  bool IsAutoSize() const { return m_bAutoSize; }
  void SetAutoSize(bool bAuto);

  void PlayGif();
  void PauseGif();
  // Pauses and goes back to the first frame.
  void StopGif();
  bool IsPlaying() const { return m_bPlaying; }
  UINT GetFrameCount() const { return static_cast<UINT>(m_frames.size()); }
  UINT GetCurrentFrame() const { return m_nFrame; }

  void SetVisible(bool bVisible = true) override;
  void SetInternVisible(bool bVisible = true) override;
  void PaintBkImage(HDC hDC) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 private:
  static void TimerProc(HWND hwnd, UINT message, UINT_PTR idEvent, DWORD time);
  void ArmTimer();
  void KillAnimationTimer();
  void NextFrame();
  UINT_PTR TimerId() const { return reinterpret_cast<UINT_PTR>(this); }

  std::vector<AnimationFrame> m_frames;
  UINT m_nFrame = 0;
  bool m_bAutoPlay = true;
  bool m_bAutoSize = false;
  bool m_bPlaying = false;
  HWND m_hTimerWnd = nullptr;  // the window whose timer drives the animation, NULL when none runs
};
