// Text on a DC: fonts (LOGFONT to QFont with the Windows face names mapped to the installed CJK
// font), TextOut, ExtTextOut, DrawText, extents, metrics and font family enumeration.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtGdiObjects.h"
#include "platform/win/Encoding.h"

using namespace krv::gdi;

namespace {

const char kCjkFamily[] = "WenQuanYi Micro Hei";

// Faces of Windows that are not installed here and are drawn with the CJK font (UTF-8 names).
const char* const kSubstitutedFaces[] = {
    "微软雅黑", "Microsoft YaHei", "Microsoft YaHei UI", "宋体", "新宋体", "SimSun", "NSimSun",
    "黑体",     "SimHei",          "楷体",               "仿宋", "MS Shell Dlg", "MS Shell Dlg 2",
    "System",   "Tahoma",          "Arial",              "Segoe UI", "Verdana",
};

QString MapFace(const QString& face) {
  if (face.isEmpty()) return QString::fromLatin1(kCjkFamily);
  for (const char* known : kSubstitutedFaces) {
    if (face.compare(QString::fromUtf8(known), Qt::CaseInsensitive) == 0) return QString::fromLatin1(kCjkFamily);
  }
  return face;
}

// Em size for a positive lfHeight: that height is the cell (ascent + descent) of the font.
int PixelSizeForCell(QFont font, int cellHeight) {
  font.setPixelSize(100);
  const QFontMetricsF reference(font);
  const qreal cell = reference.ascent() + reference.descent();
  if (cell <= 0) return cellHeight;
  return std::max(1, static_cast<int>(std::lround(cellHeight * 100.0 / cell)));
}

QFont BuildFont(const LOGFONTA& log) {
  const QString face = MapFace(GbkToQString(log.lfFaceName, static_cast<int>(strnlen(log.lfFaceName, LF_FACESIZE))));
  QFont font;
  font.setFamilies({face, QString::fromLatin1(kCjkFamily)});
  font.setKerning(false);
  const LONG weight = log.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(log.lfWeight, 1000);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(log.lfItalic != 0);
  font.setUnderline(log.lfUnderline != 0);
  font.setStrikeOut(log.lfStrikeOut != 0);
  if (log.lfQuality == NONANTIALIASED_QUALITY) font.setStyleStrategy(QFont::NoAntialias);
  if (log.lfHeight < 0) font.setPixelSize(static_cast<int>(-log.lfHeight));
  else if (log.lfHeight > 0) font.setPixelSize(PixelSizeForCell(font, static_cast<int>(log.lfHeight)));
  else font.setPixelSize(12);
  return font;
}

HFONT__* FontObject(HFONT font) {
  HFONT__* f = ToFont(font);
  return f ? f : ToFont(GetStockObject(SYSTEM_FONT));
}

TEXTMETRICA BuildMetrics(const LOGFONTA& log, const QFont& font) {
  const QFontMetrics fm(font);
  TEXTMETRICA tm{};
  tm.tmAscent = fm.ascent();
  tm.tmDescent = fm.descent();
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - font.pixelSize());
  tm.tmExternalLeading = std::max(0, fm.leading());
  tm.tmAveCharWidth = fm.averageCharWidth();
  tm.tmMaxCharWidth = fm.maxWidth();
  tm.tmWeight = log.lfWeight <= 0 ? FW_NORMAL : log.lfWeight;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = '?';
  tm.tmBreakChar = ' ';
  tm.tmItalic = log.lfItalic;
  tm.tmUnderlined = log.lfUnderline;
  tm.tmStruckOut = log.lfStrikeOut;
  // As in Windows, the "fixed pitch" bit is set for variable-pitch fonts.
  tm.tmPitchAndFamily = static_cast<BYTE>(TMPF_VECTOR | TMPF_TRUETYPE | (QFontInfo(font).fixedPitch() ? 0 : TMPF_FIXED_PITCH) |
                                          (log.lfPitchAndFamily & 0xF0));
  tm.tmCharSet = log.lfCharSet;
  return tm;
}

const TEXTMETRICA& Metrics(HFONT font) {
  HFONT__* f = FontObject(font);
  if (!f->metrics) f->metrics = BuildMetrics(f->log, QtFont(f));
  return *f->metrics;
}

