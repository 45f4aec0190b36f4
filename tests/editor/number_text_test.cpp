/*
 * Checks the forms layer's conversions between text and numbers against tables of inputs: lenient
 * and strict parsing, 16-bit rounding, truth values and formatting. A global test environment
 * first switches the C library to the environment's locale, so a run under a comma-decimal locale
 * shows whether any conversion depends on it. The German-run test confirms that such a run really
 * changed the decimal point. Bad input surfaces as RuntimeError.
 */
#include "editor/forms/number_text.h"
#include "editor/forms/vb_errors.h"
#include "editor/forms/vb_variant.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using forms::RuntimeError;

// Takes the locale of the environment, as the editor does, so that a run under a German locale
// would show any dependence on the user's decimal separator.
class UserLocale : public ::testing::Environment {
public:
    // Runs once before any test; the empty locale name takes the locale from the environment
    // variables.
    void SetUp() override { std::setlocale(LC_ALL, ""); }
};
// Registered during static initialisation, so it is in place before the tests run; Google Test
// owns and deletes the environment.
const auto* const kUserLocale = ::testing::AddGlobalTestEnvironment(new UserLocale);

TEST(NumberText, TheGermanRunReallyUsesACommaLocale) {
    const char* lcAll = std::getenv("LC_ALL");
    if (!lcAll || std::strncmp(lcAll, "de_DE", 5) != 0) GTEST_SKIP() << "not the German run";
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

TEST(NumberText, NumericValueAsATable) {
    struct Case {
        const char* text;
        double value;
    };
    // Leading blanks are skipped and spaces between digits are dropped, so "1 2 3" is 123. Reading
    // stops at the first character that cannot continue the number, so "2,5" is 2 and "3.25.1" is
    // 3.25. An incomplete exponent is ignored, D counts as E, and &HFFFF and &O177777, both 65535,
    // come back as -1 while &H10000 stays 65536.
    const std::vector<Case> cases = {
        {"2.5", 2.5},      {"  2.5kg", 2.5},  {"2,5", 2},         {"1 2 3", 123},    {"\t-7\n", -7},
        {"+4", 4},         {".5", 0.5},       {"5.", 5},          {"1e3", 1000},     {"1.5E-1", 0.15},
        {"2e", 2},         {"2e+", 2},        {"1D2", 100},       {"fast", 0},       {"", 0},
        {"-", 0},          {".", 0},          {"&HFF", 255},      {"&hff", 255},     {"&HFFFF", -1},
        {"&H10000", 65536}, {"&O17", 15},     {"&O177777", -1},   {"&X1", 0},        {"12abc3", 12},
        {"S:1:2", 0},      {"3.25.1", 3.25},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(forms::numericValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, SixteenBitConversionRoundsHalvesToEven) {
    struct Case {
        double value;
        int expected;
    };
    // Exact halves go to the even neighbour for both signs. 32767.4 rounds into range, but 32767.5
    // rounds to 32768 and -32768.6 to -32769, both past the 16-bit range, so they throw, as does
    // NaN.
    const std::vector<Case> cases = {{12.5, 12}, {13.5, 14}, {-2.5, -2}, {-3.5, -4}, {99.5, 100}, {100.5, 100},
                                     {7.25, 7},  {0.5, 0},   {1.5, 2},   {32767.4, 32767}, {-32768.4, -32768}};
    for (const auto& c : cases) EXPECT_EQ(forms::toInt16(c.value), c.expected) << c.value;
    for (double bad : {32767.5, 32768.0, -32768.6, 1e9, std::nan("")})
        EXPECT_THROW(forms::toInt16(bad), RuntimeError) << bad;
    try {
        forms::toInt16(40000);
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.kind(), forms::ErrorKind::Overflow);
    }
}

TEST(NumberText, StrictNumbersAsATable) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Unlike numericValue, the whole text must be a number, with only surrounding blanks allowed.
    // So "12abc", "1 2" and "2,5" throw, as do empty text and an &H value without hex digits.
    const std::vector<Case> cases = {
        {"2.5", true, 2.5}, {" 12 ", true, 12}, {"-40", true, -40}, {"1e2", true, 100}, {"&H10", true, 16},
        {"", false, 0},     {"fast", false, 0}, {"2,5", false, 0},  {"12abc", false, 0}, {"1 2", false, 0},
        {"&HZZ", false, 0},
    };
    for (const auto& c : cases) {
        if (c.ok) {
            EXPECT_DOUBLE_EQ(forms::strictNumber(c.text), c.value) << c.text;
        } else {
            EXPECT_THROW(forms::strictNumber(c.text), RuntimeError) << c.text;
        }
    }
    // strictInt16 rounds like toInt16, taking 12.5 to 12 and 13.5 to 14, and throws for 40000.
    EXPECT_EQ(forms::strictInt16("12.5"), 12);
    EXPECT_EQ(forms::strictInt16("13.5"), 14);
    EXPECT_THROW(forms::strictInt16("40000"), RuntimeError);
}

TEST(NumberText, TruthValues) {
    EXPECT_TRUE(forms::strictBool("True"));
    EXPECT_TRUE(forms::strictBool("true"));
    EXPECT_FALSE(forms::strictBool("False"));
    // Numeric text counts too: 1 and -1 are true and 0 is false.
    EXPECT_TRUE(forms::strictBool("1"));
    EXPECT_TRUE(forms::strictBool("-1"));
    EXPECT_FALSE(forms::strictBool("0"));
    EXPECT_THROW(forms::strictBool("yes"), RuntimeError);
    EXPECT_EQ(forms::formatBool(true), "True");
    EXPECT_EQ(forms::formatBool(false), "False");
}

TEST(NumberText, FormattingAsATable) {
    struct Case {
        double value;
        const char* text;
    };
    // At most 15 significant digits are written, so 0.1 + 0.2 prints as 0.3 and 1/3 as fifteen 3s.
    // Negative zero prints as 0, and 1e20 takes the exponent form.
    const std::vector<Case> cases = {
        {5, "5"},        {2.5, "2.5"},   {-0.25, "-0.25"}, {0, "0"},     {-0.0, "0"},
        {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"}, {123456789012345.0, "123456789012345"},
        {1e20, "1E+20"}, {16777215, "16777215"},
    };
    for (const auto& c : cases) EXPECT_EQ(forms::formatNumber(c.value), c.text) << c.value;
    EXPECT_EQ(forms::formatInteger(-40), "-40");
    EXPECT_EQ(forms::formatInteger(32767), "32767");
    // What is written reads back as the same number.
    for (double v : {5.0, 2.5, -0.25, 0.1, 16777215.0, 1e20, 0.125})
        EXPECT_DOUBLE_EQ(forms::numericValue(forms::formatNumber(v)), v) << v;
}

TEST(NumberText, VariantTextForms) {
    EXPECT_EQ(forms::Variant().text(), "");
    EXPECT_EQ(forms::Variant::integer(-3).text(), "-3");
    EXPECT_EQ(forms::Variant::floating(2.5).text(), "2.5");
    EXPECT_DOUBLE_EQ(forms::Variant::integer(7).toDouble(), 7);
}

}  // namespace
