/*
 * Implements the ownership changes of the GDI wrappers and the point-size font conversion. Attach,
 * Detach and DeleteObject keep at most one handle per wrapper, and each FromHandle hands the
 * handle to TempWrapper for the matching type.
 */
#include "platform/gdi/AfxGdi.h"

#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/gdi/AfxDC.h"
#include "platform/gdi/AfxTempMap.h"

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (!object) return FALSE;
  // Re-attaching the held handle keeps it; a different held one is deleted first. A null handle is
  // refused and the wrapper stays as it was.
  if (m_hObject && m_hObject != object) DeleteObject();
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detach empties the wrapper before the delete, so it never keeps a deleted handle.
  return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) { return TempWrapper<CGdiObject>(object); }
CPen* CPen::FromHandle(HPEN pen) { return TempWrapper<CPen>(pen); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return TempWrapper<CBrush>(brush); }
CFont* CFont::FromHandle(HFONT font) { return TempWrapper<CFont>(font); }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return TempWrapper<CBitmap>(bitmap); }
CRgn* CRgn::FromHandle(HRGN region) { return TempWrapper<CRgn>(region); }

BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc) {
  LOGFONTA log{};
  log.lfCharSet = DEFAULT_CHARSET;
  log.lfHeight = pointSize;
  // log is zeroed, so copying at most LF_FACESIZE - 1 bytes leaves the face name terminated.
  if (faceName) std::strncpy(log.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreatePointFontIndirect(&log, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* logFont, CDC* dc) {
  if (!logFont) return FALSE;
  LOGFONTA log = *logFont;
  const int dpi = ::GetDeviceCaps(dc ? dc->m_hDC : nullptr, LOGPIXELSY);
  // Tenths of a point to pixels, negative: the character height.
  const int pixels = (dpi * log.lfHeight + 360) / 720;
  // Whatever the sign of the input height, the result is negative.
  log.lfHeight = -(pixels < 0 ? -pixels : pixels);
  return CreateFontIndirect(&log);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