// Plenty for the labels of every page; a font that has drawn more texts than this (prices that keep
// changing) starts over rather than growing without end.
constexpr size_t kMaxFontTexts = 4096;

// The text in the font, converted and measured once. The reference is good until the next call.
const KrvFontText& FontText(HFONT font, const char* text, int count) {
  HFONT__* f = FontObject(font);
  const std::string_view key(count > 0 ? text : "", static_cast<size_t>(std::max(0, count)));
  const auto found = f->texts.find(key);
  if (found != f->texts.end()) return found->second;
  if (f->texts.size() >= kMaxFontTexts) f->texts.clear();
  KrvFontText entry;
  entry.text = GbkToQString(text, count);
  entry.width = entry.text.isEmpty() ? 0 : QFontMetrics(QtFont(f)).horizontalAdvance(entry.text);
  return f->texts.emplace(std::string(key), std::move(entry)).first->second;
}

int TextLength(LPCSTR text, int count) {
  if (!text) return 0;
  return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

// What one call can show. A line of 4 KiB is wider than any screen (2,048 CJK characters, 4,096
// Latin ones at more than a pixel each); 8 KiB of lines (4,096 CJK characters) fill ten screens of
// the company profile's scrolled box. Texts come from the server and the web too, and Qt lays out the
// whole of whatever it is given on every paint: a text of megabytes held the UI thread for minutes
// and cost gigabytes to draw. What lies beyond the bound is neither measured nor drawn.
constexpr int kMaxShownLineBytes = 4 * 1024;
constexpr int kMaxShownTextBytes = 8 * 1024;

// The length of text cut to at most `limit` bytes, never inside a GBK character.
int ShownLength(LPCSTR text, int length, int limit) {
  if (length <= limit) return length;
  int end = 0;
  while (end < limit) {
    const int step = static_cast<unsigned char>(text[end]) >= 0x81 && end + 1 < length ? 2 : 1;
    if (end + step > limit) break;
    end += step;
  }
  return end;
}

// The DC's pen stands in for the text colour while text is drawn, and Qt must not paint a
// background of its own: GDI's opaque background is filled here, over the text's cell.
class TextPen {
 public:
  explicit TextPen(HDC__* dc) : m_painter(dc->painter), m_pen(dc->painter->pen()) {
    EnsureFontOnPainter(dc);
    m_painter->setPen(ToQColor(dc->state.textColor));
    m_mode = m_painter->backgroundMode();
    m_painter->setBackgroundMode(Qt::TransparentMode);
  }
  ~TextPen() {
    m_painter->setPen(m_pen);
    m_painter->setBackgroundMode(m_mode);
  }

 private:
  QPainter* m_painter;
  QPen m_pen;
  Qt::BGMode m_mode;
};

void DrawLine(HDC__* dc, const QString& text, int left, int top, int width, const TEXTMETRICA& tm) {
  if (dc->state.bkMode == OPAQUE) dc->painter->fillRect(QRect(left, top, width, tm.tmHeight), ToQColor(dc->state.bkColor));
  dc->painter->drawText(QPointF(left, top + tm.tmAscent), text);
}

}  // namespace

namespace krv::gdi {

QString GbkToQString(const char* text, int count) {
  if (!text || count <= 0) return QString();
  bool ascii = true;
  for (int i = 0; i < count && ascii; ++i) ascii = static_cast<unsigned char>(text[i]) < 0x80;
  if (ascii) return QString::fromLatin1(text, count);
  const std::string utf8 = GbkToUtf8(std::string_view(text, static_cast<size_t>(count)));
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string QStringToGbk(const QString& text) { return Utf8ToGbk(text.toStdString()); }

const QFont& QtFont(HFONT font) {
  HFONT__* f = FontObject(font);
  if (!f->font) {
    KrvEnsureQtApplication();
    f->font = BuildFont(f->log);
  }
  return *f->font;
}

void EnsureFontOnPainter(HDC__* dc) {
  if (dc->appliedFont == dc->state.font && dc->appliedFont) return;
  dc->painter->setFont(QtFont(dc->state.font));
  dc->appliedFont = dc->state.font;
}

}  // namespace krv::gdi

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics) {
  HDC__* dc = ToDc(hdc);
  if (!dc || !metrics) return FALSE;
  *metrics = Metrics(dc->state.font);
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  HDC__* dc = ToDc(hdc);
  if (!dc || !size || (count > 0 && !text)) return FALSE;
  const int length = TextLength(text, count);
  size->cx = FontText(dc->state.font, text, ShownLength(text, length, kMaxShownLineBytes)).width;
  size->cy = Metrics(dc->state.font).tmHeight;
  return TRUE;
}

