// MyPlateStockData.dat and RecentlyList.dat: the bytes of both files against fixtures written from
// their layouts (the class tag of the second plate, the string length forms), what a damaged file
// leaves (the plates read before the damage, an empty recent list, and a copy of the file beside it),
// codes cut to what a stock code holds, and the rules of the two lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/AfxFile.h"
#include "selflist/SelfListFiles.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TempAppDir.h"

namespace {

// The id is fixed and copied into m_strThird, so saved bytes can be compared with fixtures built
// by PlateFields.
std::unique_ptr<CMyPlateContent> Plate(const std::string& name, const std::vector<std::string>& codes) {
  auto p = std::make_unique<CMyPlateContent>();
  p->m_strName = name.c_str();
  p->m_strId = "2026121591530123456";
  p->m_strThird = p->m_strId;
  for (const auto& c : codes) p->m_arrCodes.Add(CString(c.c_str()));
  return p;
}

// The fields of a Plate() after its tag.
ArchiveBytes& PlateFields(ArchiveBytes& out, const std::string& name, const std::vector<std::string>& codes) {
  // Name, id and third go as strings, then the code count as a 32-bit integer and each code; this
  // must match the order in which the saver writes a plate.
  out.str(name).str("2026121591530123456").str("2026121591530123456").i32(static_cast<int>(codes.size()));
  for (const auto& c : codes) out.str(c);
  return out;
}

// Copies a CCodeArray into std::string values so whole lists compare with one EXPECT_EQ.
std::vector<std::string> Codes(const CCodeArray& codes) {
  std::vector<std::string> out;
  for (int i = 0; i < codes.GetSize(); ++i) out.emplace_back(codes[i].GetString());
  return out;
}

class PlateFilesTest : public ::testing::Test {
 protected:
  // Every helper uses the same file name in the test's temporary directory, so a later load reads
  // whatever the last save or write left there.
  std::string SavePlates(const std::vector<CMyPlateContent*>& plates) {
    EXPECT_TRUE(SavePlateFile(dir.file(kPlateFileName), plates));
    return dir.read(kPlateFileName);
  }
  std::string SaveRecent(const std::vector<std::string>& codes) {
    CRecentlyListContent content;
    for (const auto& c : codes) content.m_arrCodes.Add(CString(c.c_str()));
    EXPECT_TRUE(SaveRecentFile(dir.file(kRecentFileName), content));
    return dir.read(kRecentFileName);
  }
  // The load result is checked against expected inside the helper, and the plates read are
  // returned even when the load reports damage.
  std::vector<std::unique_ptr<CMyPlateContent>> LoadPlates(RecordFileLoad expected) {
    std::vector<std::unique_ptr<CMyPlateContent>> plates;
    EXPECT_EQ(LoadPlateFile(dir.file(kPlateFileName), &plates), expected);
    return plates;
  }
  TempAppDir dir;
};

TEST_F(PlateFilesTest, TwoPlatesAreWrittenAsTheLayoutSaysAndReadBack) {
  auto a = Plate("白酒", {"SH600519", "SZ000858"});
  auto b = Plate("B", {});
  ArchiveBytes expected;
  // A plate file starts with a 32-bit plate count; the first plate then carries its full class
  // name.
  expected.i32(2).newClass("CMyPlateContent");
  PlateFields(expected, "白酒", {"SH600519", "SZ000858"});
  expected.u16(0x8001);  // the second plate names the class by its tag only
  PlateFields(expected, "B", {});
  ASSERT_EQ(SavePlates({a.get(), b.get()}), expected.b);

  auto plates = LoadPlates(RecordFileLoad::Ok);
  ASSERT_EQ(plates.size(), 2u);
  EXPECT_STREQ(plates[0]->m_strName.GetString(), "白酒");
  EXPECT_STREQ(plates[0]->m_strThird.GetString(), "2026121591530123456");
  EXPECT_EQ(Codes(plates[0]->m_arrCodes), (std::vector<std::string>{"SH600519", "SZ000858"}));
  EXPECT_STREQ(plates[1]->m_strName.GetString(), "B");
  EXPECT_TRUE(plates[1]->m_arrCodes.IsEmpty());
}

// No plates still writes the count, and loading that count of zero is Ok with nothing, not Missing
// or Damaged.
TEST_F(PlateFilesTest, NoPlatesIsACountOfZero) {
  ArchiveBytes expected;
  expected.i32(0);
  EXPECT_EQ(SavePlates({}), expected.b);
  EXPECT_TRUE(LoadPlates(RecordFileLoad::Ok).empty());
}

TEST_F(PlateFilesTest, TheRecentListIsOneObjectWithoutACount) {
  ArchiveBytes expected;
  // Unlike the plate file, the recent file is a single object: class name, then code count and
  // codes, with no leading object count. Letter case is kept, so sh600519 and SH600519 are
  // separate entries.
  expected.newClass("CRecentlyListContent").i32(3).str("SZ000001").str("sh600519").str("SH600519");
  ASSERT_EQ(SaveRecent({"SZ000001", "sh600519", "SH600519"}), expected.b);
  std::unique_ptr<CRecentlyListContent> loaded;
  ASSERT_EQ(LoadRecentFile(dir.file(kRecentFileName), &loaded), RecordFileLoad::Ok);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Codes(loaded->m_arrCodes), (std::vector<std::string>{"SZ000001", "sh600519", "SH600519"}));
}

