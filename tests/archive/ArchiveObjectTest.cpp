// Objects in the archive: new-class and class-reference tags, back references, the two layouts of a
// record file with a leading count, truncated and hostile files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "tests/archive/ArchiveTestSupport.h"

namespace {

// A record shaped like the program's data records: a fixed block, a flag with an optional block,
// strings and a counted list of strings.
class CTestRecord : public CObject {
  DECLARE_SERIAL(CTestRecord)
 public:
  char m_header[8] = {};
  BYTE m_bHasStyle = 0;
  char m_style[4] = {};
  CString m_strName;
  CString m_strCategory;
  std::vector<CString> m_codes;

  // Storing and loading follow the same order: 8 header bytes, a flag byte, 4 style bytes only
  // when the flag is nonzero, two strings, an int count, then that many strings. On load, a
  // negative count or one that CheckCount refuses sets badCount and leaves m_codes empty. The loop
  // also stops at the first read error.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar.Write(m_header, sizeof m_header);
      ar << m_bHasStyle;
      if (m_bHasStyle) ar.Write(m_style, sizeof m_style);
      ar << m_strName << m_strCategory << static_cast<int>(m_codes.size());
      for (const CString& code : m_codes) ar << code;
      return;
    }
    ar.Read(m_header, sizeof m_header);
    ar >> m_bHasStyle;
    if (m_bHasStyle) ar.Read(m_style, sizeof m_style);
    int n = 0;
    ar >> m_strName >> m_strCategory >> n;
    m_codes.clear();
    // The huge-list case relies on this check: a count of 0x7FFFFFFF is refused with badCount here
    // rather than read.
    if (n < 0 || !ar.CheckCount(static_cast<ULONGLONG>(n), 1)) {
      ar.SetError(CArchive::badCount);
      return;
    }
    for (int i = 0; i < n && !ar.IsError(); ++i) {
      CString code;
      ar >> code;
      m_codes.push_back(code);
    }
  }
};
// Schema 1 is written after the class name. A file naming CTestRecord with schema 2 is refused
// with badSchema.
IMPLEMENT_SERIAL(CTestRecord, CObject, 1)

class CTestPoint : public CObject {
  DECLARE_SERIAL(CTestPoint)
 public:
  int m_n = 0;
  // Set only while loading, from the archive's current object schema.
  // SchemaOfTheObjectBeingLoadedIsVisible expects it to be 3, from IMPLEMENT_SERIAL.
  UINT m_nSchemaSeen = 0;
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_n;
    } else {
      m_nSchemaSeen = ar.GetObjectSchema();
      ar >> m_n;
    }
  }
};
IMPLEMENT_SERIAL(CTestPoint, CObject, 3)

class CTestOtherPoint : public CTestPoint {
  DECLARE_SERIAL(CTestOtherPoint)
};
// Derived from CTestPoint, so reads that ask for CTestPoint accept it. The long-tag test uses it
// to bring in a second class after the short numbers run out.
IMPLEMENT_SERIAL(CTestOtherPoint, CTestPoint, 1)

// A chain of nodes, each owning its child.
class CTestNode : public CObject {
  DECLARE_SERIAL(CTestNode)
 public:
  // Loaded children are owned as well, so freeing the root frees the whole chain.
  ~CTestNode() override { delete m_pChild; }
  int m_n = 0;
  CTestNode* m_pChild = nullptr;
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_n;
      ar.WriteObject(m_pChild);
    } else {
      // A 0 tag reads back as null and ends the chain.
      ar >> m_n >> m_pChild;
    }
  }
};
IMPLEMENT_SERIAL(CTestNode, CObject, 2)

// Known to the registry but not serialisable.
class CTestDynamic : public CObject {
  DECLARE_DYNCREATE(CTestDynamic)
};
IMPLEMENT_DYNCREATE(CTestDynamic, CObject)
[[maybe_unused]] const bool g_bDynamicRegistered = (AfxRegisterClass(RUNTIME_CLASS(CTestDynamic)), true);

