// Chinese text through the GDI layer: fonts from LOGFONT heights, metrics, extents, placement by
// the DrawText flags and opaque backgrounds. Literals here are GBK, as in the program.
#include <cstring>
#include <string>
#include <vector>

#include "tests/gdi/GdiTestSupport.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlue = RGB(0, 0, 255);

// The bounding box of the pixels that differ from the background.
CRect InkBox(MemoryCanvas& canvas, int width, int height, COLORREF background) {
  CRect box(width, height, 0, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (canvas.At(x, y) == background) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  }
  return box;
}

LOGFONTA Face(const char* face, LONG height) {
  LOGFONTA log{};
  log.lfHeight = height;
  log.lfWeight = FW_NORMAL;
  std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
  return log;
}

TEST(GdiText, MetricsFollowTheLogFontHeight) {
  MemoryCanvas canvas(10, 10);
  struct Case {
    const char* face;
    LONG height;
  } cases[] = {{"微软雅黑", -12}, {"微软雅黑", -16}, {"宋体", -24}, {"MS Shell Dlg", -13}};
  for (const Case& c : cases) {
    CFont font;
    const LOGFONTA log = Face(c.face, c.height);
    ASSERT_TRUE(font.CreateFontIndirect(&log));
    canvas.dc.SelectObject(&font);
    TEXTMETRICA tm{};
    ASSERT_TRUE(canvas.dc.GetTextMetrics(&tm));
    // A negative height is the character height: the cell less its internal leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height) << c.height;
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    const CSize chinese = canvas.dc.GetTextExtent(CString("上海证券"));
    EXPECT_EQ(chinese.cy, tm.tmHeight);
    // Chinese characters are square: four of them are about four character heights wide.
    EXPECT_NEAR(chinese.cx, 4 * -c.height, 4 * -c.height / 5) << c.height;
    const CSize digits = canvas.dc.GetTextExtent(CString("1234"));
    EXPECT_LT(digits.cx, chinese.cx);
    EXPECT_EQ(canvas.dc.GetTextExtent(CString("")).cx, 0);
    canvas.dc.SelectStockObject(SYSTEM_FONT);
  }
}

TEST(GdiText, PositiveHeightIsTheCellHeight) {
  MemoryCanvas canvas(10, 10);
  for (int height : {13, 17, 19}) {
    CFont font;
    ASSERT_TRUE(font.CreateFont(height, 0, 0, 0, 300, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "微软雅黑"));
    canvas.dc.SelectObject(&font);
    TEXTMETRICA tm{};
    canvas.dc.GetTextMetrics(&tm);
    EXPECT_NEAR(tm.tmHeight, height, 1) << height;
    canvas.dc.SelectStockObject(SYSTEM_FONT);
  }
}

TEST(GdiText, TextOutDrawsChineseInTheTextColourFromItsTopLeft) {
  MemoryCanvas canvas(120, 40);
  CFont font;
  const LOGFONTA log = Face("微软雅黑", -16);
  font.CreateFontIndirect(&log);
  canvas.dc.SelectObject(&font);
  canvas.dc.SetBkMode(TRANSPARENT);
  canvas.dc.SetTextColor(kWhite);
  canvas.dc.TextOut(10, 8, CString("成交分布"));
  const CSize extent = canvas.dc.GetTextExtent(CString("成交分布"));
  canvas.dc.SelectStockObject(SYSTEM_FONT);
  const CRect ink = InkBox(canvas, 120, 40, kBlack);
  ASSERT_FALSE(ink.IsRectEmpty()) << "no text was drawn";
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 8);
  EXPECT_LE(ink.right, 10 + extent.cx + 1);
  EXPECT_LE(ink.bottom, 8 + extent.cy);
  EXPECT_GT(ink.Width(), extent.cx * 3 / 4);
  // Some pixels carry the full text colour, not only anti-aliased edges.
  int full = 0;
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x) full += canvas.At(x, y) == kWhite;
  EXPECT_GT(full, 10);
}