TEST_F(PlateFilesTest, NamesAtTheLengthBoundariesKeepTheirForm) {
  // The lengths sit on either side of the points where the archive's string length prefix changes
  // size, plus one well past 0xFFFF. Matching ArchiveBytes::str byte for byte shows the saver
  // picks the same form for each.
  for (size_t length : {size_t(0), size_t(254), size_t(255), size_t(0xFFFD), size_t(0xFFFE), size_t(70000)}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n');
    auto p = Plate(name, {"SH600519"});
    ArchiveBytes expected;
    expected.i32(1).newClass("CMyPlateContent");
    PlateFields(expected, name, {"SH600519"});
    ASSERT_EQ(SavePlates({p.get()}), expected.b);
    auto plates = LoadPlates(RecordFileLoad::Ok);
    ASSERT_EQ(plates.size(), 1u);
    // Only the length is checked on reading, since the saved bytes were already matched.
    EXPECT_EQ(static_cast<size_t>(plates[0]->m_strName.GetLength()), length);
  }
}

TEST_F(PlateFilesTest, CodesFromAFileAreCutToWhatAStockCodeHolds) {
  const std::string longCode = "SH" + std::string(300, '6');  // the 0xFF length form
  ArchiveBytes plateFile;
  plateFile.i32(1).newClass("CMyPlateContent");
  // The second code is 13 bytes with a zero byte inside it; reading stops at the zero and yields
  // SZ000001.
  PlateFields(plateFile, "P", {longCode, std::string("SZ000001\0tail", 13)});
  dir.write(kPlateFileName, plateFile.b);
  auto plates = LoadPlates(RecordFileLoad::Ok);
  ASSERT_EQ(plates.size(), 1u);
  // Codes longer than 31 characters are cut to their first 31 when loaded, here SH followed by 29
  // sixes.
  EXPECT_EQ(Codes(plates[0]->m_arrCodes), (std::vector<std::string>{longCode.substr(0, 31), "SZ000001"}));

  ArchiveBytes recentFile;
  // The recent file applies the same 31-character cut to its codes.
  recentFile.newClass("CRecentlyListContent").i32(1).str(longCode);
  dir.write(kRecentFileName, recentFile.b);
  std::unique_ptr<CRecentlyListContent> loaded;
  ASSERT_EQ(LoadRecentFile(dir.file(kRecentFileName), &loaded), RecordFileLoad::Ok);
  EXPECT_EQ(Codes(loaded->m_arrCodes), (std::vector<std::string>{longCode.substr(0, 31)}));
}

