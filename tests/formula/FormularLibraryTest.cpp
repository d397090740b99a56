// The formula library files: both layouts, the record bytes, parameter value sets, categories,
// look-ups, titles, and damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "formula/FormularLibrary.h"
#include "platform/mfc/AfxArchive.h"
#include "platform/mfc/AfxFile.h"
#include "tests/formula/FormulaTestSupport.h"
#include "tests/support/TempAppDir.h"

namespace {

// Writes records as the library packer does; bNewLayout puts -1 before the count.
std::string WriteLibrary(const TempAppDir& dir, const char* file, const std::vector<CFormularContent*>& records,
                         bool bNewLayout) {
  std::string folder = dir.path() + "self/formular/";
  std::string cmd = "mkdir -p '" + folder + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::string path = folder + file;
  CFile f;
  EXPECT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
  CArchive ar(&f, CArchive::store);
  // In the new layout the -1 is a separate int ahead of the count, so bytes 0 to 3 hold -1 and
  // bytes 4 to 7 the count, as RecordBytesFollowTheFileLayout checks.
  if (bNewLayout) ar << -1;
  ar << static_cast<int>(records.size());
  for (CFormularContent* r : records) ar.WriteObject(r);
  // The archive is closed before the file so its buffered bytes reach the file before the file is
  // closed.
  EXPECT_TRUE(ar.Close());
  EXPECT_TRUE(f.Close());
  return path;
}

// Builds a formula with three parameters whose defaults are 12, 26 and 9, in category B, plus one
// value set per parameter.
std::unique_ptr<CFormularContent> Macd() {
  auto f = MakeFormula("DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);", {{"SHORT", 12}, {"LONG", 26}, {"MID", 9}},
                       "MACD");
  f->m_strCategory = "B";
  // Every slot of set i holds the default of parameter i, so set 1 is all 26s and set 2 all 9s.
  for (int i = 0; i < 3; ++i) {
    FLOAT11 set;
    for (float& v : set.f) v = f->GetDefault(i);
    f->m_aParamValues.push_back(set);
  }
  return f;
}

class FormularLibraryFiles : public ::testing::TestWithParam<bool> {};

TEST_P(FormularLibraryFiles, BothLayoutsLoadTheSameRecords) {
  TempAppDir dir;
  auto a = Macd();
  auto b = MakeFormula("a:c;", {}, "AAA");
  b->m_strCategory = "A";
  auto c = MakeFormula("a:o;", {}, "CCC");
  c->m_strCategory = "B";
  WriteLibrary(dir, "indexdata.dat", {a.get(), b.get(), c.get()}, GetParam());
  CFormularLibrary library;
  // The library reads the files in its constructor. Only indexdata.dat was written, so kIndex has
  // all three records and kScreen has none.
  ASSERT_EQ(library.GetCount(CFormularLibrary::kIndex), 3);
  EXPECT_EQ(library.GetCount(CFormularLibrary::kScreen), 0);
  CFormularContent* macd = library.FindByName("MACD");
  ASSERT_NE(macd, nullptr);
  EXPECT_EQ(macd->GetParamCount(), 3);
  EXPECT_EQ(macd->GetDefault(1), 26.0f);
  EXPECT_EQ(macd->m_strParamName[2], "MID");
  EXPECT_EQ(macd->m_strFormula, a->m_strFormula);
  ASSERT_EQ(macd->m_aParamValues.size(), 3u);
  // Slot 10 of set 2 is the MID default 9, so every slot of a set survives the round trip.
  EXPECT_EQ(macd->m_aParamValues[2].f[10], 9.0f);
  // Categories B, A, B arrive as A, B.
  EXPECT_EQ(library.GetCategories(CFormularLibrary::kIndex), (std::vector<CString>{"A", "B"}));
  // Look-up by name is case-sensitive: "macd" does not find "MACD".
  EXPECT_EQ(library.FindByName("macd"), nullptr);
}

// false writes the old layout, with the count first; true writes the new one, with -1 before the
// count.
INSTANTIATE_TEST_SUITE_P(Layouts, FormularLibraryFiles, ::testing::Values(false, true));

TEST(FormularLibrary, RecordBytesFollowTheFileLayout) {
  TempAppDir dir;
  auto a = Macd();
  // A 72-byte style block filled with 0x5A makes the style bytes easy to find in the file.
  a->m_pStyle = std::make_unique<std::array<unsigned char, 72>>();
  a->m_pStyle->fill(0x5A);
  a->SetPlacement(CFormularContent::kMainChart);
  auto b = Macd();
  b->m_pStyle = std::make_unique<std::array<unsigned char, 72>>();
  b->m_pStyle->fill(0x5A);
  b->SetPlacement(CFormularContent::kMainChart);
  std::string path = WriteLibrary(dir, "indexdata.dat", {a.get(), b.get()}, true);
  std::string bytes = dir.read("self/formular/indexdata.dat");
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  int32_t head[2];
  // The first eight bytes are two 32-bit ints: the -1 layout mark and the record count 2.
  std::memcpy(head, p, 8);
  EXPECT_EQ(head[0], -1);
  EXPECT_EQ(head[1], 2);
  // Bytes 8 to 13 are fixed bytes that WriteObject writes ahead of the first record's class name.
  EXPECT_EQ(std::string(bytes, 8, 6), std::string("\xFF\xFF\x01\x00\x10\x00", 6));
  EXPECT_EQ(std::string(bytes, 14, 16), "CFormularContent");
  // The first record's fixed header starts at byte 30: the 8-byte layout head, the 6 bytes before
  // the name, and the 16 characters of "CFormularContent".
  const unsigned char* header = p + 30;
  EXPECT_EQ(header[196], 1);  // main-chart flag and placement agree
  EXPECT_EQ(header[200], 1);
  EXPECT_EQ(header[197], 3);
  EXPECT_EQ(header[199], 1);
  uint32_t marker;
  // A fixed four-byte value follows right after the 240-byte header.
  std::memcpy(&marker, header + 240, 4);
  EXPECT_EQ(marker, 0x03B71E1Au);
  EXPECT_EQ(header[244], 1);          // style flag
  EXPECT_EQ(header[245], 0x5A);       // style block
  EXPECT_EQ(header[245 + 72], 3);     // value sets
  // The second record refers to the class by tag 0x8001, right after the first record's strings:
  // MACD, three empty texts, SHORT LONG MID and five empty names, the formula, five empty texts,
  // the category B and two empty texts.
  size_t strings = 5 + 3 + 6 + 5 + 4 + 5 + (1 + a->m_strFormula.GetLength()) + 5 + 2 + 2;
  // The second record starts after 30 bytes of prefix, then the 240-byte header, the 4-byte
  // marker, the style flag and its 72-byte block, and the set count byte. Three 44-byte sets
  // follow (eleven 4-byte floats each), then the strings.
  size_t second = 30 + 240 + 4 + 1 + 72 + 1 + 3 * 44 + strings;
  // Keeps the two-byte read below inside the file.
  ASSERT_LT(second + 1, bytes.size());
  EXPECT_EQ(std::string(bytes, second, 2), std::string("\x01\x80", 2));

  CFormularLibrary library;
  // Type 0 is the index file: GetPath(0) names indexdata.dat in LoadFormularLibrarySetsTheGlobal.
  ASSERT_EQ(library.GetCount(0), 2);
  // The second record, written with the short class tag, still loads its style and placement.
  EXPECT_TRUE(library.GetAt(0, 1)->HasStyle());
  EXPECT_EQ((*library.GetAt(0, 1)->m_pStyle)[71], 0x5A);
  EXPECT_EQ(library.GetAt(0, 1)->GetPlacement(), CFormularContent::kMainChart);
}

TEST(FormularLibrary, ValueSetsThatDoNotMatchTheParametersAreRebuiltFromDefaults) {
  TempAppDir dir;
  auto a = Macd();
  a->m_aParamValues.resize(1);  // stored as 0 sets, since the count differs
  // screendata.dat fills the kScreen type, not the indicator type.
  WriteLibrary(dir, "screendata.dat", {a.get()}, true);
  CFormularLibrary library;
  CFormularContent* f = library.GetAt(CFormularLibrary::kScreen, 0);
  ASSERT_NE(f, nullptr);
  // The sets are rebuilt from the defaults, one per parameter, so set 1 is all 26s.
  ASSERT_EQ(f->m_aParamValues.size(), 3u);
  for (float v : f->m_aParamValues[1].f) EXPECT_EQ(v, 26.0f);
  EXPECT_EQ(library.FindByName("MACD"), nullptr);  // only indicator formulas are looked up
}

TEST(FormularLibrary, ParameterCountFromAFileIsClampedToEight) {
  TempAppDir dir;
  auto a = MakeFormula("a:c;", {}, "X");
  // Writes a parameter count of 200 straight into the header, well past eight.
  a->m_header[CFormularContent::kParamCountOffset] = 200;
  // Defaults 1 to 8 let the title show that all eight clamped parameters are kept.
  for (int i = 0; i < 8; ++i) a->SetDefault(i, static_cast<float>(i + 1));
  WriteLibrary(dir, "indexdata.dat", {a.get()}, false);
  CFormularLibrary library;
  CFormularContent* f = library.FindByName("X");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetParamCount(), 8);
  // The value sets are rebuilt to match the clamped count of eight.
  EXPECT_EQ(f->m_aParamValues.size(), 8u);
  char title[64];
  f->GetTitleText(title, sizeof(title));
  EXPECT_STREQ(title, "X(1,2,3,4,5,6,7,8)");
}

