// WatchData.dat byte for byte: the archive layout of the watch records, a round trip through the
// page's save and load, and what becomes of truncated, foreign and missing files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/TempAppDir.h"
#include "watch/WatchFile.h"

namespace {

// Little builders that read like the file layout.
struct Bytes {
  // The bytes built so far, in the order the calls were chained.
  std::string s;
  // Appends a 16-bit value low byte first, the order the archive stores it in.
  Bytes& u16(uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
    return *this;
  }
  // Appends a 32-bit value low byte first; the cast to unsigned keeps the right shifts of negative
  // values well defined.
  Bytes& i32(int32_t v) {
    for (int i = 0; i < 4; ++i) s += char((uint32_t(v) >> (8 * i)) & 0xFF);
    return *this;
  }
  Bytes& str(const std::string& t) {  // shorter than 255 bytes: one length byte
    s += char(t.size());
    s += t;
    return *this;
  }
  // Appends bytes with no length prefix, as for the class name that follows its 16-bit length.
  Bytes& raw(const std::string& t) {
    s += t;
    return *this;
  }
};

// Fields of one record after its object tag, in file order: name, id, running, periods,
// conditions, or-mode, first day, code.
Bytes& Fields(Bytes& b, const char* id, int running, int periods, int conditions, int orMode, int firstDay,
              const char* code) {
  // Chains the fields in the order the comment above lists: each string is a length byte plus its
  // text and each number is four bytes.
  return b.str("watching").str(id).i32(running).i32(periods).i32(conditions).i32(orMode).i32(firstDay).str(code);
}

// Two records as the save must write them: the count 2, then tag 0xFFFF announcing a new class
// with schema 1 and its 16-byte name, the first record's fields, then tag 0x8001, which refers
// back to that class instead of naming it again, and the second record's fields.
std::string GoldenTwoRecords() {
  Bytes b;
  b.i32(2);
  b.u16(0xFFFF).u16(1).u16(16).raw("CWatchingContent");
  Fields(b, "20261214915301234", 1, 0x060, 0x26, 1, 1, "SH600519");
  b.u16(0x8001);
  Fields(b, "202612149153112", 0, 0x040, 0x40, 0, 0, "SZ000001");
  return b.s;
}

// Builds the in-memory twin of one golden record, so the save test and the golden bytes share
// their values.
CWatchingContent Record(const char* id, int running, int periods, int conditions, int orMode, int firstDay,
                        const char* code) {
  CWatchingContent r;
  r.m_strName = "watching";
  r.m_strId = id;
  r.m_nRunning = running;
  r.m_nPeriods = periods;
  r.m_nConditions = conditions;
  r.m_nOrMode = orMode;
  r.m_nFirstDay = firstDay;
  r.m_strCode = code;
  return r;
}

// Saving the two records must reproduce the hand-built bytes exactly, which pins the field order
// and both class tags.
TEST(WatchFile, SaveWritesTheArchiveLayoutByteForByte) {
  TempAppDir dir;
  CWatchFile file(dir.file("WatchData.dat"));
  CWatchingContent a = Record("20261214915301234", 1, 0x060, 0x26, 1, 1, "SH600519");
  CWatchingContent b = Record("202612149153112", 0, 0x040, 0x40, 0, 0, "SZ000001");
  ASSERT_TRUE(file.Save({&a, &b}));
  EXPECT_EQ(dir.read("WatchData.dat"), GoldenTwoRecords());
}

// The reverse direction: the golden bytes load back into two records with every field in its
// place, and a whole file leaves no .bad copy beside it.
TEST(WatchFile, LoadReadsEveryFieldInFileOrder) {
  TempAppDir dir;
  dir.write("WatchData.dat", GoldenTwoRecords());
  CWatchFile file(dir.file("WatchData.dat"));
  CWatchFile::LoadResult loaded = file.Load();
  EXPECT_TRUE(loaded.opened);
  EXPECT_FALSE(loaded.damaged);
  ASSERT_EQ(loaded.records.size(), 2u);
  const CWatchingContent& a = *loaded.records[0];
  EXPECT_STREQ(a.m_strName, "watching");
  EXPECT_STREQ(a.m_strId, "20261214915301234");
  EXPECT_EQ(a.m_nRunning, 1);
  EXPECT_EQ(a.m_nPeriods, 0x060);
  EXPECT_EQ(a.m_nConditions, 0x26);  // written before the mode
  EXPECT_EQ(a.m_nOrMode, 1);
  EXPECT_EQ(a.m_nFirstDay, 1);
  EXPECT_STREQ(a.m_strCode, "SH600519");
  EXPECT_STREQ(loaded.records[1]->m_strCode, "SZ000001");
  EXPECT_EQ(loaded.records[1]->m_nConditions, 0x40);
  EXPECT_FALSE(dir.exists("WatchData.dat.bad"));
}

// Saving nothing still writes a file holding only the four-byte count 0, and that file loads as no
// records.
TEST(WatchFile, AnEmptyListIsACountOfZero) {
  TempAppDir dir;
  CWatchFile file(dir.file("WatchData.dat"));
  ASSERT_TRUE(file.Save({}));
  EXPECT_EQ(dir.read("WatchData.dat"), Bytes().i32(0).s);
  EXPECT_TRUE(file.Load().records.empty());
}

// A file that does not exist reports not opened, yet not damaged, and yields no records.
TEST(WatchFile, AMissingFileReadsAsEmptyWithoutDamage) {
  TempAppDir dir;
  CWatchFile file(dir.file("WatchData.dat"));
  CWatchFile::LoadResult loaded = file.Load();
  EXPECT_FALSE(loaded.opened);
  EXPECT_FALSE(loaded.damaged);
  EXPECT_TRUE(loaded.records.empty());
}

// Damaged files keep the records before the damage, and the file is copied aside before the next
// save replaces it.
struct DamageCase {
  // Names the case in the test output through the suite's name generator.
  const char* name;
  std::string bytes;
  // How many leading records the load must still return.
  size_t recordsKept;
};

class WatchFileDamage : public ::testing::TestWithParam<DamageCase> {};

// Loads the damaged bytes, saves what survived, and checks that the original bytes sit unchanged
// in WatchData.dat.bad after that save and after a second one.
TEST_P(WatchFileDamage, KeepsTheRecordsBeforeTheDamageAndTheFileAsBad) {
  const DamageCase& c = GetParam();
  TempAppDir dir;
  dir.write("WatchData.dat", c.bytes);
  CWatchFile file(dir.file("WatchData.dat"));
  CWatchFile::LoadResult loaded = file.Load();
  EXPECT_TRUE(loaded.damaged);
  ASSERT_EQ(loaded.records.size(), c.recordsKept);
  if (c.recordsKept > 0) {
    EXPECT_STREQ(loaded.records[0]->m_strCode, "SH600519");
  }

  // Save takes plain pointers, so the loaded records are lent to it while the load result keeps
  // ownership.
  std::vector<const CWatchingContent*> kept;
  for (const auto& r : loaded.records) kept.push_back(r.get());
  ASSERT_TRUE(file.Save(kept));
  EXPECT_EQ(dir.read("WatchData.dat.bad"), c.bytes);
  // The saved file is whole again and a later save does not copy it over the damaged one.
  EXPECT_FALSE(file.Load().damaged);
  ASSERT_TRUE(file.Save(kept));
  EXPECT_EQ(dir.read("WatchData.dat.bad"), c.bytes);
}

// The last field is the second code, SZ000001, a length byte plus eight bytes; cutting five bytes
// breaks it, so only the first record is whole.
std::string TruncatedInSecondRecord() {
  std::string golden = GoldenTwoRecords();
  return golden.substr(0, golden.size() - 5);
}

// A 19-byte class name other than CWatchingContent followed by three strings; nothing is kept.
std::string WrongClass() {
  Bytes b;
  b.i32(1).u16(0xFFFF).u16(1).u16(19).raw("CStockFilterContent");
  b.str("x").str("y").str("z");
  return b.s;
}

// The right class name with schema 2 instead of 1; the fields after it are whole, yet none is
// kept.
std::string WrongSchema() {
  Bytes b;
  b.i32(1).u16(0xFFFF).u16(2).u16(16).raw("CWatchingContent");
  Fields(b, "1", 0, 0x40, 0x26, 0, 1, "SH600519");
  return b.s;
}

// The count claims a million records while one whole record follows; even that record is not kept.
std::string CountBeyondTheFile() {
  Bytes b;
  b.i32(1000000).u16(0xFFFF).u16(1).u16(16).raw("CWatchingContent");
  Fields(b, "1", 0, 0x40, 0x26, 0, 1, "SH600519");
  return b.s;
}

// The truncated count is two bytes where the count needs four.
INSTANTIATE_TEST_SUITE_P(
    Files, WatchFileDamage,
    ::testing::Values(DamageCase{"TruncatedInSecondRecord", TruncatedInSecondRecord(), 1},
                      DamageCase{"TruncatedCount", std::string("\x02\x00", 2), 0},
                      DamageCase{"WrongClass", WrongClass(), 0},
                      DamageCase{"WrongSchema", WrongSchema(), 0},
                      DamageCase{"CountBeyondTheFile", CountBeyondTheFile(), 0}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A record made for a new pick: name watching, some non-empty id, periods 0x40, conditions 0x26,
// AND mode, not running, first day set, and the given code.
TEST(WatchFile, ANewRecordHasThePagesDefaults) {
  std::unique_ptr<CWatchingContent> r(CWatchingContent::NewDefault("SH600519"));
  EXPECT_STREQ(r->m_strName, "watching");
  EXPECT_FALSE(r->m_strId.IsEmpty());
  EXPECT_EQ(r->m_nPeriods, 0x40);
  EXPECT_EQ(r->m_nConditions, 0x26);
  EXPECT_EQ(r->m_nOrMode, 0);
  EXPECT_EQ(r->m_nRunning, 0);
  EXPECT_EQ(r->m_nFirstDay, 1);
  EXPECT_STREQ(r->m_strCode, "SH600519");
}

}  // namespace