TEST_F(PlateFilesTest, ADamagedPlateFileKeepsThePlatesBeforeTheDamageAndACopyOfItself) {
  auto a = Plate("A", {"SH600519"});
  auto b = Plate("B", {"SZ000001", "SZ000002"});
  // whole is the intact two-plate file; some damaged cases are cut from it, and the others are
  // built by hand below.
  const std::string whole = SavePlates({a.get(), b.get()});

  ArchiveBytes first;
  first.i32(2).newClass("CMyPlateContent");
  PlateFields(first, "A", {"SH600519"});
  ArchiveBytes otherClass;  // the second object is a recent list: registered, but not a plate
  otherClass.raw(first.b).newClass("CRecentlyListContent").i32(0);
  ArchiveBytes unknownClass;
  // CPlateRecord is a class name the loader does not know, followed by a stray string.
  unknownClass.raw(first.b).newClass("CPlateRecord").str("x");
  ArchiveBytes badCount;  // a code count the file cannot hold
  // A million codes are claimed in a file of a few dozen bytes; the damaged plate is the only one,
  // so nothing is kept.
  badCount.i32(1).newClass("CMyPlateContent").str("A").str("").str("").i32(1000000);
  ArchiveBytes badPlateCount;
  // 100000 plates are claimed, with only one complete plate after the count; the case table
  // expects none kept, not even that complete plate.
  badPlateCount.i32(100000).newClass("CMyPlateContent");
  PlateFields(badPlateCount, "A", {});

  const struct {
    const char* what;
    std::string bytes;
    size_t kept;
  } cases[] = {
      {"cut inside the second plate", whole.substr(0, whole.size() - 5), 1},
      {"cut inside the count", whole.substr(0, 2), 0},
      {"an empty file", "", 0},
      {"a second object of another class", otherClass.b, 1},
      {"a second object of an unknown class", unknownClass.b, 1},
      {"a code count beyond the file", badCount.b, 0},
      {"a plate count beyond the file", badPlateCount.b, 0},
  };
  // Each case must load as Damaged, keep exactly the plates read before the damage (named A when
  // there is one), and leave the written bytes in a copy with .bad appended to the name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write(kPlateFileName, c.bytes);
    auto plates = LoadPlates(RecordFileLoad::Damaged);
    ASSERT_EQ(plates.size(), c.kept);
    if (c.kept) {
      EXPECT_STREQ(plates[0]->m_strName.GetString(), "A");
    }
    // The copy must equal the bytes written, including the empty file.
    EXPECT_EQ(dir.read(std::string(kPlateFileName) + ".bad"), c.bytes);
  }
}

TEST_F(PlateFilesTest, ADamagedRecentFileGivesNoListAndACopyOfItself) {
  const std::string whole = SaveRecent({"SH600519", "SZ000001"});
  ArchiveBytes plate;  // a plate where the recent list belongs
  plate.newClass("CMyPlateContent");
  PlateFields(plate, "A", {"SH600519"});
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut inside the last code", whole.substr(0, whole.size() - 3)},
      {"cut inside the class name", whole.substr(0, 10)},
      {"a null object", std::string("\0\0", 2)},
      {"an object of another class", plate.b},
      {"a schema this program does not write", ArchiveBytes().newClass("CRecentlyListContent", 2).i32(0).b},
  };
  // Any damage gives no list at all, unlike the plate file, which keeps what it read, but it still
  // leaves a .bad copy of the bytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write(kRecentFileName, c.bytes);
    std::unique_ptr<CRecentlyListContent> loaded;
    EXPECT_EQ(LoadRecentFile(dir.file(kRecentFileName), &loaded), RecordFileLoad::Damaged);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(dir.read(std::string(kRecentFileName) + ".bad"), c.bytes);
  }
}

TEST_F(PlateFilesTest, MissingFilesAreNothingWithoutACopy) {
  EXPECT_TRUE(LoadPlates(RecordFileLoad::Missing).empty());
  std::unique_ptr<CRecentlyListContent> loaded;
  EXPECT_EQ(LoadRecentFile(dir.file(kRecentFileName), &loaded), RecordFileLoad::Missing);
  EXPECT_FALSE(loaded);
  // An absent file is Missing rather than Damaged, so no .bad copy is made for it.
  EXPECT_FALSE(dir.exists(std::string(kPlateFileName) + ".bad"));
  EXPECT_FALSE(dir.exists(std::string(kRecentFileName) + ".bad"));
}

TEST_F(PlateFilesTest, ASaveThatCannotMakeItsFileSaysSo) {
  CRecentlyListContent content;
  content.m_arrCodes.Add("SZ000001");
  // missing-folder does not exist under the temporary directory, so both saves must report false.
  EXPECT_FALSE(SaveRecentFile(dir.file("missing-folder/") + kRecentFileName, content));
  auto p = Plate("A", {});
  EXPECT_FALSE(SavePlateFile(dir.file("missing-folder/") + kPlateFileName, {p.get()}));
}