namespace {

// Places a single line of the given width by the DC's text alignment and draws it.
void DrawAlignedText(HDC__* dc, int x, int y, const QString& text, int width) {
  const TEXTMETRICA& tm = Metrics(dc->state.font);
  const UINT align = dc->state.textAlign;
  const bool updateCp = align & TA_UPDATECP;
  if (updateCp) {
    x = dc->state.position.x();
    y = dc->state.position.y();
  }
  int left = x;
  if ((align & TA_CENTER) == TA_CENTER) left = x - width / 2;
  else if (align & TA_RIGHT) left = x - width;
  int top = y;
  if ((align & TA_BASELINE) == TA_BASELINE) top = y - tm.tmAscent;
  else if (align & TA_BOTTOM) top = y - tm.tmHeight;
  DrawLine(dc, text, left, top, width, tm);
  if (updateCp) dc->state.position.setX((align & TA_CENTER) == TA_CENTER ? x : (align & TA_RIGHT) ? left : left + width);
}

}  // namespace

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
  HDC__* dc = ToDc(hdc);
  if (!dc || (count > 0 && !text)) return FALSE;
  if (!dc->painter) return TRUE;
  const int length = TextLength(text, count);
  const KrvFontText& line = FontText(dc->state.font, text, ShownLength(text, length, kMaxShownLineBytes));
  TextPen pen(dc);
  DrawAlignedText(dc, x, y, line.text, line.width);
  return TRUE;
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  HDC__* dc = ToDc(hdc);
  if (!dc || (count > 0 && !text)) return FALSE;
  if (!dc->painter) return TRUE;
  QPainter* p = dc->painter;
  if ((options & ETO_OPAQUE) && rect) {
    p->fillRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top), ToQColor(dc->state.bkColor));
  }
  if (count == 0 || !text) return TRUE;
  const int length = static_cast<int>(std::min<UINT>(count, INT32_MAX));
  const KrvFontText& line = FontText(dc->state.font, text, ShownLength(text, length, kMaxShownLineBytes));
  const bool clip = (options & ETO_CLIPPED) && rect;
  if (clip) {
    p->save();
    p->setClipRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top), Qt::IntersectClip);
  }
  {
    TextPen pen(dc);
    DrawAlignedText(dc, x, y, line.text, line.width);
  }
  if (clip) {
    p->restore();
    dc->appliedFont = nullptr;
  }
  return TRUE;
}

// DrawText.

namespace {

// Removes the '&' mnemonic markers ("&&" stands for one '&').
QString StripPrefix(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    else if (text[i] == u'&') continue;
    out.append(text[i]);
  }
  return out;
}

QStringList SplitLines(const QString& text, bool singleLine) {
  if (singleLine) {
    QString line = text;
    line.remove(u'\r');
    line.remove(u'\n');
    return {line};
  }
  QString normal = text;
  normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  normal.replace(u'\r', u'\n');
  return normal.split(u'\n');
}

// Breaks one paragraph into lines no wider than width, at word boundaries and between CJK characters.
// Only the blanks at a break go: the paragraph's own leading blanks are its indent (the company
// profile starts every paragraph with eight spaces) and stay, as do blanks at its very end.
QStringList WrapParagraph(const QString& paragraph, const QFont& font, int width) {
  if (paragraph.isEmpty() || width <= 0) return {paragraph};
  QTextLayout layout(paragraph, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  QList<QPair<int, int>> spans;  // start and end of each line in paragraph
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    spans.append({line.textStart(), line.textStart() + line.textLength()});
  }
  layout.endLayout();
  QStringList lines;
  for (qsizetype i = 0; i < spans.size(); ++i) {
    int start = spans[i].first;
    int end = spans[i].second;
    if (i > 0) {
      while (start < end && paragraph[start].isSpace()) ++start;
    }
    if (i + 1 < spans.size()) {
      while (end > start && paragraph[end - 1].isSpace()) --end;
    }
    lines << paragraph.mid(start, end - start);
  }
  return lines;
}

