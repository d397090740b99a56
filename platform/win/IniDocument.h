#pragma once
// One INI file held as its lines, for the private-profile functions. Lines that a change does not
// touch keep their exact bytes (comments, blank lines, spacing, line ends), so rewriting a file
// changes only the entry that was set.
//
// Sections and keys match without regard to ASCII letter case; the second byte of a GBK character is
// never case-folded. The first section of a name and the first key of a name in it win.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CIniDocument {
 public:
  // Parses any bytes: text without structure gives an empty document, never an error.
  explicit CIniDocument(std::string_view bytes = {});

  // The value of a key: blanks around it trimmed, one pair of surrounding quotes removed.
  std::optional<std::string> GetValue(std::string_view section, std::string_view key) const;
  std::vector<std::string> SectionNames() const;
  // Key names of the first section of that name; empty when it is missing.
  std::vector<std::string> KeyNames(std::string_view section) const;

  // Sets a key, adding the section at the end and the key after the section's last entry when they
  // are missing. An existing key keeps its spelling and place.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);
  void DeleteKey(std::string_view section, std::string_view key);
  // Removes the section's header and every line up to the next section.
  void DeleteSection(std::string_view section);

  std::string Serialize() const;

 private:
  enum class Kind { Blank, Comment, Section, Entry };
  struct Line {
    Kind kind = Kind::Blank;
    std::string text;  // without the line end
    std::string eol;   // "\r\n", "\n" or "" for a last line without one
    std::string name;  // section or key name, trimmed
    std::string value; // raw value of an entry, trimmed
  };

  static Line ParseLine(std::string text, std::string eol);
  // Index of the first header of that section, or npos.
  size_t FindSection(std::string_view section) const;
  // One past the last line of the section that starts at `header`.
  size_t SectionEnd(size_t header) const;
  size_t FindKey(size_t header, std::string_view key) const;
  void Insert(size_t at, Line line);

  std::vector<Line> m_lines;
  std::string m_eol = "\r\n";  // line end of new lines: the file's own, CR LF for a new file
};

// ASCII case-insensitive equality that steps over GBK double-byte characters whole.
bool IniNamesEqual(std::string_view a, std::string_view b);
