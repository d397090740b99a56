/*
 * Builds one process-wide set of lookup tables from constant entry lists. It maps keyword text to
 * a code for operators, line styles, series names and functions, maps each function code to its
 * argument count, and gives each of the 256 byte values a character class. Every public function
 * reaches the tables through GetTables, whose function-local static is constructed once on first
 * call, so Build only forces that construction early. Find looks keys up by string_view without
 * building a std::string, through the transparent hash and std::equal_to<>. Colours come from two
 * fixed palettes, indexed by output line or by keyword code.
 */
#include "formula/FormulaKeywords.h"

#include <array>
#include <string>
#include <unordered_map>

#include "formula/FormulaCodes.h"

namespace {

// Marking the hash transparent lets find() take a string_view; std::hash gives a std::string and a
// string_view of the same characters equal values, so stored keys and probes hash alike.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Tables {
  // Several texts share one code, as "||" and "or", or "c" and "close"; the text is the key, and
  // emplace leaves an existing key unchanged if a text repeats.
  std::unordered_map<std::string, int, TextHash, std::equal_to<>> keywords;
  std::unordered_map<int, int> argCounts;
  // Value-initialised to zero, and zero means unmapped; CharClass turns it into kCharName.
  std::array<unsigned char, 256> classes{};
};

struct Entry {
  const char* text;
  int code;
};

// The lexer tries two-character texts such as ">=" before single characters, so both spellings
// must be here; "!=", "<>" and "><" all give 4009.
constexpr Entry kOperators[] = {
    {":", 1001}, {":=", 1002}, {"or", 2001}, {"||", 2001}, {"and", 3001}, {"&&", 3001},
    {">", 4001}, {"<", 4002}, {">=", 4005}, {"<=", 4006}, {"=", 4008}, {"!=", 4009},
    {"<>", 4009}, {"><", 4009}, {"+", 5001}, {"-", 5002}, {"*", 6001}, {"/", 6002},
    {"*-", 6003}, {"/-", 6004}, {"(", 9001}, {")", 9002}, {",", 9005},
};

// The ten colour entries, 9100 to 9109, index kKeywordColors in this same order through
// KeywordColor; thickness codes 9301 to 9307 become widths 1 to 7 in the lexer.
constexpr Entry kStyles[] = {
    {"volstick", 9010}, {"stick", 9011}, {"circledot", 9012}, {"pointdot", 9013},
    {"linestick", 9014}, {"crossdot", 9015}, {"colorstick", 9016}, {"buycase", 9017},
    {"sellcase", 9018}, {"colorred", 9100}, {"colorgreen", 9101}, {"colorblue", 9102},
    {"coloryellow", 9103}, {"colororange", 9104}, {"colorpurple", 9105}, {"colorblack", 9106},
    {"colorwhite", 9107}, {"colormagenta", 9108}, {"colorcyan", 9109}, {"linethick1", 9301},
    {"linethick2", 9302}, {"linethick3", 9303}, {"linethick4", 9304}, {"linethick5", 9305},
    {"linethick6", 9306}, {"linethick7", 9307},
};

constexpr Entry kSeries[] = {
    {"open", 9521}, {"o", 9521}, {"close", 9522}, {"c", 9522}, {"high", 9523}, {"h", 9523},
    {"low", 9524}, {"l", 9524}, {"advance", 9525}, {"weekday", 9526}, {"day", 9527},
    {"month", 9528}, {"year", 9529}, {"hour", 9530}, {"minute", 9531}, {"amount", 9532},
    {"vol", 9533}, {"volume", 9533}, {"v", 9533}, {"decline", 9537}, {"capital", 9538},
    {"indexo", 9541}, {"indexc", 9542}, {"indexh", 9543}, {"indexl", 9544}, {"indexv", 9545},
    {"indexa", 9546}, {"indexdec", 9547}, {"indexadv", 9548}, {"buyvol", 9550},
    {"sellvol", 9551}, {"isbuyorder", 9552}, {"activebuyvol", 9553}, {"activesellvol", 9554},
    {"time", 9560}, {"date", 9561}, {"volunit", 9580},
};

struct Function {
  const char* text;
  int code;
  int args;
};

