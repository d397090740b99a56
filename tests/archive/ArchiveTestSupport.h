#pragma once
// Helpers shared by the archive tests: little-endian byte builders and archives over bytes.
#include <cstdint>
#include <string>

#include "platform/mfc/AfxArchive.h"

inline std::string Le16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
inline std::string Le32(uint32_t v) { return Le16(static_cast<uint16_t>(v)) + Le16(static_cast<uint16_t>(v >> 16)); }
inline std::string Byte(uint8_t v) { return std::string(1, static_cast<char>(v)); }

// The new-class header: tag 0xFFFF, schema, name length, name.
inline std::string NewClass(const std::string& name, uint16_t schema) {
  return Le16(0xFFFF) + Le16(schema) + Le16(static_cast<uint16_t>(name.size())) + name;
}

// Stores through the callback and returns the bytes written.
template <typename F>
std::string StoreBytes(F&& fill) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    fill(ar);
    ar.Close();
  }
  return file.GetData();
}
