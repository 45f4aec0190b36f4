/*
 * Turns text into numbers and back, always with "." as the decimal point. numericValue drops every
 * blank, tab and line feed, tries an "&H" or "&O" integer before a decimal number, and falls back
 * to 0. strictNumber trims only the ends and raises TypeMismatch unless the whole text is used.
 * Both rely on readDecimal, which copies the accepted characters into a plain form for
 * std::from_chars, and the 16-bit and boolean readers build on them.
 */
#include "editor/forms/number_text.h"

#include "editor/forms/vb_errors.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace forms {

namespace {

bool isSkippedBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "&H..." or "&O..." from the start of text (blanks already removed); a run of up to
// four digits is a 16-bit value and up to eight a 32-bit one, both signed.
bool readRadixInteger(std::string_view text, double& result) {
    // A lone "&" or any other marker letter is not a radix number; with no digits after the marker
    // the value is 0 and still counts as read.
    if (text.size() < 2 || text[0] != '&') return false;
    const char marker = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
    int base = 0;
    if (marker == 'H') base = 16;
    if (marker == 'O') base = 8;
    if (base == 0) return false;
    unsigned long long value = 0;
    std::size_t digits = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        int d = -1;
        if (isDigit(c)) d = c - '0';
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0 || d >= base) break;
        // Digits past 2^60 are still counted but no longer added, so the product cannot overflow;
        // such a value is beyond 32 bits anyway.
        if (value < (1ULL << 60)) value = value * base + d;
        ++digits;
    }
    double v = static_cast<double>(value);
    // Hexadecimal width goes by the count of digits, leading zeros included, and octal width by
    // the value: "&HFFFF" (4 digits) gives -1, "&H0FFFF" (5 digits) gives 65535, "&HFFFFFFFF"
    // gives -1 and "&O177777" gives -1.
    const bool fits16 = base == 16 ? digits <= 4 : value <= 0177777;
    const bool fits32 = base == 16 ? digits <= 8 : value <= 037777777777ULL;
    if (fits16 && value > 0x7FFF) v -= 65536.0;
    else if (!fits16 && fits32 && value > 0x7FFFFFFFULL) v -= 4294967296.0;
    result = v;
    return true;
}

// Longest leading decimal number of text; returns the characters used (0 when none).
std::size_t readDecimal(std::string_view text, double& result) {
    std::string normal;
    std::size_t i = 0;
    // The sign is kept apart from the digits handed to from_chars, which takes no "+", and is
    // applied at the end; "-" alone has no digits and so is no number.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') normal += '-';
        ++i;
    }
    std::size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) { normal += text[i++]; ++mantissaDigits; }
    if (i < text.size() && text[i] == '.') {
        normal += '.';
        ++i;
        while (i < text.size() && isDigit(text[i])) { normal += text[i++]; ++mantissaDigits; }
    }
    if (mantissaDigits == 0) return 0;
    if (i < text.size()) {
        const char e = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        // An exponent counts only with at least one digit: "2E" uses just "2", and "1D3" reads as
        // 1000.
        if (e == 'E' || e == 'D') {
            std::size_t j = i + 1;
            std::string exponent = "e";
            if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
            std::size_t expDigits = 0;
            while (j < text.size() && isDigit(text[j])) { exponent += text[j++]; ++expDigits; }
            if (expDigits > 0) { normal += exponent; i = j; }
        }
    }
    const char* first = normal.data();
    if (*first == '-') ++first;
    double magnitude = 0;
    const auto [ptr, ec] = std::from_chars(first, normal.data() + normal.size(), magnitude);
    if (ec == std::errc::result_out_of_range) {
        // Tiny numbers come back as 0; huge ones cannot be held.
        bool tiny = normal.find("e-") != std::string::npos;
        if (!tiny) raise(ErrorKind::Overflow, "Overflow");
        magnitude = 0;
    } else if (ec != std::errc()) {
        return 0;
    }
    (void)ptr;
    result = normal[0] == '-' ? -magnitude : magnitude;
    return i;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

double numericValue(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!isSkippedBlank(c)) compact += c;
    double result = 0;
    if (readRadixInteger(compact, result)) return result;
    if (readDecimal(compact, result) == 0) return 0;
    return result;
}

double strictNumber(std::string_view text) {
    const std::string_view t = trimBlanks(text);
    double result = 0;
    // At least one character must follow the marker; "&H" alone falls through to the decimal
    // reader, reads nothing and is a TypeMismatch. Inner blanks are not removed here, so "&H1 2"
    // is one too.
    if (t.size() > 2 && t[0] == '&') {
        // Every character after the marker must be a digit of its base.
        const std::string s(t);
        if (readRadixInteger(s, result)) {
            const bool hex = std::toupper(static_cast<unsigned char>(t[1])) == 'H';
            bool allDigits = true;
            for (std::size_t i = 2; i < t.size(); ++i) {
                const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
                const bool ok = hex ? (isDigit(c) || (c >= 'A' && c <= 'F')) : (c >= '0' && c <= '7');
                if (!ok) allDigits = false;
            }
            if (allDigits) return result;
        }
        raise(ErrorKind::TypeMismatch, "Type mismatch");
    }
    const std::size_t used = readDecimal(t, result);
    // Trailing characters fail as well: "12abc" uses 2 of its 5 characters.
    if (used == 0 || used != t.size()) raise(ErrorKind::TypeMismatch, "Type mismatch");
    return result;
}

std::int16_t toInt16(double value) {
    if (std::isnan(value)) raise(ErrorKind::Overflow, "Overflow");
    // The default rounding mode rounds halves to the even neighbour.
    const double r = std::nearbyint(value);
    // For example, 2.5 gives 2, 3.5 gives 4, and 32767.5 rounds to 32768 and is an Overflow.
    if (r < -32768.0 || r > 32767.0) raise(ErrorKind::Overflow, "Overflow");
    return static_cast<std::int16_t>(r);
}

std::int16_t int16OfText(std::string_view text) { return toInt16(numericValue(text)); }

std::int16_t strictInt16(std::string_view text) { return toInt16(strictNumber(text)); }

bool strictBool(std::string_view text) {
    const std::string_view t = trimBlanks(text);
    std::string upper;
    for (char c : t) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "TRUE") return true;
    if (upper == "FALSE") return false;
    return strictNumber(t) != 0;
}

std::string formatNumber(double value) {
    if (value == 0) return "0";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                         std::chars_format::general, 15);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

std::string formatInteger(long long value) { return std::to_string(value); }

std::string formatBool(bool value) { return value ? "True" : "False"; }

}  // namespace forms