TEST(FormularLibrary, DamagedFilesKeepTheRecordsBeforeTheDamage) {
  TempAppDir dir;
  auto a = Macd();
  auto b = MakeFormula("a:c;", {}, "BBB");
  std::string path = WriteLibrary(dir, "indexdata.dat", {a.get(), b.get()}, true);
  std::string bytes = dir.read("self/formular/indexdata.dat");
  // The cuts fall inside the layout head (3), just after it (8), inside the first record's header
  // (40), in the middle of the file, and one byte short of the end.
  for (size_t cut : {size_t(3), size_t(8), size_t(40), bytes.size() / 2, bytes.size() - 1}) {
    dir.write("self/formular/indexdata.dat", bytes.substr(0, cut));
    CFormularLibrary library;
    // No cut keeps both records, because each one removes at least the last byte of the second
    // record.
    EXPECT_LE(library.GetCount(0), 1) << cut;
    // Of these cuts, only the one a byte short of the end passes. It must keep the first record,
    // MACD, whole.
    if (cut > bytes.size() / 2 + 1) {
      EXPECT_NE(library.FindByName("MACD"), nullptr);
    }
  }
  // A count far beyond what the file holds loads nothing and allocates nothing for it.
  std::string hostile = bytes;
  int32_t huge = 0x7FFFFFFF;
  // Overwrites the count in bytes 4 to 7 with the largest int, leaving the records after it as
  // they were.
  std::memcpy(&hostile[4], &huge, 4);
  dir.write("self/formular/indexdata.dat", hostile);
  CFormularLibrary library;
  EXPECT_EQ(library.GetCount(0), 0);
}

