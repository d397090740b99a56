#pragma once
// CSkinDialog: a dialog that paints its client area through a memory bitmap of the client size, so
// that a subclass only draws (DrawClient) and the window never flickers. Esc and Enter never close it.
#include "platform/gdi/AfxDC.h"
#include "platform/mfc/Dialog.h"
#include "ui/SkinControl.h"

class CSkinDialog : public CDialog, public ISkinControl {
 public:
  CSkinDialog(UINT templateId, CWnd* parent = nullptr);
  ~CSkinDialog() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Draws the whole content into dc, width x height, already filled with the background colour.
  virtual void DrawClient(CDC* dc, int width, int height) {}

  static constexpr COLORREF kBackground = 0xF9F1EA;

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override { return TRUE; }  // the paint covers every pixel
  // Takes the window out of every list of the request layer, as every skin page does.
  void OnDestroy() override;

  ISkinControl m_skin;
  HDC m_hMemDC = nullptr;
  HBITMAP m_hMemBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;

 private:
  void EnsureBitmap(int width, int height);
  void FreeMemoryDC();
};
