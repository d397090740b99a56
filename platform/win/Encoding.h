#pragma once
// Text conversion between the program's GBK bytes and the UTF-8 of files, protocol fields and Qt.
// Characters that have no form in the target encoding become '?'; invalid input bytes too.
#include <string>
#include <string_view>

std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);

// True when byte c starts a GBK double-byte character (0x81..0xFE).
inline bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
