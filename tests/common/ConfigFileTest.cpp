/*
 * Checks how ConfigFile extracts server entries from the <tradeip> element of a Halvex.XML file.
 * It also checks the two helpers that split an entry into host and port. GetTradeIpList keeps the
 * text of each child element in document order, skips entries whose port is outside 1..65535 and
 * logs them, and returns an empty list for any file that is missing, broken or has the wrong root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <string>

#include "common/ConfigFile.h"
#include "common/Log.h"
#include "tests/support/TempAppDir.h"

namespace {

// Rewrites the same Halvex.XML each time and loads a new ConfigFile, so the cases do not affect
// one another.
std::list<std::string> ListOf(const TempAppDir& dir, const std::string& xml) {
  dir.write("Halvex.XML", xml);
  ConfigFile file(dir.file("Halvex.XML"));
  return file.GetTradeIpList();
}

using Entries = std::list<std::string>;

TEST(ConfigFileTest, ServerEntries) {
  TempAppDir dir;
  const struct {
    const char* what;
    const char* xml;
    Entries expected;
  } cases[] = {
      {"children of any name in document order",
       "<config><tradeip><ip>a.example:8000</ip><server>10.0.0.2:9000</server><x>7000</x></tradeip></config>",
       {"a.example:8000", "10.0.0.2:9000", "7000"}},
      {"blanks are kept", "<config><tradeip><ip> host:8000 </ip></tradeip></config>", {" host:8000 "}},
      {"comments are not servers",
       "<config><tradeip><!-- old.example:8000 --><ip>new.example:8000</ip></tradeip></config>",
       {"new.example:8000"}},
      {"attributes are not servers",
       "<config><tradeip name=\"main\"><ip>h:1</ip></tradeip></config>", {"h:1"}},
      {"declaration and outer comment",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- list -->\n<config>\n  <tradeip>\n    <a>h:65535</a>\n  "
       "</tradeip>\n</config>\n",
       {"h:65535"}},
      {"ports outside 1..65535 are skipped",
       "<config><tradeip><a>h:70000</a><b>h:0</b><c>h:</c><d>:8000</d><e>10.0.0.1</e><f>99999</f>"
       "<g>h:x1</g><h>h:8001</h><i></i></tradeip></config>",
       {"h:8001"}},
      {"two colons: port is the digits after the first",
       "<config><tradeip><a>h:80:90</a></tradeip></config>", {"h:80:90"}},
      {"no tradeip", "<config><other>h:1</other></config>", {}},
      {"empty tradeip", "<config><tradeip/></config>", {}},
      {"wrong root", "<settings><tradeip><a>h:1</a></tradeip></settings>", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListOf(dir, c.xml), c.expected) << c.what;
}

// Each of these must give an empty list rather than an error: an empty file, an unclosed tag, a
// cut-off closing tag, binary bytes and plain text.
TEST(ConfigFileTest, BrokenFilesGiveAnEmptyList) {
  TempAppDir dir;
  const std::string files[] = {
      "",
      "<config><tradeip><ip>h:1</ip>",
      "<config><tradeip><ip>h:1</ip></tradeip></conf",
      std::string("\0\xff\xfe<\0c\x01\x02", 8),
      "not xml at all",
  };
  for (const std::string& bytes : files) {
    EXPECT_TRUE(ListOf(dir, bytes).empty());
  }
  ConfigFile missing(dir.file("none.XML"));
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_TRUE(missing.GetTradeIpList().empty());
  // A folder path is accepted as a path, but it yields no entries.
  ConfigFile folder(dir.path());
  EXPECT_TRUE(folder.GetTradeIpList().empty());
  ConfigFile tooLong(std::string(300, 'a'));
  EXPECT_FALSE(tooLong.IsLoaded());
}

// The file loads, yet after a lookup that finds no <tradeip> the object reports itself as not
// loaded.
TEST(ConfigFileTest, MissingPathUnloads) {
  TempAppDir dir;
  dir.write("Halvex.XML", "<config/>");
  ConfigFile file(dir.file("Halvex.XML"));
  EXPECT_TRUE(file.IsLoaded());
  EXPECT_TRUE(file.GetTradeIpList().empty());
  EXPECT_FALSE(file.IsLoaded());
}

// InitLog writes into the app folder's Logs directory. Every file there is read, because the log
// file's name is not fixed by this test.
TEST(ConfigFileTest, SkippedEntryIsLogged) {
  TempAppDir dir;
  InitLog();
  ListOf(dir, "<config><tradeip><a>bad.example:70000</a></tradeip></config>");
  std::string log;
  for (const auto& e : std::filesystem::directory_iterator(dir.file("Logs"))) log += dir.read("Logs/" + e.path().filename().string());
  EXPECT_NE(log.find("bad.example:70000"), std::string::npos) << log;
  // Turns logging back off so later tests start from the state they expect before start-up.
  g_bLogDisabled = 1;
}

// host and port start as sentinels, so the cases show which outputs are left untouched. With no
// colon or an empty host, neither output changes. A port that is not a number or is out of range
// is set to 0, while the host is still set.
TEST(ConfigFileTest, SplitHostPort) {
  const struct {
    const char* entry;
    const char* host;
    uint16_t port;
  } cases[] = {
      {"10.0.0.1:8000", "10.0.0.1", 8000},
      {" h:8000", " h", 8000},
      {"h:", "h", 0},
      {"h:abc", "h", 0},
      {"h:80:90", "h", 80},
      {"h:8000 ", "h", 8000},
      {"h:70000", "h", 0},  // out of range: no port rather than a wrapped one
      {"h:65535", "h", 65535},
      {":8000", "unset", 1},
      {"8000", "unset", 1},
      {"", "unset", 1},
  };
  for (const auto& c : cases) {
    std::string host = "unset";
    uint16_t port = 1;
    SplitHostPort(c.entry, host, port);
    EXPECT_EQ(host, c.host) << c.entry;
    EXPECT_EQ(port, c.port) << c.entry;
  }
}

// With no colon the whole entry is the port. Leading blanks and a trailing newline are allowed,
// but any other trailing character, a sign, a dot or an overflowing value gives 0.
TEST(ConfigFileTest, ServerEntryPort) {
  EXPECT_EQ(ServerEntryPort("h:8000"), 8000);
  EXPECT_EQ(ServerEntryPort("8000"), 8000);
  EXPECT_EQ(ServerEntryPort(" 8000"), 8000);
  EXPECT_EQ(ServerEntryPort(":8000"), 0);
  EXPECT_EQ(ServerEntryPort("h:65536"), 0);
  EXPECT_EQ(ServerEntryPort("99999999999999999999"), 0);
  EXPECT_EQ(ServerEntryPort("-5"), 0);
  EXPECT_EQ(ServerEntryPort("10.0.0.1"), 0);
  EXPECT_EQ(ServerEntryPort(" 8000\n"), 8000);
  EXPECT_EQ(ServerEntryPort("8000x"), 0);
}

}  // namespace
