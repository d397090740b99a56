/*
 * Tests the platform helpers that touch the machine: the autostart desktop entry, passing web
 * addresses to the desktop opener, choosing a card's MAC and IP from a sysfs-like tree, host-name
 * resolution, a program's embedded version and the application directory. The fixtures point
 * environment variables and sysfs roots at a temporary directory. BrowserTest puts a script called
 * xdg-open first on PATH. The script appends each argument it receives as one line of a file, so a
 * test can read back exactly what the opener was given.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "common/AppDirectory.h"
#include "common/Log.h"
#include "platform/sys/AutoRun.h"
#include "platform/sys/Browser.h"
#include "platform/sys/FileVersion.h"
#include "platform/sys/NetInfo.h"
#include "platform/win/AppPath.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempAppDir.h"

namespace {

// Reads the whole file as bytes. A missing file yields an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(AutoRunTest, EntryWrittenQuotedAndSwitchedOff) {
  TempAppDir dir;
  // Redirecting XDG_CONFIG_HOME makes the entry land inside the temporary directory.
  ScopedEnv xdg("XDG_CONFIG_HOME", dir.path() + "config");
  std::string entry = dir.path() + "config/autostart/KORVANE.desktop";
  EXPECT_EQ(GetAutoRunEntryPath(), entry);

  EXPECT_FALSE(SetAutoRunValue(nullptr));
  EXPECT_TRUE(SetAutoRunValue("/opt/Kor vane/100%$HOME/KRVTerminal"));
  std::string text = ReadAll(entry);
  EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
  // The file must hold the path in double quotes with % doubled to %% and two backslashes before
  // $. The space needs no escape inside the quotes.
  EXPECT_NE(text.find("Exec=\"/opt/Kor vane/100%%\\\\$HOME/KRVTerminal\"\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Hidden=true"), std::string::npos);

  // An empty value keeps the file but disables it: Hidden=true is written and the Exec line is
  // dropped.
  EXPECT_TRUE(SetAutoRunValue(""));
  text = ReadAll(entry);
  EXPECT_NE(text.find("Hidden=true\n"), std::string::npos);
  EXPECT_EQ(text.find("Exec="), std::string::npos);

  // A newline is refused, since it would start another key line in the entry.
  EXPECT_FALSE(SetAutoRunValue("/bin/x\nExec=/bin/evil"));
}

TEST(AutoRunTest, DefaultsToHomeConfigAndQuotesSpecials) {
  // An empty XDG_CONFIG_HOME falls back to $HOME/.config.
  ScopedEnv xdg("XDG_CONFIG_HOME", "");
  ScopedEnv home("HOME", "/home/someone");
  EXPECT_EQ(GetAutoRunEntryPath(), "/home/someone/.config/autostart/KORVANE.desktop");
  EXPECT_EQ(QuoteDesktopExec("a\"b`c\\d"), "\"a\\\\\"b\\\\`c\\\\\\\\d\"");
}

// A stand-in xdg-open on PATH that records its arguments one per line.
class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string script = m_dir.file("xdg-open");
    // Appends with >>, so several calls add their lines to one file.
    m_dir.write("xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" + m_dir.file("opened") +
                                "\"\n");
    chmod(script.c_str(), 0755);
    // Puts the temporary directory first so this script is found before any other xdg-open.
    m_path = std::make_unique<ScopedEnv>("PATH", m_dir.path() + ":" + std::getenv("PATH"));
  }

  std::string WaitForOpened() {
    // Polls for up to 200 × 10 ms = 2 s for the file to appear. The extra 50 ms lets the script
    // finish writing all of its lines.
    for (int i = 0; i < 200 && !m_dir.exists("opened"); ++i) usleep(10 * 1000);
    usleep(50 * 1000);
    return m_dir.exists("opened") ? m_dir.read("opened") : "";
  }

  TempAppDir m_dir;
  std::unique_ptr<ScopedEnv> m_path;
};

TEST_F(BrowserTest, WebAddressIsOneArgumentWithoutShell) {
  // The address, with its space, ;, $() and backticks, must arrive as exactly one argument line,
  // untouched by any shell.
  OpenUrlInBrowser("https://example.test/a b;touch x?q=$(id)&r=`id`");
  EXPECT_EQ(WaitForOpened(), "https://example.test/a b;touch x?q=$(id)&r=`id`\n");
}

TEST_F(BrowserTest, OtherSchemesAreRefusedAndLogged) {
  InitLog();
  // Other schemes, bare paths and text holding a newline are all refused.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "ftp://x", "http://a\nb"}) {
    OpenUrlInBrowser(url);
  }
  OpenUrlInBrowser("");
  // Gives any opener that was wrongly started time to write before the absence check.
  usleep(100 * 1000);
  EXPECT_FALSE(m_dir.exists("opened"));

  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char name[64];
  // The log is named after the local date under Logs/ in the application directory.
  std::snprintf(name, sizeof(name), "Logs/%04d-%02d-%02d.log", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  std::string log = m_dir.read(name);
  EXPECT_NE(log.find("拒绝打开非网页地址:file:///etc/passwd\n"), std::string::npos);
  // The newline in the address is logged as '?', so the entry stays on one line.
  EXPECT_NE(log.find("拒绝打开非网页地址:http://a?b\n"), std::string::npos);
  // The scheme is matched without regard to case.
  EXPECT_TRUE(IsBrowsableUrl("HTTP://Example.test"));
  // Switches logging off for the tests that follow.
  g_bLogDisabled = 1;
}

// A fake /sys/class/net: eth-like cards have a device link and type 1.
class NetInfoTest : public ::testing::Test {
 protected:
  // A device subdirectory marks a card as physical. address and type are written as one-line
  // files.
  void AddCard(const std::string& name, const std::string& address, bool physical, const std::string& type = "1") {
    std::string base = m_dir.path() + name;
    mkdir(base.c_str(), 0755);
    if (physical) mkdir((base + "/device").c_str(), 0755);
    m_dir.write(name + "/address", address + "\n");
    m_dir.write(name + "/type", type + "\n");
  }
  // The temporary path ends in '/', so the last character is cut to form the root.
  std::string Root() const { return m_dir.path().substr(0, m_dir.path().size() - 1); }

  TempAppDir m_dir;
};

TEST_F(NetInfoTest, FirstPhysicalCardWithAddresses) {
  AddCard("lo", "00:00:00:00:00:00", false, "772");
  AddCard("docker0", "02:42:ac:11:00:01", false);
  AddCard("eth0", "00:00:00:00:00:00", true);
  AddCard("eth1", "0a:1b:2c:3d:4e:5f", true);
  AddCard("eth2", "aa:bb:cc:dd:ee:ff", true);
  AddCard("ib0", "aa:bb:cc:dd:ee:01", true, "32");
  std::vector<NetInterfaceAddress> list = {
      {"lo", "127.0.0.1", true},      {"docker0", "172.17.0.1", false}, {"eth0", "10.0.0.5", false},
      {"ib0", "10.0.0.7", false},     {"eth1", "0.0.0.0", false},       {"eth1", "192.0.2.10", false},
      {"eth2", "192.0.2.20", false},
  };
  CString mac, ip;
  ChooseMacAndIp(list, Root(), mac, ip);
  EXPECT_STREQ(mac, "0A1B2C3D4E5F");
  EXPECT_STREQ(ip, "192.0.2.10");
}

TEST_F(NetInfoTest, DefaultsWhenNoCardQualifies) {
  AddCard("veth1", "0a:1b:2c:3d:4e:5f", false);
  CString mac("x"), ip("y");
  // No listed card qualifies, so the earlier contents "x" and "y" are overwritten with the
  // defaults.
  ChooseMacAndIp({{"veth1", "10.1.1.1", false}, {"../etc", "10.1.1.2", false}}, Root(), mac, ip);
  EXPECT_STREQ(mac, "000000000000");
  EXPECT_STREQ(ip, "0.0.0.0");

  // On this machine: whatever it has, both texts are filled in their forms.
  GetLocalMacAndIp(mac, ip);
  EXPECT_EQ(mac.GetLength(), 12);
  EXPECT_FALSE(ip.IsEmpty());
}

TEST(ResolveHostNameTest, NamesBecomeDottedAddresses) {
  std::string host = "localhost";
  // A name is replaced by its dotted address. An address already dotted is left as it is, and
  // empty text stays empty.
  ResolveHostName(host);
  EXPECT_EQ(host, "127.0.0.1");
  host = "192.0.2.33";
  ResolveHostName(host);
  EXPECT_EQ(host, "192.0.2.33");
  host = "";
  ResolveHostName(host);
  EXPECT_EQ(host, "");
}

TEST(FileVersionTest, RunningProgramCarriesTheBuildVersion) {
  int v[4] = {-1, -1, -1, -1};
  // Reads the version embedded in the running test binary itself.
  ASSERT_TRUE(GetFileVersion(GetModulePath(), v));
  CString text = GetFileVersionString(GetModulePath());
  CString expected;
  expected.Format("%d.%d.%d.%d", v[0], v[1], v[2], v[3]);
  EXPECT_STREQ(text, expected);
  // Pins the version this test binary is built with.
  EXPECT_STREQ(text, "1.0.0.0");
}

TEST(FileVersionTest, FilesWithoutAVersion) {
  TempAppDir dir;
  // A version-looking text outside the version section is no version.
  dir.write("plain.bin", std::string(4096, 'x') + ".krv_version" + std::string(1, '\0') + "2.3.40.65535");
  // Five bytes: an ELF signature and class byte with nothing after them.
  dir.write("short.elf", std::string("\x7f" "ELF\x02", 5));
  EXPECT_STREQ(GetFileVersionString(dir.file("plain.bin").c_str()), "0.0.0.0");
  EXPECT_STREQ(GetFileVersionString(dir.file("short.elf").c_str()), "0.0.0.0");
  EXPECT_STREQ(GetFileVersionString(dir.file("missing.bin").c_str()), "0.0.0.0");
  // A system binary without the program's version section also gives the default.
  EXPECT_STREQ(GetFileVersionString("/bin/sh"), "0.0.0.0");
  EXPECT_STREQ(GetFileVersionString(nullptr), "0.0.0.0");
}

TEST(AppDirectoryTest, FolderFollowsTheAppDirAndModulePathIsTheExecutable) {
  TempAppDir dir;
  // While dir is alive, the application directory is its path, including the trailing '/'.
  EXPECT_STREQ(GetAppDirectory(), dir.path().c_str());
  EXPECT_STREQ(GetModulePath(), GetExecutablePath().c_str());
  // The last twelve characters are the test executable's name.
  EXPECT_EQ(GetModulePath().Right(12), CString("test_helpers"));
}

}  // namespace
