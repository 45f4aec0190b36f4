/*
 * Parses numbers without depending on the locale, as a replacement for atof, and truncates floats
 * to int without an out-of-range cast on NaN or huge values.
 */
#include "player/runtime/number_text.h"

#include <charconv>
#include <cmath>

double readDecimal(std::string_view text)
{
    std::size_t at = 0;
    // Skips spaces and the characters tab through carriage return, the blanks atof skips in the C
    // locale.
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // from_chars takes no sign of its own here, so "+-1" reads as no number, as atof does.
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        return 0.0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value,
                                              std::chars_format::general);
    // Text such as "inf" parses to infinity and is rejected here, as is a failed or out-of-range
    // parse.
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    (void)end;
    return negative ? -value : value;
}

int truncateToInt(float v)
{
    if (std::isnan(v))
        return 0;
    // 2147483647.0f rounds up to 2^31, so any value at or above it would overflow the cast.
    if (v >= 2147483647.0f)
        return INT_MAX;
    if (v <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(v);
}
