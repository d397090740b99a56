#pragma once
// The machine's network identity for the login request, and host name look-up for the connection.
#include <string>
#include <vector>

#include "platform/mfc/AfxString.h"

// MAC ("001A2B3C4D5E", upper case) and IPv4 address of the first physical interface that is not
// loopback, has an IPv4 address not starting "0." and a non-zero hardware address; "000000000000"
// and "0.0.0.0" when there is none.
void GetLocalMacAndIp(CString& mac, CString& ip);

// Replaces a host name by its first IPv4 address in dotted form; unchanged when the look-up fails.
void ResolveHostName(std::string& host);

// One IPv4 address of an interface, in the system's order.
struct NetInterfaceAddress {
  std::string name;
  std::string ipv4;
  bool loopback = false;
};

// The choice itself, over given addresses and a sysfs root ("/sys/class/net" on the machine):
// physical interfaces have a "device" entry there, Ethernet and Wi-Fi have type 1.
void ChooseMacAndIp(const std::vector<NetInterfaceAddress>& addresses, const std::string& sysfsRoot,
                    CString& mac, CString& ip);