QString Elide(const QString& line, const QFontMetrics& fm, UINT format, int width) {
  if (format & DT_END_ELLIPSIS) return fm.elidedText(line, Qt::ElideRight, width);
  if (format & DT_PATH_ELLIPSIS) return fm.elidedText(line, Qt::ElideMiddle, width);
  if (format & DT_WORD_ELLIPSIS) return fm.elidedText(line, Qt::ElideRight, width);
  return line;
}

struct TextBlock {
  QStringList lines;
  QList<int> widths;
  int lineHeight = 0;
  int width = 0;
  int height = 0;
};

TextBlock LayoutText(const QString& text, const QFont& font, const TEXTMETRICA& tm, const RECT& rc, UINT format) {
  TextBlock block;
  const QFontMetrics fm(font);
  const bool single = format & DT_SINGLELINE;
  const int boxWidth = rc.right - rc.left;
  for (const QString& paragraph : SplitLines(text, single)) {
    const QStringList parts = (!single && (format & DT_WORDBREAK)) ? WrapParagraph(paragraph, font, boxWidth) : QStringList{paragraph};
    for (const QString& part : parts) {
      const QString line = (format & DT_CALCRECT) ? part : Elide(part, fm, format, boxWidth);
      const int w = fm.horizontalAdvance(line);
      block.lines << line;
      block.widths << w;
      block.width = std::max(block.width, w);
    }
  }
  block.lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  block.height = block.lineHeight * static_cast<int>(block.lines.size());
  return block;
}

int FirstLineTop(const RECT& rc, UINT format, int height) {
  if (!(format & DT_SINGLELINE)) return rc.top;
  if (format & DT_VCENTER) return rc.top + (rc.bottom - rc.top - height) / 2;
  if (format & DT_BOTTOM) return rc.bottom - height;
  return rc.top;
}

int LineLeft(const RECT& rc, UINT format, int width) {
  if (format & DT_CENTER) return rc.left + (rc.right - rc.left - width) / 2;
  if (format & DT_RIGHT) return rc.right - width;
  return rc.left;
}

}  // namespace

namespace {

// A single line without mnemonic markers, line breaks or ellipsis: the labels a chart or a list
// draws many times a frame. Its string and width come from the font's cache; GBK's trailing bytes
// never take the values of '&', CR or LF.
bool IsPlainSingleLine(const char* text, int count, UINT format) {
  if (!(format & DT_SINGLELINE) || (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))) return false;
  const bool prefix = !(format & DT_NOPREFIX);
  for (int i = 0; i < count; ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n' || (prefix && c == '&')) return false;
  }
  return true;
}

