/*
 * Parses INI bytes into one Line per text line, each keeping its raw text and line end, and
 * classifies it as blank, comment, section or entry. Look-ups scan linearly: FindSection finds the
 * first matching header, SectionEnd runs to the next header, and FindKey searches only between
 * them. Edits rebuild lines through ParseLine and place them with Insert, which gives them the
 * document's chosen line end, so Serialize reproduces untouched lines byte for byte.
 */
#include "platform/win/IniDocument.h"

#include "platform/win/Encoding.h"

namespace {

constexpr size_t npos = std::string::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view StripQuotes(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

}  // namespace

bool IniNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // A lead byte with a trail compares both bytes exactly, so a trail byte in 'A'..'Z' is never
    // folded; for example 0x81 0x41 does not match 0x81 0x61.
    if (IsGbkLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

CIniDocument::CIniDocument(std::string_view bytes) {
  // Entries above the first section belong to none and are never found; they are kept as they are.
  bool eolChosen = false;
  while (!bytes.empty()) {
    size_t nl = bytes.find('\n');
    std::string_view text = nl == npos ? bytes : bytes.substr(0, nl);
    std::string eol = nl == npos ? "" : "\n";
    // A CR is stripped only when a LF follows it; a lone CR at the end of a last line stays in the
    // text.
    if (!eol.empty() && !text.empty() && text.back() == '\r') {
      text.remove_suffix(1);
      eol = "\r\n";
    }
    // The first line that has an end picks m_eol; a file with no newline at all keeps the CR LF
    // default.
    if (!eolChosen && !eol.empty()) {
      m_eol = eol;
      eolChosen = true;
    }
    m_lines.push_back(ParseLine(std::string(text), eol));
    bytes.remove_prefix(nl == npos ? bytes.size() : nl + 1);
  }
}

CIniDocument::Line CIniDocument::ParseLine(std::string text, std::string eol) {
  Line line;
  std::string_view body = Trim(text);
  if (body.empty()) {
    line.kind = Kind::Blank;
  } else if (body.front() == ';') {
    line.kind = Kind::Comment;
  } else if (body.front() == '[') {
    line.kind = Kind::Section;
    size_t close = body.find(']');
    // A header without ']' takes the rest of the line as its name; "[a]b" is named "a", since
    // close - 1 is the name's length.
    line.name = std::string(Trim(body.substr(1, close == npos ? npos : close - 1)));
  } else {
    // A line without '=' is a key without a value.
    line.kind = Kind::Entry;
    size_t eq = body.find('=');
    // Without '=', substr(0, npos) makes the whole body the name and the value stays empty.
    line.name = std::string(Trim(body.substr(0, eq)));
    if (eq != npos) line.value = std::string(Trim(body.substr(eq + 1)));
  }
  line.text = std::move(text);
  line.eol = std::move(eol);
  return line;
}

size_t CIniDocument::FindSection(std::string_view section) const {
  for (size_t i = 0; i < m_lines.size(); ++i) {
    if (m_lines[i].kind == Kind::Section && IniNamesEqual(m_lines[i].name, section)) return i;
  }
  return npos;
}

size_t CIniDocument::SectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < m_lines.size() && m_lines[i].kind != Kind::Section) ++i;
  return i;
}

size_t CIniDocument::FindKey(size_t header, std::string_view key) const {
  size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    if (m_lines[i].kind == Kind::Entry && IniNamesEqual(m_lines[i].name, key)) return i;
  }
  return npos;
}

std::optional<std::string> CIniDocument::GetValue(std::string_view section, std::string_view key) const {
  size_t header = FindSection(section);
  if (header == npos) return std::nullopt;
  size_t at = FindKey(header, key);
  if (at == npos) return std::nullopt;
  // Quotes are stripped only on reading; the stored value and the line's text keep them.
  return std::string(StripQuotes(m_lines[at].value));
}

std::vector<std::string> CIniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (const Line& line : m_lines) {
    if (line.kind == Kind::Section) names.push_back(line.name);
  }
  return names;
}

std::vector<std::string> CIniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  size_t header = FindSection(section);
  if (header == npos) return names;
  size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    if (m_lines[i].kind == Kind::Entry) names.push_back(m_lines[i].name);
  }
  return names;
}

void CIniDocument::Insert(size_t at, Line line) {
  // The line before the new one must end, or the two would run together.
  if (at > 0 && m_lines[at - 1].eol.empty()) m_lines[at - 1].eol = m_eol;
  line.eol = m_eol;
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void CIniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  size_t header = FindSection(section);
  if (header == npos) {
    // The new header goes last, so its index is the final one; Insert also gives the previous last
    // line an end.
    Insert(m_lines.size(), ParseLine("[" + std::string(section) + "]", m_eol));
    header = m_lines.size() - 1;
  }
  size_t at = FindKey(header, key);
  if (at != npos) {
    std::string eol = m_lines[at].eol;
    // Rebuilding from the stored name keeps the key's original spelling, and copying eol first
    // keeps its line end, including an empty one on a last line.
    m_lines[at] = ParseLine(m_lines[at].name + "=" + std::string(value), eol);
    return;
  }
  // After the section's last entry or comment, so trailing blank lines stay between sections.
  size_t insertAt = header + 1;
  // For "[a]", "x=1", a blank line, "[b]", insertAt ends just after "x=1", leaving the blank line
  // before "[b]".
  for (size_t i = header + 1; i < SectionEnd(header); ++i) {
    if (m_lines[i].kind != Kind::Blank) insertAt = i + 1;
  }
  Insert(insertAt, ParseLine(std::string(key) + "=" + std::string(value), m_eol));
}

void CIniDocument::DeleteKey(std::string_view section, std::string_view key) {
  size_t header = FindSection(section);
  if (header == npos) return;
  size_t at = FindKey(header, key);
  // Only the first matching key is removed; later duplicates remain.
  if (at != npos) m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(at));
}

void CIniDocument::DeleteSection(std::string_view section) {
  size_t header = FindSection(section);
  if (header == npos) return;
  size_t end = SectionEnd(header);
  // Only the first section of that name goes, from its header to the next header; a later
  // duplicate then becomes the one found.
  m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(header),
                m_lines.begin() + static_cast<std::ptrdiff_t>(end));
}

std::string CIniDocument::Serialize() const {
  std::string out;
  for (const Line& line : m_lines) {
    out += line.text;
    out += line.eol;
  }
  return out;
}
