#pragma once
// The bytes of an archive file written by hand from its layout, for tests that compare what the
// program writes with what the layout says and feed it damaged files.
#include <string>

struct ArchiveBytes {
  std::string b;
  ArchiveBytes& i32(int v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<char>((static_cast<unsigned>(v) >> (8 * k)) & 0xFF));
    return *this;
  }
  ArchiveBytes& u16(unsigned v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>((v >> 8) & 0xFF));
    return *this;
  }
  // A string: its length in one byte below 255, else 0xFF and 16 bits below 0xFFFE, else 0xFF, 0xFFFF
  // and 32 bits; then its bytes.
  ArchiveBytes& str(const std::string& s) {
    if (s.size() < 255) {
      b.push_back(static_cast<char>(s.size()));
    } else if (s.size() < 0xFFFE) {
      b.push_back(static_cast<char>(0xFF));
      u16(static_cast<unsigned>(s.size()));
    } else {
      b.push_back(static_cast<char>(0xFF));
      u16(0xFFFF);
      i32(static_cast<int>(s.size()));
    }
    b += s;
    return *this;
  }
  ArchiveBytes& raw(const std::string& s) {
    b += s;
    return *this;
  }
  // The tag of a new class: 0xFFFF, schema, name length, name.
  ArchiveBytes& newClass(const std::string& name, unsigned schema = 1) {
    return u16(0xFFFF).u16(schema).u16(static_cast<unsigned>(name.size())).raw(name);
  }
};
