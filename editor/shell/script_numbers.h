#pragma once
// Numbers as a screensaver script carries them.
//
// The script library reads a number token as atoi does: its leading whole number, so "2.5"
// is 2 and "1E20" is 1. The editor keeps fractions (a sprite's speed, an effect's value), and
// the two readers agree as long as numbers are written in plain decimal, never with an
// exponent, and read back by their leading plain decimal number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace editor::Module1 {

// Plain decimal text of a number with as many digits as it needs to read back the same:
// 2.5 gives "2.5", 1E-05 "0.00001", 1E20 "100000000000000000000".
std::string scriptNumberText(double value);

// The leading plain decimal number of a token: blanks, an optional sign, digits with an
// optional "." part; whatever follows (an exponent included) is not part of it. Nothing when
// the token does not start with a number; a number too large for a double is an Overflow error.
std::optional<double> leadingScriptNumber(std::string_view token);

// A value that must be a number: TypeMismatch when the token does not start with one.
double scriptNumber(std::string_view token);

// The whole part of a token's leading number, as the library reads an integer, held in 16
// bits: TypeMismatch when the token does not start with a number, Overflow outside 16 bits.
std::int16_t scriptInt16(std::string_view token);

// The same, but a token that does not start with a number reads as 0.
std::int16_t scriptInt16OrZero(std::string_view token);

// A flag: "True" or "False" in any letter case, or a number whose whole part is not 0 (as
// the library reads it); TypeMismatch for anything else.
bool scriptFlag(std::string_view token);

}  // namespace editor::Module1