TEST(RecentListRules, AViewedStockMovesToTheEndAndTheOldestGoBeyondThirty) {
  CRecentlyListContent list;
  for (int i = 0; i < 30; ++i) {
    CString code;
    // The codes SH600000 to SH600029 fill the list to its limit of thirty.
    code.Format("SH6000%02d", i);
    list.AddRecent(code);
  }
  ASSERT_EQ(list.m_arrCodes.GetSize(), 30);
  // Viewing one already there moves it to the end, adding nothing.
  EXPECT_TRUE(list.AddRecent("SH600005"));
  ASSERT_EQ(list.m_arrCodes.GetSize(), 30);
  EXPECT_STREQ(list.m_arrCodes[29].GetString(), "SH600005");
  // Index 5 now holds SH600006, which shows the codes after the moved one shifted down by one.
  EXPECT_STREQ(list.m_arrCodes[5].GetString(), "SH600006");
  // Viewing the newest again changes nothing and says so.
  EXPECT_FALSE(list.AddRecent("SH600005"));
  ASSERT_EQ(list.m_arrCodes.GetSize(), 30);
  EXPECT_STREQ(list.m_arrCodes[28].GetString(), "SH600029");
  EXPECT_STREQ(list.m_arrCodes[29].GetString(), "SH600005");
  // A 31st distinct stock drops the oldest.
  list.AddRecent("SZ000001");
  ASSERT_EQ(list.m_arrCodes.GetSize(), 30);
  // SH600000 was the oldest and is dropped, so SH600001 is now first.
  EXPECT_STREQ(list.m_arrCodes[0].GetString(), "SH600001");
  EXPECT_STREQ(list.m_arrCodes[29].GetString(), "SZ000001");
  // Codes differing in letter case are different entries.
  list.AddRecent("sz000001");
  // The lower-case code is a new entry, which drops the oldest again and leaves SZ000001 at index
  // 28.
  EXPECT_STREQ(list.m_arrCodes[28].GetString(), "SZ000001");
  EXPECT_STREQ(list.m_arrCodes[29].GetString(), "sz000001");
  // Removing takes the first exact match only; an absent code changes nothing.
  EXPECT_TRUE(list.RemoveCode("SZ000001"));
  EXPECT_FALSE(list.RemoveCode("SZ000001"));
  // With SZ000001 removed, sz000001 shifts into index 28.
  EXPECT_STREQ(list.m_arrCodes[28].GetString(), "sz000001");
}

TEST(RecentListRules, AFileOfMoreThanThirtyIsTrimmedAtTheNextView) {
  CRecentlyListContent list;
  for (int i = 0; i < 40; ++i) {
    CString code;
    code.Format("SH6001%02d", i);
    // Add bypasses AddRecent's limit, giving a list of forty such as a file could hold.
    list.m_arrCodes.Add(code);
  }
  list.AddRecent("SZ000001");
  ASSERT_EQ(list.m_arrCodes.GetSize(), 30);
  // Forty plus one makes 41; trimming to thirty drops the eleven oldest, SH600100 to SH600110, so
  // SH600111 is first.
  EXPECT_STREQ(list.m_arrCodes[0].GetString(), "SH600111");
  // The newest viewed again in a file too long still trims it.
  list.m_arrCodes.InsertAt(0, "SH600110");
  EXPECT_TRUE(list.AddRecent("SZ000001"));
  ASSERT_EQ(list.m_arrCodes.GetSize(), 30);
  EXPECT_STREQ(list.m_arrCodes[0].GetString(), "SH600111");
}

TEST(PlateRules, ACodeIsKeptOnceAndTheIdComesFromTheClock) {
  std::unique_ptr<CMyPlateContent> plate(CMyPlateContent::MakeNew("科技"));
  EXPECT_STREQ(plate->m_strName.GetString(), "科技");
  EXPECT_GE(plate->m_strId.GetLength(), 14);  // at least the year and five one-digit numbers and a tick count
  // m_strThird is set to the same text as the id.
  EXPECT_EQ(plate->m_strThird, plate->m_strId);
  EXPECT_TRUE(plate->AddCode("SH600519"));
  EXPECT_FALSE(plate->AddCode("SH600519"));
  EXPECT_TRUE(plate->AddCode("sh600519"));  // compared as the texts stand
  EXPECT_EQ(Codes(plate->m_arrCodes), (std::vector<std::string>{"SH600519", "sh600519"}));
  EXPECT_TRUE(plate->RemoveCode("SH600519"));
  EXPECT_EQ(Codes(plate->m_arrCodes), (std::vector<std::string>{"sh600519"}));
}

}  // namespace