TEST(FormularLibrary, MissingFilesGiveEmptyTypes) {
  TempAppDir dir;
  CFormularLibrary library;
  // With no files in the folder, each of the three types is empty.
  for (int type = 0; type < 3; ++type) EXPECT_EQ(library.GetCount(type), 0);
  EXPECT_EQ(library.FindByName("MACD"), nullptr);
}

TEST(FormularLibrary, LoadFormularLibrarySetsTheGlobal) {
  TempAppDir dir;
  auto a = Macd();
  WriteLibrary(dir, "indexdata.dat", {a.get()}, true);
  // LoadFormularLibrary builds the library from the application folder and stores it in
  // g_pFormularLibrary.
  LoadFormularLibrary();
  ASSERT_NE(g_pFormularLibrary, nullptr);
  EXPECT_NE(g_pFormularLibrary->FindByName("MACD"), nullptr);
  EXPECT_EQ(std::string(g_pFormularLibrary->GetPath(0)), dir.path() + "self/formular/indexdata.dat");
}

TEST(FormularContent, TitleText) {
  auto macd = Macd();
  // The title lists each parameter's default in parentheses, and a formula without parameters
  // shows only its name.
  EXPECT_EQ(macd->GetTitleText(), "MACD(12,26,9)");
  auto bare = MakeFormula("a:c;", {}, "CDP");
  EXPECT_EQ(bare->GetTitleText(), "CDP");
  char small[8];
  // Eight bytes hold seven characters and the terminator, so "MACD(12" is all that fits.
  macd->GetTitleText(small, sizeof(small));
  EXPECT_STREQ(small, "MACD(12");  // cut to the buffer, always terminated
  std::string longName(300, 'N');
  // A 300-character name overflows the 64-byte buffer, which keeps 63 characters and the
  // terminator.
  auto big = MakeFormula("a:c;", {{"P", 5}}, longName.c_str());
  char title[64];
  big->GetTitleText(title, sizeof(title));
  EXPECT_EQ(std::strlen(title), 63u);
}

TEST(FormularContent, NewObjectHeader) {
  CFormularContent f;
  uint32_t bits;
  for (int i = 0; i < 8; ++i) {
    // Header bytes 128 onwards hold eight 4-byte words, each set to the same fixed value in a new
    // object.
    std::memcpy(&bits, f.m_header + 128 + 4 * i, 4);
    EXPECT_EQ(bits, 0xE258D727u);
  }
  EXPECT_EQ(f.m_header[196], 0);
  EXPECT_EQ(f.GetParamCount(), 0);
  for (float v : f.m_fCurrent) EXPECT_EQ(v, 0.0f);
  // Each placement from 0 to 3 reads back as it was set. IsMainChart is true only for placement 1.
  for (int p = 0; p < 4; ++p) {
    f.SetPlacement(p);
    EXPECT_EQ(f.GetPlacement(), p);
    EXPECT_EQ(f.IsMainChart(), p == 1);
  }
}

}  // namespace
