// Typed patterns and names of any bytes: CRomSpell::Match and the initials conversion must stay
// within the texts they are given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/RomSpell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CRomSpell spell;
  if (size < 2) return 0;
  size_t nameSize = data[0] % size;
  size_t codeSize = data[1] % 40;
  const char* rest = reinterpret_cast<const char*>(data + 2);
  size_t restSize = size - 2;
  if (nameSize > restSize) nameSize = restSize;

  // Exactly sized copies, so that any read past the given lengths is caught.
  std::vector<char> name(rest, rest + nameSize);
  name.push_back('\0');
  std::string pattern(rest + nameSize, restSize - nameSize);
  std::string code(pattern.substr(0, codeSize < pattern.size() ? codeSize : pattern.size()));

  int nameLength = static_cast<int>(nameSize);
  int patternLength = static_cast<int>(pattern.size());
  int result = spell.Match(name.data(), nameLength, code.c_str(), pattern.c_str(), patternLength);
  if (result != -1 && result != 0 && result != 10) __builtin_trap();

  std::string text(rest, restSize);
  ConvertToPinyinInitials(text);
  for (size_t i = 0; i + 1 < restSize && i < 64; ++i) {
    char probe[3] = {rest[i], rest[i + 1], '\0'};
    spell.FindInLetterRow(static_cast<BYTE>(data[0] % 30), probe);
  }
  return 0;
}