std::unique_ptr<CTestRecord> MakeRecord(const char* name, const char* category, std::vector<CString> codes,
                                        bool style) {
  auto r = std::make_unique<CTestRecord>();
  // Header bytes 0x10 to 0x17, the same as RecordBody writes by hand.
  for (int i = 0; i < 8; ++i) r->m_header[i] = static_cast<char>(0x10 + i);
  r->m_bHasStyle = style ? 1 : 0;
  if (style) std::memcpy(r->m_style, "STYL", 4);
  r->m_strName = name;
  r->m_strCategory = category;
  r->m_codes = std::move(codes);
  return r;
}

// The body bytes of MakeRecord's record, written by hand.
std::string RecordBody(const std::string& name, const std::string& category, const std::vector<std::string>& codes,
                       bool style) {
  std::string b = "\x10\x11\x12\x13\x14\x15\x16\x17";
  b += Byte(style ? 1 : 0);
  if (style) b += "STYL";
  // Each string is one length byte followed by its bytes. For example, "KDJ" is 03 then K D J. The
  // list count is a little-endian int32.
  b += Byte(static_cast<uint8_t>(name.size())) + name;
  b += Byte(static_cast<uint8_t>(category.size())) + category;
  b += Le32(static_cast<uint32_t>(codes.size()));
  for (const std::string& c : codes) b += Byte(static_cast<uint8_t>(c.size())) + c;
  return b;
}

// Three records framed as a run of objects: new class, then class references.
std::string ThreeRecordObjects() {
  // The first object writes the class name and takes object number 2, after its class took 1. Each
  // later 0x8001 is a class tag that refers back to class 1.
  return NewClass("CTestRecord", 1) + RecordBody("MACD", "B", {"SH600519"}, true) + Le16(0x8001) +
         RecordBody("KDJ", "A", {}, false) + Le16(0x8001) + RecordBody("RSI", "B", {"SZ000001", "BJ430047"}, false);
}

// Reads a record file: an int32 count, or -1 and then the count; then the records.
std::vector<std::unique_ptr<CTestRecord>> ReadRecordFile(const std::string& bytes, int* pError) {
  CMemFile in(bytes);
  CArchive ar(&in, CArchive::load);
  int count = 0;
  ar >> count;
  // In the newer layout, FF FF FF FF is followed by the count, so FF FF FF FF 03 00 00 00 gives 3.
  // The older layout's 03 00 00 00 alone gives 3 as well.
  if (count == -1) ar >> count;
  std::vector<std::unique_ptr<CTestRecord>> records;
  // A negative count, or one that CheckCount refuses, reads no records. The archive's error is
  // reported as it stands.
  if (count >= 0 && ar.CheckCount(static_cast<ULONGLONG>(count), 2)) {
    for (int i = 0; i < count; ++i) {
      CTestRecord* p = nullptr;
      ar >> p;
      // A null object stops the loop, leaving only the records read before it.
      if (!p) break;
      records.emplace_back(p);
    }
  }
  *pError = ar.GetError();
  return records;
}

void ExpectTheThreeRecords(const std::vector<std::unique_ptr<CTestRecord>>& records) {
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]->m_strName, "MACD");
  EXPECT_EQ(records[0]->m_bHasStyle, 1);
  EXPECT_EQ(std::string(records[0]->m_style, 4), "STYL");
  EXPECT_EQ(records[0]->m_codes, std::vector<CString>{"SH600519"});
  EXPECT_EQ(records[1]->m_strName, "KDJ");
  EXPECT_TRUE(records[1]->m_codes.empty());
  EXPECT_EQ(records[2]->m_strCategory, "B");
  EXPECT_EQ(records[2]->m_codes, (std::vector<CString>{"SZ000001", "BJ430047"}));
  EXPECT_EQ(std::string(records[2]->m_header, 8), "\x10\x11\x12\x13\x14\x15\x16\x17");
}

TEST(ArchiveObjects, FirstObjectCarriesTheClassNameLaterOnesTheClassTag) {
  auto a = MakeRecord("MACD", "B", {"SH600519"}, true);
  auto b = MakeRecord("KDJ", "A", {}, false);
  auto c = MakeRecord("RSI", "B", {"SZ000001", "BJ430047"}, false);
  std::string bytes = StoreBytes([&](CArchive& ar) { ar << a.get() << b.get() << c.get(); });
  EXPECT_EQ(bytes, ThreeRecordObjects());
}

