// SelectStockData.dat: the bytes of the file against a fixture written from its layout, the string
// length forms, the class tag of later records, and what a damaged file leaves (the records read before
// the damage, and a copy of the file beside it).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/AfxArchive.h"
#include "platform/mfc/AfxFile.h"
#include "screening/ScreenerFile.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/TempAppDir.h"

namespace {

using Bytes = ArchiveBytes;

// Builds a record whose fixed field values are the ones Fields() writes, so a saved file can be
// compared byte for byte with a hand-built fixture.
std::unique_ptr<CStockFilterContent> Record(const std::string& name, std::vector<std::string> codes, bool saved = true) {
  auto r = std::make_unique<CStockFilterContent>();
  r->m_strName = name.c_str();
  r->m_strId = "2026121491530123456";
  r->m_strState = "2026-12-14 09:15:30";
  r->m_nPeriods = 0x060;
  r->m_nConditions = 0x26;
  r->m_nLogic = 1;
  r->m_nMarkets = 0x3E;
  r->m_nFirstDay = 1;
  r->m_nModes = 0x08;
  r->m_nDate = 20261214;
  r->m_bSaved = saved;
  for (const auto& c : codes) r->m_arrCodes.Add(CString(c.c_str()));
  return r;
}

// The fields of a Record() after its tag.
Bytes& Fields(Bytes& out, const std::string& name, const std::vector<std::string>& codes) {
  // The three strings come in the order name, id, state, each in the Bytes helper's
  // length-prefixed string form.
  out.str(name).str("2026121491530123456").str("2026-12-14 09:15:30");
  out.i32(0x060).i32(0x26).i32(1).i32(0x3E).i32(1).i32(0x08).i32(20261214);  // conditions before logic
  // The code count is an i32, followed by one length-prefixed string per code. An empty list
  // writes only the count.
  out.i32(static_cast<int>(codes.size()));
  for (const auto& c : codes) out.str(c);
  return out;
}

class ScreenerFileTest : public ::testing::Test {
 protected:
  // Saves through the code under test and returns the file's raw bytes for comparison.
  std::string Save(const std::vector<CStockFilterContent*>& records) {
    EXPECT_TRUE(SaveScreenerFile(dir.file(kScreenerFileName), records));
    return dir.read(kScreenerFileName);
  }
  TempAppDir dir;
};

TEST_F(ScreenerFileTest, TwoRecordsAreWrittenAsTheLayoutSays) {
  auto a = Record("均线突破", {"SH600519", "SZ000001"});
  auto b = Record("B", {});
  Bytes expected;
  // The record count, then MFC's new-class tag 0xFFFF, schema 1, the class name's length (19) and
  // the name without a terminator.
  expected.i32(2).u16(0xFFFF).u16(1).u16(19).raw("CStockFilterContent");
  Fields(expected, "均线突破", {"SH600519", "SZ000001"});
  expected.u16(0x8001);  // the second record names the class by its tag only
  Fields(expected, "B", {});
  EXPECT_EQ(Save({a.get(), b.get()}), expected.b);
}

// The unsaved record comes first, so skipping it must not shift the one that follows.
TEST_F(ScreenerFileTest, OnlySavedRecordsAreWrittenAndEveryRecordReadIsSaved) {
  auto kept = Record("kept", {"SH600000"});
  auto fresh = Record("fresh", {}, false);
  Save({fresh.get(), kept.get()});
  std::vector<std::unique_ptr<CStockFilterContent>> loaded;
  ASSERT_EQ(LoadScreenerFile(dir.file(kScreenerFileName), &loaded), ScreenerLoad::Ok);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_STREQ(loaded[0]->m_strName.GetString(), "kept");
  EXPECT_TRUE(loaded[0]->m_bSaved);
  EXPECT_EQ(loaded[0]->m_nConditions, 0x26);
  EXPECT_EQ(loaded[0]->m_nLogic, 1);
  EXPECT_EQ(loaded[0]->m_nModes, 0x08);
  EXPECT_EQ(loaded[0]->m_nDate, 20261214);
  ASSERT_EQ(loaded[0]->m_arrCodes.GetSize(), 1);
  EXPECT_STREQ(loaded[0]->m_arrCodes[0].GetString(), "SH600000");
}

TEST_F(ScreenerFileTest, NamesAtTheLengthBoundariesKeepTheirForm) {
  // Each name has to come out exactly as the helper encodes it and read back at full length, on
  // both sides of each point where the length prefix changes width.
  for (size_t length : {size_t(254), size_t(255), size_t(0xFFFD), size_t(0xFFFE)}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n');
    auto r = Record(name, {"SH600519"});
    Bytes expected;
    expected.i32(1).u16(0xFFFF).u16(1).u16(19).raw("CStockFilterContent");
    Fields(expected, name, {"SH600519"});
    ASSERT_EQ(Save({r.get()}), expected.b);
    std::vector<std::unique_ptr<CStockFilterContent>> loaded;
    ASSERT_EQ(LoadScreenerFile(dir.file(kScreenerFileName), &loaded), ScreenerLoad::Ok);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(static_cast<size_t>(loaded[0]->m_strName.GetLength()), length);
  }
}

TEST_F(ScreenerFileTest, AMissingFileIsNoScreeners) {
  std::vector<std::unique_ptr<CStockFilterContent>> loaded;
  EXPECT_EQ(LoadScreenerFile(dir.file(kScreenerFileName), &loaded), ScreenerLoad::Missing);
  EXPECT_TRUE(loaded.empty());
  // A missing file is not damage, so no .bad copy is made.
  EXPECT_FALSE(dir.exists(std::string(kScreenerFileName) + ".bad"));
}

TEST_F(ScreenerFileTest, ADamagedFileKeepsTheRecordsBeforeTheDamageAndACopyOfItself) {
  auto a = Record("A", {"SH600519"});
  auto b = Record("B", {"SZ000001", "SZ000002"});
  const std::string whole = Save({a.get(), b.get()});

  Bytes otherClass;  // a second record of a class the program does not know
  Bytes first;
  first.i32(2).u16(0xFFFF).u16(1).u16(19).raw("CStockFilterContent");
  Fields(first, "A", {"SH600519"});
  // The first record is whole; the second opens a new class tag naming a class the loader does not
  // read.
  otherClass.raw(first.b).u16(0xFFFF).u16(1).u16(12).raw("CPlateRecord").str("x");

  Bytes badCount;  // a code count the file cannot hold
  badCount.i32(1).u16(0xFFFF).u16(1).u16(19).raw("CStockFilterContent");
  // Empty strings and zero fields, then a count of a million codes with no bytes after it.
  badCount.str("A").str("").str("").i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1000000);

