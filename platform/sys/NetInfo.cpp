/*
 * Finds the machine's MAC and IPv4 address as text. getifaddrs supplies every IPv4 address with
 * its interface name, and ChooseMacAndIp keeps the first usable one whose interface sysfs shows as
 * a physical Ethernet card with a real hardware address. The sysfs root is a parameter, so the
 * choice can run against another directory tree. ResolveHostName separately rewrites a host name
 * in place to its first IPv4 address.
 */
#include "platform/sys/NetInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cctype>
#include <fstream>

namespace {

std::string ReadFirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Bridges, veth pairs, tunnels and the like have no "device" link: they are not the machine's card.
bool IsPhysicalEthernet(const std::string& sysfsRoot, const std::string& name) {
  // A name with '/' or a leading '.' (such as "..") is refused, so the joined path stays one entry
  // below sysfsRoot.
  if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return false;
  std::string base = sysfsRoot + "/" + name;
  return PathExists(base + "/device") && ReadFirstLine(base + "/type") == "1";
}

// "aa:bb:cc:dd:ee:ff" -> "AABBCCDDEEFF"; "" for anything else or an all-zero address.
std::string HardwareAddress(const std::string& sysfsRoot, const std::string& name) {
  std::string text = ReadFirstLine(sysfsRoot + "/" + name + "/address");
  std::string hex;
  for (char c : text) {
    if (c == ':') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
    hex.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  // "00:1a:2b:3c:4d:5e" becomes "001A2B3C4D5E"; "00:00:00:00:00:00" leaves twelve zeros and is
  // refused, as is any address that is not six bytes.
  if (hex.size() != 12 || hex.find_first_not_of('0') == std::string::npos) return "";
  return hex;
}

std::vector<NetInterfaceAddress> ListIpv4Addresses() {
  std::vector<NetInterfaceAddress> out;
  struct ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (struct ifaddrs* it = list; it; it = it->ifa_next) {
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !it->ifa_name) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const struct sockaddr_in*>(it->ifa_addr);
    if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text))) continue;
    out.push_back({it->ifa_name, text, (it->ifa_flags & IFF_LOOPBACK) != 0});
  }
  freeifaddrs(list);
  return out;
}

}  // namespace

void ChooseMacAndIp(const std::vector<NetInterfaceAddress>& addresses, const std::string& sysfsRoot,
                    CString& mac, CString& ip) {
  mac.Empty();
  ip.Empty();
  for (const NetInterfaceAddress& a : addresses) {
    // The list keeps getifaddrs order, and the first address that passes every test wins.
    // Addresses starting "0." are skipped.
    if (a.loopback || a.ipv4.rfind("0.", 0) == 0) continue;
    if (!IsPhysicalEthernet(sysfsRoot, a.name)) continue;
    std::string hw = HardwareAddress(sysfsRoot, a.name);
    if (hw.empty()) continue;
    mac = hw.c_str();
    ip = a.ipv4.c_str();
    return;
  }
  // Without a match, fixed zero texts are returned instead of empty strings.
  mac = "000000000000";
  ip = "0.0.0.0";
}

void GetLocalMacAndIp(CString& mac, CString& ip) { ChooseMacAndIp(ListIpv4Addresses(), "/sys/class/net", mac, ip); }

void ResolveHostName(std::string& host) {
  if (host.empty()) return;
  struct addrinfo hints = {};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  struct addrinfo* result = nullptr;
  // A failed lookup leaves host unchanged. Only the first result is used, and a host that is
  // already a dotted address comes back unchanged.
  if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || !result) return;
  char text[INET_ADDRSTRLEN] = {};
  const auto* in = reinterpret_cast<const struct sockaddr_in*>(result->ai_addr);
  if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text))) host = text;
  freeaddrinfo(result);
}