// Draws laid-out lines in the rectangle; DrawText's result.
int DrawBlock(HDC__* dc, const RECT& rect, UINT format, const TEXTMETRICA& tm, const QString* lines,
              const int* widths, int count, int lineHeight, int width) {
  const int height = lineHeight * count;
  QPainter* p = dc->painter;
  const int top = FirstLineTop(rect, format, height);
  const QRect box(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  const bool overflows = width > box.width() || top < box.top() || top + height > box.top() + box.height();
  const bool clip = !(format & DT_NOCLIP) && overflows;
  if (clip) {
    p->save();
    p->setClipRect(box, Qt::IntersectClip);
  }
  {
    TextPen pen(dc);
    // Only the lines inside the clip are drawn: a scrolled box passes all of its text.
    const bool clipped = p->hasClipping();
    const QRectF visible = clipped ? p->clipBoundingRect() : QRectF();
    for (int i = 0; i < count; ++i) {
      const int y = top + i * lineHeight;
      if (clipped && (y + lineHeight <= visible.top() || y >= visible.bottom())) continue;
      DrawLine(dc, lines[i], LineLeft(rect, format, widths[i]), y, widths[i], tm);
    }
  }
  if (clip) {
    p->restore();
    dc->appliedFont = nullptr;
  }
  return (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? top - rect.top + height : height;
}

}  // namespace

int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
  HDC__* dc = ToDc(hdc);
  if (!dc || !rect || (count != 0 && !text)) return 0;
  const bool oneLine = (format & DT_SINGLELINE) != 0;
  const int length = ShownLength(text, TextLength(text, count), oneLine ? kMaxShownLineBytes : kMaxShownTextBytes);
  const TEXTMETRICA& tm = Metrics(dc->state.font);
  if (IsPlainSingleLine(text, length, format)) {
    const KrvFontText& line = FontText(dc->state.font, text, length);
    const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    if (format & DT_CALCRECT) {
      rect->right = rect->left + line.width;
      rect->bottom = rect->top + lineHeight;
      return lineHeight;
    }
    if (!dc->painter) return lineHeight;
    return DrawBlock(dc, *rect, format, tm, &line.text, &line.width, 1, lineHeight, line.width);
  }
  QString s = GbkToQString(text, length);
  if (!(format & DT_NOPREFIX)) s = StripPrefix(s);
  const QFont& font = QtFont(dc->state.font);
  const TextBlock block = LayoutText(s, font, tm, *rect, format);
  if (format & DT_CALCRECT) {
    // A single line keeps its own width; wrapped text keeps the box's width unless a word is wider.
    const bool wrapped = !(format & DT_SINGLELINE) && (format & DT_WORDBREAK);
    rect->right = rect->left + (wrapped ? std::max<int>(rect->right - rect->left, block.width) : block.width);
    rect->bottom = rect->top + block.height;
    return block.height;
  }
  if (!dc->painter) return block.height;
  return DrawBlock(dc, *rect, format, tm, block.lines.constData(), block.widths.constData(),
                   static_cast<int>(block.lines.size()), block.lineHeight, block.width);
}

// Font families: the installed ones, then the Windows faces drawn with the CJK font, each CJK face
// followed by its vertical-writing entry ("@" and the name), as Windows lists them.

namespace {

const char* const kEnumeratedFaces[] = {"微软雅黑", "宋体", "新宋体", "黑体", "MS Shell Dlg"};

bool IsCjkFace(const QString& face) {
  for (QChar c : face) {
    if (c.unicode() >= 0x2E80) return true;
  }
  return false;
}

QStringList FamilyNames() {
  KrvEnsureQtApplication();
  QStringList names = QFontDatabase::families();
  const bool cjkInstalled = names.contains(QString::fromLatin1(kCjkFamily));
  if (cjkInstalled) {
    for (const char* face : kEnumeratedFaces) names << QString::fromUtf8(face);
  }
  QStringList withVertical;
  for (const QString& name : names) {
    withVertical << name;
    if (IsCjkFace(name)) withVertical << QLatin1Char('@') + name;
  }
  return withVertical;
}

}  // namespace

int EnumFontFamiliesA(HDC hdc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam) {
  if (!proc) return 0;
  const QString wanted = family ? GbkToQString(family, static_cast<int>(std::strlen(family))) : QString();
  int result = 1;
  for (const QString& name : FamilyNames()) {
    if (!wanted.isEmpty() && name.compare(wanted, Qt::CaseInsensitive) != 0) continue;
    const std::string gbk = QStringToGbk(name);
    ENUMLOGFONTA elf{};
    std::strncpy(elf.elfLogFont.lfFaceName, gbk.c_str(), LF_FACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(elf.elfFullName), gbk.c_str(), LF_FULLFACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(elf.elfStyle), "Regular", LF_FACESIZE - 1);
    elf.elfLogFont.lfHeight = -12;
    elf.elfLogFont.lfWeight = FW_NORMAL;
    elf.elfLogFont.lfCharSet = IsCjkFace(name) ? GB2312_CHARSET : ANSI_CHARSET;
    const TEXTMETRICA tm{};
    result = proc(&elf.elfLogFont, &tm, TRUETYPE_FONTTYPE, lParam);
    if (result == 0) break;
  }
  return result;
}