  const struct {
    const char* what;
    std::string bytes;
    size_t kept;
  } cases[] = {
      {"cut inside the second record", whole.substr(0, whole.size() - 5), 1},
      {"cut inside the count", whole.substr(0, 2), 0},
      {"a record of another class", otherClass.b, 1},
      {"a code count beyond the file", badCount.b, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write(kScreenerFileName, c.bytes);
    std::vector<std::unique_ptr<CStockFilterContent>> loaded;
    // Every case reports Damaged while keeping only the records that were read whole before the
    // bad spot.
    EXPECT_EQ(LoadScreenerFile(dir.file(kScreenerFileName), &loaded), ScreenerLoad::Damaged);
    ASSERT_EQ(loaded.size(), c.kept);
    if (c.kept) {
      EXPECT_STREQ(loaded[0]->m_strName.GetString(), "A");
    }
    // The copy beside the file must hold exactly the damaged bytes.
    EXPECT_EQ(dir.read(std::string(kScreenerFileName) + ".bad"), c.bytes);
  }
}

// Serialize neither writes nor reads m_bSaved, so an object read back stays false even though the
// source was true. The earlier test shows that LoadScreenerFile sets it instead.
TEST_F(ScreenerFileTest, SerializeLeavesTheSavedFlagAlone) {
  auto r = Record("A", {}, true);
  CMemFile mem;
  {
    CArchive ar(&mem, CArchive::store);
    r->Serialize(ar);
    ar.Close();
  }
  mem.Seek(0, CFile::begin);
  CStockFilterContent back;
  CArchive ar(&mem, CArchive::load);
  back.Serialize(ar);
  EXPECT_FALSE(ar.IsError());
  EXPECT_FALSE(back.m_bSaved);
  EXPECT_STREQ(back.m_strState.GetString(), "2026-12-14 09:15:30");
  // A default-built record starts in the not-run state with m_nFirstDay at 1.
  CStockFilterContent fresh;
  EXPECT_STREQ(fresh.m_strState.GetString(), "未执行");
  EXPECT_EQ(fresh.m_nFirstDay, 1);
}

}  // namespace