TEST(ArchiveObjects, BothLayoutsOfARecordFileReadTheSameRecords) {
  const std::string layouts[] = {
      Le32(3) + ThreeRecordObjects(),                    // older layout: the count itself
      Le32(0xFFFFFFFFu) + Le32(3) + ThreeRecordObjects(),  // newer layout: -1, then the count
  };
  for (const std::string& file : layouts) {
    int error = -1;
    auto records = ReadRecordFile(file, &error);
    EXPECT_EQ(error, CArchive::none);
    ExpectTheThreeRecords(records);
  }
}

TEST(ArchiveObjects, NullObjectRoundTrips) {
  std::string bytes = StoreBytes([](CArchive& ar) { ar.WriteObject(nullptr); });
  // A null object is written as a single zero tag and reads back as null without error.
  EXPECT_EQ(bytes, Le16(0));
  CMemFile in(bytes);
  CArchive ar(&in, CArchive::load);
  EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CTestRecord)), nullptr);
  EXPECT_FALSE(ar.IsError());
}

TEST(ArchiveObjects, NestedObjectsShareTheNumbering) {
  // The outer node is object 2 (class 1); the inner node refers to class 1 and becomes object 3.
  auto outer = std::make_unique<CTestNode>();
  outer->m_n = 1;
  outer->m_pChild = new CTestNode;
  outer->m_pChild->m_n = 2;
  std::string bytes = StoreBytes([&](CArchive& ar) { ar << outer.get(); });
  // The trailing zero tag is the inner node's null child.
  EXPECT_EQ(bytes, NewClass("CTestNode", 2) + Le32(1) + Le16(0x8001) + Le32(2) + Le16(0));

  CMemFile in(bytes);
  CArchive ar(&in, CArchive::load);
  CTestNode* back = nullptr;
  ar >> back;
  // Ownership is taken before the asserts, so the chain is freed even if an assert fails.
  std::unique_ptr<CTestNode> owner(back);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->m_pChild, nullptr);
  EXPECT_EQ(back->m_pChild->m_n, 2);
  EXPECT_EQ(back->m_pChild->m_pChild, nullptr);
}

TEST(ArchiveObjects, BackReferencesAreRefusedUnlessSharedObjectsAreEnabled) {
  auto p = std::make_unique<CTestPoint>();
  p->m_n = 42;
  std::string bytes = StoreBytes([&](CArchive& ar) { ar << p.get() << p.get(); });
  // Class 1, object 2; the second write is a reference to object 2.
  EXPECT_EQ(bytes, NewClass("CTestPoint", 3) + Le32(42) + Le16(0x0002));

  {
    CMemFile in(bytes);
    CArchive ar(&in, CArchive::load);
    std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(CTestPoint)));
    // Without shared objects, a reference to an object already read returns null and sets
    // sharedObject.
    EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CTestPoint)), nullptr);
    EXPECT_EQ(ar.GetError(), CArchive::sharedObject);
  }
  {
    CMemFile in(bytes);
    CArchive ar(&in, CArchive::load);
    ar.EnableSharedObjects(true);
    std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(CTestPoint)));
    // With shared objects enabled, the same pointer comes back. Only `first` owns it.
    EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CTestPoint)), first.get());
    EXPECT_FALSE(ar.IsError());
  }
}