TEST(GdiText, DrawTextPlacesTheLineByItsFlags) {
  const CRect box(10, 10, 190, 50);
  struct Case {
    UINT format;
    const char* name;
  } cases[] = {
      {DT_LEFT | DT_TOP | DT_SINGLELINE, "left top"},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, "centre"},
      {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, "right bottom"},
  };
  for (const Case& c : cases) {
    MemoryCanvas canvas(200, 60);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetTextColor(kWhite);
    CRect rc = box;
    const int height = canvas.dc.DrawText(CString("开盘 12.34"), &rc, c.format);
    const CSize extent = canvas.dc.GetTextExtent(CString("开盘 12.34"));
    const CRect ink = InkBox(canvas, 200, 60, kBlack);
    ASSERT_FALSE(ink.IsRectEmpty()) << c.name;
    EXPECT_GT(height, 0);
    const int middleX = (ink.left + ink.right) / 2;
    const int middleY = (ink.top + ink.bottom) / 2;
    if (c.format & DT_CENTER) {
      EXPECT_NEAR(middleX, box.CenterPoint().x, 3) << c.name;
      EXPECT_NEAR(middleY, box.CenterPoint().y, 4) << c.name;
    } else if (c.format & DT_RIGHT) {
      EXPECT_NEAR(ink.right, box.right, 3) << c.name;
      EXPECT_GE(ink.top, box.bottom - extent.cy) << c.name;
    } else {
      EXPECT_NEAR(ink.left, box.left, 3) << c.name;
      EXPECT_LE(ink.bottom, box.top + extent.cy) << c.name;
    }
  }
}

TEST(GdiText, DrawTextCalcRectMeasuresWithoutDrawing) {
  MemoryCanvas canvas(200, 100);
  CRect single(0, 0, 500, 0);
  canvas.dc.SetTextColor(kWhite);
  canvas.dc.DrawText(CString("涨跌幅"), &single, DT_SINGLELINE | DT_CALCRECT);
  const CSize extent = canvas.dc.GetTextExtent(CString("涨跌幅"));
  EXPECT_EQ(single.Width(), extent.cx);
  EXPECT_EQ(single.Height(), extent.cy);
  EXPECT_TRUE(InkBox(canvas, 200, 100, kBlack).IsRectEmpty());

  // Word-wrapped Chinese breaks between characters and grows downwards.
  CRect wrapped(0, 0, extent.cx, 0);
  canvas.dc.DrawText(CString("涨跌幅涨跌幅涨跌幅"), &wrapped, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(wrapped.Height(), 3 * extent.cy);
  CRect lines(0, 0, 500, 0);
  canvas.dc.DrawText(CString("第一行\r\n第二行"), &lines, DT_CALCRECT);
  EXPECT_EQ(lines.Height(), 2 * extent.cy);
}

// Word wrapping drops the blanks where it breaks a line and nothing else: a paragraph's indent stays
// on its first line, the lines it wraps onto start at the left edge, and a right-aligned line ends at
// the right edge though blanks followed it in the text.
TEST(GdiText, WrappingKeepsAParagraphsIndentAndDropsTheBlanksAtEachBreak) {
  constexpr int kWidth = 240, kHeight = 120;
  const CString indent("        ");
  const CString chars("一二三四五六七八九十");
  struct Case {
    const char* what;
    CString text;
    std::vector<bool> indented;  // by line: starts at the indent's width, else at the left edge
  } cases[] = {
      {"indented paragraph", indent + chars, {true, false}},
      {"indent of a second paragraph", CString("一二三\r\n") + indent + chars, {false, true, false}},
      {"break inside a run of blanks", CString("一二三四五六七八九") + indent + chars, {false, false}},
  };
  CFont font;
  const LOGFONTA log = Face("宋体", -12);
  ASSERT_TRUE(font.CreateFontIndirect(&log));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryCanvas canvas(kWidth, kHeight);
    canvas.dc.SelectObject(&font);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetTextColor(kWhite);
    TEXTMETRICA tm{};
    canvas.dc.GetTextMetrics(&tm);
    const int indentWidth = canvas.dc.GetTextExtent(indent).cx;
    // Ten characters a line: the indent and ten characters take two lines, and the blanks after nine
    // characters in the third case fall at the break.
    CRect box(0, 0, canvas.dc.GetTextExtent(chars).cx + 2, kHeight);
    const int height = canvas.dc.DrawText(c.text, &box, DT_WORDBREAK);
    EXPECT_EQ(height, tm.tmHeight * static_cast<int>(c.indented.size()));
    for (size_t line = 0; line < c.indented.size(); ++line) {
      const int top = tm.tmHeight * static_cast<int>(line);
      CRect ink(kWidth, kHeight, 0, 0);
      for (int y = top; y < top + tm.tmHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          if (canvas.At(x, y) == kBlack) continue;
          ink.left = std::min<LONG>(ink.left, x);
          ink.right = std::max<LONG>(ink.right, x + 1);
        }
      }
      ASSERT_LT(ink.left, ink.right) << "line " << line << " drew nothing";
      if (c.indented[line]) {
        EXPECT_NEAR(ink.left, indentWidth, 3) << "line " << line;
      } else {
        EXPECT_LE(ink.left, 2) << "line " << line;
      }
    }
    canvas.dc.SelectStockObject(SYSTEM_FONT);
  }
  // Right-aligned, the line broken inside the blanks ends at the right edge.
  MemoryCanvas canvas(kWidth, kHeight);
  canvas.dc.SelectObject(&font);
  canvas.dc.SetBkMode(TRANSPARENT);
  canvas.dc.SetTextColor(kWhite);
  const int lineWidth = canvas.dc.GetTextExtent(chars).cx + 2;
  CRect box(0, 0, lineWidth, kHeight);
  canvas.dc.DrawText(CString("一二三四五六七八九") + indent + chars, &box, DT_WORDBREAK | DT_RIGHT);
  TEXTMETRICA tm{};
  canvas.dc.GetTextMetrics(&tm);
  int right = 0;
  for (int y = 0; y < tm.tmHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (canvas.At(x, y) != kBlack) right = std::max(right, x + 1);
  EXPECT_NEAR(right, lineWidth, 3);
  canvas.dc.SelectStockObject(SYSTEM_FONT);
}

