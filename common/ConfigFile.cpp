#include "common/ConfigFile.h"

#include <cctype>
#include <cstring>
#include <exception>

#include <boost/property_tree/xml_parser.hpp>

#include "common/Log.h"

namespace {

constexpr size_t kMaxPath = 255;
constexpr long kMaxPort = 65535;

// Leading decimal digits of `text` from `from`; -1 when there are none, kMaxPort + 1 when the number
// is too large for a port.
long LeadingNumber(const std::string& text, size_t from) {
  long value = -1;
  for (size_t i = from; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = (value < 0 ? 0 : value) * 10 + (text[i] - '0');
    if (value > kMaxPort) return kMaxPort + 1;
  }
  return value;
}

bool HasHostPart(const std::string& entry) {
  size_t colon = entry.find(':');
  return colon != std::string::npos && colon > 0;
}

// Nodes that the XML reader adds beside the elements: comments and the attribute set.
bool IsMarkupNode(const std::string& name) { return name == "<xmlcomment>" || name == "<xmlattr>"; }

}  // namespace

ConfigFile::ConfigFile(const std::string& path) {
  if (path.size() > kMaxPath) return;
  std::memcpy(m_szPath, path.data(), path.size());
  try {
    boost::property_tree::read_xml(path, m_tree);
    m_bLoaded = true;
  } catch (const std::exception&) {
    m_tree.clear();
  }
}

ConfigFile::~ConfigFile() = default;

std::list<std::string> ConfigFile::GetTradeIpList() {
  std::list<std::string> entries;
  if (!m_bLoaded) return entries;
  auto servers = m_tree.get_child_optional("config.tradeip");
  if (!servers) {
    m_bLoaded = false;
    return entries;
  }
  for (const auto& child : *servers) {
    if (IsMarkupNode(child.first)) continue;
    const std::string& text = child.second.data();
    // A port past 65535 would wrap round to some other port; such an entry is not tried at all.
    if (ServerEntryPort(text) == 0) {
      WriteLog(LOG_WARN, "Halvex.XML: server entry \"%s\" has no valid port, skipped\n", text.c_str());
      continue;
    }
    entries.push_back(text);
  }
  return entries;
}

void SplitHostPort(std::string entry, std::string& host, uint16_t& port) {
  if (!HasHostPart(entry)) return;
  size_t colon = entry.find(':');
  host = entry.substr(0, colon);
  long value = LeadingNumber(entry, colon + 1);
  port = value > 0 && value <= kMaxPort ? static_cast<uint16_t>(value) : 0;
}

int ServerEntryPort(const std::string& entry) {
  long value;
  if (HasHostPart(entry)) {
    value = LeadingNumber(entry, entry.find(':') + 1);
  } else {
    // A bare port is a number and nothing else, blanks around it aside: a dotted address without a
    // port ("10.0.0.1") names no port at all rather than port 10.
    size_t first = entry.find_first_not_of(" \t\r\n");
    size_t last = entry.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) return 0;
    std::string digits = entry.substr(first, last - first + 1);
    value = LeadingNumber(digits, 0);
    if (digits.find_first_not_of("0123456789") != std::string::npos) value = 0;
  }
  return value >= 1 && value <= kMaxPort ? static_cast<int>(value) : 0;
}
