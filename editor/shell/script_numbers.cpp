/*
 * Converts between the plain decimal text a script carries and the editor's numbers, 16-bit
 * integers and flags. numberParts finds a token's leading sign, whole digits and fraction digits
 * once. The integer and flag readers use only the whole digits. leadingScriptNumber rebuilds the
 * digits into a fixed-notation string for from_chars, so an exponent or any trailing text is never
 * read. A token without a number raises TypeMismatch and a value out of range raises Overflow,
 * except where the optional or OrZero reader returns nothing or 0.
 */
#include "editor/shell/script_numbers.h"

#include "editor/forms/vb_errors.h"

#include <charconv>

namespace editor::Module1 {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the leading number of a token lies: its sign, its whole digits and its fraction digits.
struct NumberParts {
    // Set only by a leading "-"; a "+" leaves it false.
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
};

// Nothing only when neither whole nor fraction digits follow the blanks and sign: "-", "." and
// "abc" give nothing, ".5" gives an empty whole part and fraction "5", and "7." gives whole "7"
// with an empty fraction. Only the space counts as a blank.
std::optional<NumberParts> numberParts(std::string_view token) {
    std::size_t i = 0;
    while (i < token.size() && token[i] == ' ') ++i;
    NumberParts parts;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) parts.negative = token[i++] == '-';
    const std::size_t wholeStart = i;
    while (i < token.size() && isDigit(token[i])) ++i;
    parts.whole = token.substr(wholeStart, i - wholeStart);
    if (i < token.size() && token[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < token.size() && isDigit(token[i])) ++i;
        parts.fraction = token.substr(fractionStart, i - fractionStart);
    }
    if (parts.whole.empty() && parts.fraction.empty()) return std::nullopt;
    return parts;
}

// The loop stops as soon as the value passes 32768, so the long cannot overflow even for hundreds
// of digits. 32768 itself is let through so that "-32768" reads as the 16-bit minimum, while
// "32768" fails the later check. The fraction is ignored: "-2.9" gives -2.
std::int16_t int16OfParts(const NumberParts& parts) {
    long value = 0;
    for (char c : parts.whole) {
        value = value * 10 + (c - '0');
        if (value > 32768) forms::raise(forms::ErrorKind::Overflow, "Overflow");
    }
    if (parts.negative) value = -value;
    if (value > 32767) forms::raise(forms::ErrorKind::Overflow, "Overflow");
    return static_cast<std::int16_t>(value);
}

}  // namespace

std::string scriptNumberText(double value) {
    // Without this, to_chars would write negative zero as "-0".
    if (value == 0) return "0";  // also for -0
    // Fixed notation in its shortest form that reads back the same; the longest, the smallest
    // subnormal number, takes some 330 characters.
    char buffer[400];
    // With no precision, fixed format gives the shortest digits that read back as the same double.
    // A failure can only mean the buffer was too short, and it is reported as Overflow.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) forms::raise(forms::ErrorKind::Overflow, "Overflow");
    return std::string(buffer, end);
}

std::optional<double> leadingScriptNumber(std::string_view token) {
    const auto parts = numberParts(token);
    if (!parts) return std::nullopt;
    // Only the magnitude goes to from_chars; the sign is applied at the end. An empty whole part
    // becomes "0", so ".5" is parsed as "0.5".
    std::string digits(parts->whole.empty() ? "0" : parts->whole);
    if (!parts->fraction.empty()) digits += "." + std::string(parts->fraction);
    double magnitude = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude,
                                           std::chars_format::fixed);
    (void)ptr;
    // from_chars reports both overflow and underflow this way and leaves magnitude untouched. The
    // whole digits tell the two apart: a nonzero whole part means the value is too large.
    if (ec == std::errc::result_out_of_range) {
        // Digits after the point alone never overflow: such a number is merely tiny.
        if (parts->whole.find_first_not_of('0') != std::string_view::npos)
            forms::raise(forms::ErrorKind::Overflow, "Overflow");
        magnitude = 0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    // "-0" gives negative zero.
    return parts->negative ? -magnitude : magnitude;
}

double scriptNumber(std::string_view token) {
    const auto value = leadingScriptNumber(token);
    if (!value) forms::raise(forms::ErrorKind::TypeMismatch, "Type mismatch");
    return *value;
}

// Example: "2.9" gives 2, "abc" raises TypeMismatch and "40000" raises Overflow.
std::int16_t scriptInt16(std::string_view token) {
    const auto parts = numberParts(token);
    if (!parts) forms::raise(forms::ErrorKind::TypeMismatch, "Type mismatch");
    return int16OfParts(*parts);
}

// Only a missing number becomes 0; "40000" still raises Overflow.
std::int16_t scriptInt16OrZero(std::string_view token) {
    const auto parts = numberParts(token);
    return parts ? int16OfParts(*parts) : 0;
}

// Spaces are dropped before the word comparison, so "t rue" counts as TRUE. For a number only the
// whole part decides: "0.7" and "00" are false, "-3" is true.
bool scriptFlag(std::string_view token) {
    std::string upper;
    for (char c : token)
        if (c != ' ') upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (upper == "TRUE") return true;
    if (upper == "FALSE") return false;
    const auto parts = numberParts(token);
    if (!parts) forms::raise(forms::ErrorKind::TypeMismatch, "Type mismatch");
    return parts->whole.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace editor::Module1
