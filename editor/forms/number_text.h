#pragma once
// Numbers as the editor reads and writes them in text boxes and script files.
//
// Every function here uses "." as the decimal point whatever the user's locale: a script
// written on one machine must read back the same on another, and filling a box with a
// sprite's speed must never turn 2.5 into 2.

#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

// The leading number of a text: blanks, tabs and line feeds are skipped wherever they stand;
// then an optional sign, digits, an optional "." part and an optional exponent are read up to
// the first character that cannot continue the number. "&H" and "&O" read hexadecimal and
// octal integers. A text that does not start with a number gives 0.
double numericValue(std::string_view text);

// A whole text that must be a number (surrounding blanks allowed); anything else is a
// TypeMismatch error, a number too large for a double an Overflow error.
double strictNumber(std::string_view text);

// Nearest 16-bit integer, halves to the even neighbour; Overflow error outside -32768..32767.
std::int16_t toInt16(double value);

// The 16-bit integer of a text's leading number (numericValue, then toInt16).
std::int16_t int16OfText(std::string_view text);

// The 16-bit integer of a text that must be a number (strictNumber, then toInt16).
std::int16_t strictInt16(std::string_view text);

// "True" or "False" in any letter case, or a number (non-zero is true); TypeMismatch otherwise.
bool strictBool(std::string_view text);

// Shortest decimal text with up to 15 significant digits: 5 gives "5", 2.5 gives "2.5".
std::string formatNumber(double value);

// Plain decimal integer with a leading "-" when negative.
std::string formatInteger(long long value);

// "True" or "False".
std::string formatBool(bool value);

}  // namespace forms