TEST(GdiText, OpaqueModeFillsBehindTheText) {
  MemoryCanvas canvas(100, 30);
  canvas.dc.SetBkMode(OPAQUE);
  canvas.dc.SetBkColor(kBlue);
  canvas.dc.SetTextColor(kWhite);
  canvas.dc.TextOut(0, 0, CString("换手率"));
  const CSize extent = canvas.dc.GetTextExtent(CString("换手率"));
  EXPECT_PIXEL(canvas, 0, 0, kBlue);
  EXPECT_PIXEL(canvas, extent.cx - 1, extent.cy - 1, kBlue);
  EXPECT_PIXEL(canvas, extent.cx + 1, 2, kBlack);
}

TEST(GdiText, DrawTextClipsToItsBoxAndElides) {
  MemoryCanvas canvas(100, 30);
  canvas.dc.SetBkMode(TRANSPARENT);
  canvas.dc.SetTextColor(kWhite);
  CRect rc(0, 0, 30, 30);
  canvas.dc.DrawText(CString("一二三四五六七八九十"), &rc, DT_SINGLELINE | DT_LEFT);
  EXPECT_LE(InkBox(canvas, 100, 30, kBlack).right, 30);
  // "&&" is one ampersand; a single '&' is a mnemonic marker and not drawn.
  CRect prefix(0, 0, 0, 0);
  canvas.dc.DrawText(CString("A&&B"), &prefix, DT_CALCRECT | DT_SINGLELINE);
  CRect plain(0, 0, 0, 0);
  canvas.dc.DrawText(CString("A&B"), &plain, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(prefix.Width(), plain.Width());
}

// Texts are converted and measured once per font: each font keeps its own widths, a font that has
// measured thousands of other texts still answers right, and the quick single-line path of DrawText
// draws the very pixels of the general one.
TEST(GdiText, MeasuredTextsStayRightPerFontAndDrawAsTheGeneralPath) {
  MemoryCanvas canvas(200, 60);
  CFont small, large;
  LOGFONTA log = Face("宋体", -12);
  small.CreateFontIndirect(&log);
  log.lfHeight = -24;
  large.CreateFontIndirect(&log);
  const CString label("涨跌幅 12.34");
  canvas.dc.SelectObject(&small);
  const CSize first = canvas.dc.GetTextExtent(label);
  canvas.dc.SelectObject(&large);
  const CSize wide = canvas.dc.GetTextExtent(label);
  EXPECT_GT(wide.cx, first.cx);
  canvas.dc.SelectObject(&small);
  for (int i = 0; i < 5000; ++i) {
    CString other;
    other.Format("%d", i);
    canvas.dc.GetTextExtent(other);
  }
  EXPECT_EQ(canvas.dc.GetTextExtent(label).cx, first.cx);
  EXPECT_EQ(canvas.dc.GetTextExtent(CString("")).cx, 0);

  // DT_END_ELLIPSIS on a line that fits changes nothing but the path the text takes.
  auto draw = [&](UINT extra) {
    MemoryCanvas c(200, 60);
    c.dc.SelectObject(&small);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.SetTextColor(kWhite);
    CRect rc(10, 10, 190, 50);
    const int height = c.dc.DrawText(label, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | extra);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x) pixels.push_back(c.At(x, y));
    pixels.push_back(static_cast<COLORREF>(height));
    c.dc.SelectStockObject(SYSTEM_FONT);
    return pixels;
  };
  const std::vector<COLORREF> quick = draw(0);
  EXPECT_EQ(quick, draw(DT_END_ELLIPSIS));
  canvas.dc.SelectStockObject(SYSTEM_FONT);
}

int CollectFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM lParam) {
  const auto* full = reinterpret_cast<const ENUMLOGFONTA*>(font);
  reinterpret_cast<std::vector<std::string>*>(lParam)->push_back(reinterpret_cast<const char*>(full->elfFullName));
  return 1;
}

TEST(GdiText, FontFamiliesListTheSubstitutedFacesWithTheirVerticalEntries) {
  std::vector<std::string> faces;
  EXPECT_EQ(EnumFontFamiliesA(nullptr, nullptr, CollectFace, reinterpret_cast<LPARAM>(&faces)), 1);
  auto has = [&](const char* name) { return std::find(faces.begin(), faces.end(), name) != faces.end(); };
  EXPECT_TRUE(has("WenQuanYi Micro Hei"));
  EXPECT_TRUE(has("微软雅黑"));
  EXPECT_TRUE(has("@微软雅黑"));
  EXPECT_TRUE(has("宋体"));
  std::vector<std::string> one;
  EnumFontFamiliesA(nullptr, "宋体", CollectFace, reinterpret_cast<LPARAM>(&one));
  EXPECT_EQ(one, std::vector<std::string>{"宋体"});
}

// A text from a server can be megabytes long; no line shows more than 4 KiB of it and no box more
// than 8 KiB, so what lies beyond is neither measured nor drawn, and a cut never splits a character.
TEST(GdiText, TextsLongerThanCanShowAreMeasuredAndDrawnOnlyAsFarAsTheyShow) {
  const auto repeat = [](const char* unit, int times) {
    std::string text = "A";  // one byte first: the 4 KiB and 32 KiB bounds fall inside a character
    for (int i = 0; i < times; ++i) text += unit;
    return CString(text.c_str());
  };
  const CString huge = repeat("中", 1 << 19);
  const CString line = repeat("中", 2047);   // 4,095 bytes
  const CString box = repeat("中", 4095);   // 8,191 bytes

  MemoryCanvas canvas(10, 10);
  EXPECT_EQ(canvas.dc.GetTextExtent(huge).cx, canvas.dc.GetTextExtent(line).cx);
  EXPECT_GT(canvas.dc.GetTextExtent(line).cx, canvas.dc.GetTextExtent(repeat("中", 2046)).cx) << "all of 4 KiB shows";

  struct Case {
    const char* what;
    UINT format;
    CString shown;
  } const cases[] = {
      {"single line", DT_SINGLELINE | DT_LEFT, line},
      {"cell with an ellipsis", DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, line},
      {"word-wrapped box", DT_WORDBREAK | DT_LEFT, box},
      {"lines without wrapping", DT_LEFT, box},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRect hugeRect(0, 0, 300, 0);
    CRect shownRect(0, 0, 300, 0);
    canvas.dc.DrawText(huge, &hugeRect, c.format | DT_CALCRECT);
    canvas.dc.DrawText(c.shown, &shownRect, c.format | DT_CALCRECT);
    EXPECT_EQ(hugeRect, shownRect);
    const auto draw = [&](const CString& text) {
      MemoryCanvas cell(120, 40);
      cell.dc.SetBkMode(TRANSPARENT);
      cell.dc.SetTextColor(kWhite);
      CRect rc(5, 5, 115, 35);
      cell.dc.DrawText(text, &rc, c.format);
      cell.dc.TextOut(0, 20, text);
      std::vector<COLORREF> pixels;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) pixels.push_back(cell.At(x, y));
      return pixels;
    };
    EXPECT_EQ(draw(huge), draw(c.shown));
  }
}

}  // namespace
