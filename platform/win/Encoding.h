#pragma once
// Text conversion between the program's GBK bytes and the UTF-8 of files, protocol fields and Qt.
// Characters that have no form in the target encoding become '?'; invalid input bytes too (one '?'
// for a bad or cut-off sequence; the byte after it is kept).
#include <string>
#include <string_view>

std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);
// The wide form is this system's wchar_t (UTF-32).
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToGbk(std::wstring_view wide);

// True when byte c starts a GBK double-byte character (0x81..0xFE).
inline bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
