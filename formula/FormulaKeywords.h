#pragma once
// The keyword tables of the formula language: keyword text to code, function code to argument count,
// character classes and the default colours of output lines. Built once per process, read-only after.
#include <string_view>

#include "platform/win/WinTypes.h"

enum FormulaCharClass : int {
  kCharBrace = 1,     // "{" "}": skipped
  kCharSpace = 2,     // blank, tab, CR, LF
  kCharDigit = 3,     // "0"-"9" and "."
  kCharName = 4,      // letters, "_", "#", "$" and every character the map does not hold
  kCharOperator = 5,  // | & + - * / > , < = ) ( ! :
  kCharDQuote = 6,    // skipped
  kCharSQuote = 7,    // string constant delimiter
};

namespace FormulaKeywords {

// Fills the tables on first use; later calls do nothing. Safe from any thread.
void Build();

// The code of a keyword (lower case), or false.
bool Find(std::string_view text, int& code);

// Argument count of a function code, or -1 when the code has no entry.
int ArgCount(int code);

// Class of one byte of lowered formula text.
int CharClass(unsigned char ch);

// Default colour of output line k: entry k mod 5 of the palette.
COLORREF DefaultColor(int k);

// Colour of a colour keyword (9100..9109).
COLORREF KeywordColor(int code);

}  // namespace FormulaKeywords
