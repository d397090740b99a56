#pragma once
// Reader of the server list "Halvex.XML": <config><tradeip> holds one child per server, whose text is
// "host:port" or a bare port. The program only reads this file.
#include <cstdint>
#include <list>
#include <string>

#include <boost/property_tree/ptree.hpp>

class ConfigFile {
 public:
  // Reads and parses the whole file. A missing, unreadable or malformed file (or a path of more than
  // 255 characters) leaves the object not loaded; nothing is shown or logged.
  explicit ConfigFile(const std::string& path);
  virtual ~ConfigFile();

  // The text of every server entry under config.tradeip, in document order and exactly as written.
  // XML comments and the attributes of tradeip are not entries; an entry whose port is not 1..65535
  // is left out with a log line. Empty when the file did not load or has no config.tradeip.
  std::list<std::string> GetTradeIpList();

  bool IsLoaded() const { return m_bLoaded; }

 private:
  char m_szPath[256] = {};
  boost::property_tree::ptree m_tree;
  bool m_bLoaded = false;
};

// Splits "host:port" at the first ':' when it is not the first character: host gets the text before
// it, port the leading decimal digits after it (0 when there are none or when they exceed 65535).
// Without a ':' after the first character, neither output is touched.
void SplitHostPort(std::string entry, std::string& host, uint16_t& port);

// The port an entry names: the leading digits after the first ':' found after the first character,
// or for a bare port the whole text (blanks around it aside) when it is a decimal number. 0 when that
// is not a port of 1..65535.
int ServerEntryPort(const std::string& entry);
