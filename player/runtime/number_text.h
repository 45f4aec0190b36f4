#pragma once
// Small numeric helpers of the run-time: reading numbers inside effect texts, and counters
// that must not overflow however long a show runs.

#include <climits>
#include <string_view>

// Reads a number as atof does (leading blanks, sign, digits, ".", exponent) with "." as the
// decimal point whatever the locale; no number, or one that is not finite, gives 0.
double readDecimal(std::string_view text);

inline int saturatingDecrement(int v) { return v > INT_MIN ? v - 1 : v; }
inline int saturatingIncrement(int v) { return v < INT_MAX ? v + 1 : v; }
inline int saturatingAdd(int a, long long b)
{
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}
// A float truncated toward zero, kept within the int range (NaN gives 0).
int truncateToInt(float v);