// The args field is what ArgCount returns for the code; entries are grouped by argument count, not
// ordered by code.
constexpr Function kFunctions[] = {
    {"abs", 8002, 1}, {"exp", 8003, 1}, {"reverse", 8006, 1}, {"ln", 8008, 1}, {"not", 8009, 1},
    {"sgn", 8010, 1}, {"log", 8011, 1}, {"sqrt", 8013, 1}, {"bidprice", 8048, 1},
    {"bidvol", 8049, 1}, {"askprice", 8050, 1}, {"askvol", 8051, 1}, {"finance", 8052, 1},
    {"dynainfo", 8053, 1}, {"barscount", 8101, 1}, {"barslast", 8102, 1},
    {"barssince", 8103, 1}, {"sin", 8109, 1}, {"cos", 8110, 1}, {"tan", 8111, 1},
    {"asin", 8112, 1}, {"acos", 8113, 1}, {"atan", 8114, 1}, {"intpart", 8116, 1},
    {"winner", 8126, 1}, {"cost", 8127, 1}, {"ceiling", 8136, 1}, {"floor", 8138, 1},

    {"max", 8001, 2}, {"min", 8004, 2}, {"mod", 8005, 2}, {"pow", 8012, 2}, {"avedev", 8030, 2},
    {"count", 8031, 2}, {"cross", 8032, 2}, {"devsq", 8033, 2}, {"ema", 8034, 2},
    {"hhv", 8035, 2}, {"llv", 8036, 2}, {"ref", 8039, 2}, {"ma", 8040, 2}, {"std", 8041, 2},
    {"stdp", 8042, 2}, {"sum", 8043, 2}, {"varp", 8044, 2}, {"var", 8045, 2},
    {"sumbars", 8047, 2}, {"expmema", 8060, 2}, {"mema", 8061, 2}, {"backset", 8100, 2},
    {"dma", 8104, 2}, {"hhvbars", 8105, 2}, {"llvbars", 8106, 2}, {"forcast", 8107, 2},
    {"slope", 8108, 2}, {"backset2", 8115, 2}, {"reflast", 8117, 2}, {"refbegin", 8118, 2},
    {"zig", 8121, 2}, {"deploysum", 8129, 2}, {"polyline", 8131, 2}, {"filter", 8137, 2},

    {"if", 8007, 3}, {"sar", 8037, 3}, {"sarturn", 8038, 3}, {"sma", 8046, 3},
    {"valueaverage", 8119, 3}, {"floatcommercetype", 8120, 3}, {"peak", 8122, 3},
    {"peakbars", 8123, 3}, {"through", 8124, 3}, {"throughbars", 8125, 3},
    {"setlinewidth", 8132, 3}, {"polylinevalue", 8133, 3}, {"polylinetime", 8134, 3},
    {"between", 8135, 3}, {"longcross", 8139, 3}, {"range", 8140, 3}, {"drawicon", 8141, 3},
    {"drawtext", 8143, 3},

    {"deployref", 8128, 4}, {"deploywin", 8130, 4},

    {"drawline", 8142, 5}, {"stickline", 8145, 5},
};
// Checked at compile time, so adding or removing a function needs this count changed too.
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 84, "the language has 84 functions");

// DefaultColor cycles through these five by output line index.
constexpr COLORREF kDefaultColors[5] = {0xFFB24E, 0x16CCFA, 0xEF7A9E, 0x2B7DD9, 0xFFFFFF};
constexpr COLORREF kKeywordColors[10] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00F2FF, 0x277FFF,
                                         0xA449A3, 0x000000, 0xFFFFFF, 0xFF00FF, 0xFFFF00};

// The reserve calls only avoid rehashing while the lists are inserted; argCounts is keyed by code,
// so aliases of one function would share an entry.
Tables MakeTables() {
  Tables t;
  t.keywords.reserve(300);
  for (const Entry& e : kOperators) t.keywords.emplace(e.text, e.code);
  for (const Entry& e : kStyles) t.keywords.emplace(e.text, e.code);
  for (const Entry& e : kSeries) t.keywords.emplace(e.text, e.code);
  t.argCounts.reserve(100);
  for (const Function& f : kFunctions) {
    t.keywords.emplace(f.text, f.code);
    t.argCounts.emplace(f.code, f.args);
  }
  t.classes.fill(0);
  for (char c = '0'; c <= '9'; ++c) t.classes[static_cast<unsigned char>(c)] = kCharDigit;
  t.classes['.'] = kCharDigit;
  // Only lower case letters are mapped because the text is lowered first; upper case bytes stay 0
  // and still read as name characters.
  for (char c = 'a'; c <= 'z'; ++c) t.classes[static_cast<unsigned char>(c)] = kCharName;
  for (char c : std::string_view("_#$")) t.classes[static_cast<unsigned char>(c)] = kCharName;
  // "!", "&" and "|" are operator characters although alone they form no operator; the lexer
  // rejects them unless they begin a pair such as "!=" or "&&".
  for (char c : std::string_view("|&+-*/>,<=)(!:")) t.classes[static_cast<unsigned char>(c)] = kCharOperator;
  for (char c : std::string_view(" \t\r\n")) t.classes[static_cast<unsigned char>(c)] = kCharSpace;
  t.classes['{'] = kCharBrace;
  t.classes['}'] = kCharBrace;
  t.classes['"'] = kCharDQuote;
  t.classes['\''] = kCharSQuote;
  return t;
}

// A function-local static is initialised exactly once even with concurrent first calls, and the
// reference stays valid until the program ends.
const Tables& GetTables() {
  static const Tables tables = MakeTables();
  return tables;
}

}  // namespace

namespace FormulaKeywords {

// Only triggers construction, so the first real lookup does not pay for filling the tables.
void Build() { (void)GetTables(); }

// The match is exact and case-sensitive, so callers pass lowered text; code is left untouched when
// nothing is found.
bool Find(std::string_view text, int& code) {
  const Tables& t = GetTables();
  auto it = t.keywords.find(text);
  if (it == t.keywords.end()) return false;
  code = it->second;
  return true;
}

// Gives -1 for any code that is not a function, such as an operator or series code.
int ArgCount(int code) {
  const Tables& t = GetTables();
  auto it = t.argCounts.find(code);
  return it == t.argCounts.end() ? -1 : it->second;
}

// Every byte that no list maps, including upper case letters and bytes from 0x80 up, comes back as
// kCharName, so class 0 never leaves this function.
int CharClass(unsigned char ch) {
  int c = GetTables().classes[ch];
  return c == 0 ? kCharName : c;  // anything unmapped (GBK bytes, other symbols) may be in a name
}

// The double modulo keeps negative k in range: k = -1 gives -1 % 5 = -1, then 4 % 5 = 4; k = 7
// gives 2.
COLORREF DefaultColor(int k) { return kDefaultColors[((k % 5) + 5) % 5]; }

// Codes outside the ten colour codes give 0 instead of reading past the palette.
COLORREF KeywordColor(int code) {
  int i = code - fcode::kColorFirst;
  return (i >= 0 && i < 10) ? kKeywordColors[i] : 0;
}

}  // namespace FormulaKeywords