TEST(ArchiveObjects, NumbersFromSevenFFFOnUseTheLongTag) {
  // Objects 2 .. 0x8000 fill the short numbers; the next class is number 0x8001 and a reference to
  // it, like a reference to an object past 0x7FFE, needs the 0x7FFF escape and a 32-bit tag.
  std::vector<std::unique_ptr<CTestPoint>> points;
  // These 0x7FFF points, all of class 1, take object numbers 2 through 0x8000.
  for (int i = 0; i < 0x7FFF; ++i) {
    points.push_back(std::make_unique<CTestPoint>());
    points.back()->m_n = i;
  }
  auto other1 = std::make_unique<CTestOtherPoint>();
  auto other2 = std::make_unique<CTestOtherPoint>();
  std::string bytes = StoreBytes([&](CArchive& ar) {
    for (auto& p : points) ar << p.get();
    ar << other1.get() << other2.get() << other1.get();
  });
  // The long class tag is 0x80000000 with the class number 0x8001 in it. The long object reference
  // carries 0x8002 with no high bit.
  std::string tail = NewClass("CTestOtherPoint", 1) + Le32(0) +  // class 0x8001, object 0x8002
                     Le16(0x7FFF) + Le32(0x80008001u) + Le32(0) +  // class reference, object 0x8003
                     Le16(0x7FFF) + Le32(0x8002);                  // reference to object 0x8002
  ASSERT_GT(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

  CMemFile in(bytes);
  CArchive ar(&in, CArchive::load);
  ar.EnableSharedObjects(true);
  std::vector<std::unique_ptr<CObject>> back;
  // This reads every point and then both others. The third write, a reference, is read on its own
  // as `again`.
  for (int i = 0; i < 0x7FFF + 2; ++i) back.emplace_back(ar.ReadObject(RUNTIME_CLASS(CTestPoint)));
  CObject* again = ar.ReadObject(RUNTIME_CLASS(CTestPoint));
  ASSERT_FALSE(ar.IsError());
  // The last point written had i = 0x7FFE.
  EXPECT_EQ(static_cast<CTestPoint*>(back[0x7FFE].get())->m_n, 0x7FFE);
  EXPECT_TRUE(back[0x7FFF]->IsKindOf(RUNTIME_CLASS(CTestOtherPoint)));
  EXPECT_EQ(again, back[0x7FFF].get());
}

// A description, the file bytes, and the CArchive error that reading them must end in.
struct Hostile {
  const char* what;
  std::string bytes;
  int error;
};

TEST(ArchiveObjects, HostileTagsAreErrorsNotCrashes) {
  const std::string body = RecordBody("X", "", {}, false);
  const Hostile cases[] = {
      {"unknown class name", NewClass("CNoSuchClass", 1) + body, CArchive::badClass},
      {"class name differing in case", NewClass("CTESTRECORD", 1) + body, CArchive::badClass},
      {"name with an embedded NUL", NewClass(std::string("CTestRecord\0x", 13), 1) + body, CArchive::badClass},
      {"empty class name", NewClass("", 1) + body, CArchive::badClass},
      {"class name longer than any class", Le16(0xFFFF) + Le16(1) + Le16(0xFFF0) + std::string(100, 'C'),
       CArchive::badClass},
      {"other schema", NewClass("CTestRecord", 2) + body, CArchive::badSchema},
      {"class of another family", NewClass("CTestNode", 2) + Le32(1) + Le16(0), CArchive::badClass},
      {"class that cannot be serialised", NewClass("CTestDynamic", 0xFFFF), CArchive::badClass},
      {"class reference before any class", Le16(0x8001) + body, CArchive::badIndex},
      {"class reference out of range", NewClass("CTestRecord", 1) + body + Le16(0x8005) + body, CArchive::badIndex},
      {"class reference naming an object", NewClass("CTestRecord", 1) + body + Le16(0x8002) + body,
       CArchive::badIndex},
      {"object reference out of range", Le16(0x0009), CArchive::badIndex},
      {"object reference naming a class", NewClass("CTestRecord", 1) + body + Le16(0x0001), CArchive::badIndex},
      {"long class reference out of range", Le16(0x7FFF) + Le32(0x80001234u), CArchive::badIndex},
      {"long object reference out of range", Le16(0x7FFF) + Le32(0x7FFFFFFFu), CArchive::badIndex},
      {"long tag cut short", Le16(0x7FFF) + Le16(1), CArchive::endOfFile},
      {"huge list count", NewClass("CTestRecord", 1) + "\x10\x11\x12\x13\x14\x15\x16\x17" + Byte(0) + Byte(1) + "X" +
                              Byte(0) + Le32(0x7FFFFFFF),
       CArchive::badCount},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    CMemFile in(c.bytes);
    CArchive ar(&in, CArchive::load);
    ar.EnableSharedObjects(true);
    std::vector<std::unique_ptr<CObject>> got;
    // Up to three reads, so that cases whose bad tag follows a good first object still reach it.
    // The loop stops at the first error.
    for (int i = 0; i < 3 && !ar.IsError(); ++i) {
      CObject* p = ar.ReadObject(RUNTIME_CLASS(CTestRecord));
      // A back reference can return the pointer just read, and it is kept once so it is not freed
      // twice.
      if (p && (got.empty() || got.back().get() != p)) got.emplace_back(p);
    }
    EXPECT_EQ(ar.GetError(), c.error);
  }
}

TEST(ArchiveObjects, EveryTruncationOfAFileEndsInAnError) {
  const std::string file = Le32(0xFFFFFFFFu) + Le32(3) + ThreeRecordObjects();
  // Every proper prefix, from the empty file up to one byte short, must end in an error with fewer
  // than three records.
  for (size_t n = 0; n < file.size(); ++n) {
    int error = CArchive::none;
    auto records = ReadRecordFile(file.substr(0, n), &error);
    EXPECT_NE(error, CArchive::none) << "cut at " << n;
    EXPECT_LT(records.size(), 3u);
  }
}

TEST(ArchiveObjects, DeepNestingIsRefused) {
  std::string bytes = NewClass("CTestNode", 2) + Le32(0);
  // Each level is a class reference followed by the node's m_n, which makes 201 nested nodes ended
  // by a null child. Reading refuses this depth, and root comes back null.
  for (int i = 0; i < 200; ++i) bytes += Le16(0x8001) + Le32(static_cast<uint32_t>(i));
  bytes += Le16(0);
  CMemFile in(bytes);
  CArchive ar(&in, CArchive::load);
  CTestNode* root = nullptr;
  ar >> root;
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(ar.GetError(), CArchive::tooDeep);
}

TEST(ArchiveObjects, WritingAnUnserialisableObjectFailsTheSave) {
  CTestDynamic dynamic;
  CMemFile out;
  CArchive ar(&out, CArchive::store);
  ar.WriteObject(&dynamic);
  EXPECT_EQ(ar.GetError(), CArchive::badClass);
  // After the failed write, Close reports failure and the memory file is marked as failed.
  EXPECT_FALSE(ar.Close());
  EXPECT_TRUE(out.HasFailed());
}

TEST(ArchiveObjects, SchemaOfTheObjectBeingLoadedIsVisible) {
  CTestPoint p;
  std::string bytes = StoreBytes([&](CArchive& ar) { ar << &p; });
  CMemFile in(bytes);
  CArchive ar(&in, CArchive::load);
  // Outside any object load, the schema reads as -1. It is back to -1 once the load is done.
  EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
  // A null class accepts an object of any class.
  std::unique_ptr<CObject> back(ar.ReadObject(nullptr));
  ASSERT_TRUE(back && back->IsKindOf(RUNTIME_CLASS(CTestPoint)));
  EXPECT_EQ(static_cast<CTestPoint*>(back.get())->m_nSchemaSeen, 3u);
  EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
}

TEST(RuntimeClass, LookupByNameAndDerivation) {
  EXPECT_EQ(CRuntimeClass::FromName("CTestRecord"), RUNTIME_CLASS(CTestRecord));
  // Lookup by name matches case exactly, and a null name finds nothing.
  EXPECT_EQ(CRuntimeClass::FromName("ctestrecord"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
  // Registering a class a second time leaves the lookup unchanged.
  AfxRegisterClass(RUNTIME_CLASS(CTestRecord));  // again: harmless
  EXPECT_EQ(CRuntimeClass::FromName("CTestRecord"), RUNTIME_CLASS(CTestRecord));
  CTestOtherPoint other;
  EXPECT_TRUE(other.IsKindOf(RUNTIME_CLASS(CTestPoint)));
  EXPECT_TRUE(other.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(other.IsKindOf(RUNTIME_CLASS(CTestRecord)));
  EXPECT_TRUE(other.IsSerializable());
  std::unique_ptr<CObject> made(RUNTIME_CLASS(CTestRecord)->CreateObject());
  EXPECT_TRUE(made && made->IsKindOf(RUNTIME_CLASS(CTestRecord)));
}

}  // namespace
