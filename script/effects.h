#pragma once
// Effect tables (lookup, add, remove, set, text form) and the small string helpers
// that the reader, the writers, the package code, the player and the compiler share.

#include "records.h"

#include <string>
#include <string_view>
#include <vector>

// Absent-value markers of the lookups.
inline constexpr int kNoEffectValue = -999;
inline constexpr const char* kNoEffectText = "null";

// Effect codes of a point's effect table, in the order of the editor's catalogue;
// written effect::Delay and so on, plain ints in the tables.
namespace effect {
enum EffectCode : int {
    Visibility = 0,
    Invisibility = 1,
    FadeOut = 2,
    XOffset = 3,
    YOffset = 4,
    Delay = 5,
    Rotation = 6,
    ScaleImage = 7,
    SpeedChange = 8,
    BrightenImages = 9,
    RandomPoint = 10,
    RandomPath = 11,
    RandomXCoordinate = 12,
    RandomYCoordinate = 13,
    SwitchPaths = 14,
    Animation = 15,
    FadeIn = 16,
    DarkenImages = 17,
    StartAnimation = 18,
    StopAnimation = 19,
    SetAnimationDirection = 20,
    SetAnimationPosition = 21,
    PlaySound = 22,
    ChangeImage = 23,
    FlipHorizontally = 24,
    FlipVertically = 25,
    SetColor = 26,
    Transparency = 27,
    ChangeColor = 28,
    Trail = 29,
    TextStyle = 99,
};
} // namespace effect
using effect::EffectCode;

// --- effect tables -------------------------------------------------------------------

int effectValue(int code, const EffectTable& table);
std::string effectText(int code, const EffectTable& table);
void addEffect(int code, int value, EffectTable& table, const std::string& text);
void removeEffect(int code, EffectTable& table);
void setEffect(int code, int value, EffectTable& table, std::string text);
std::string formatEffects(const EffectTable& table);
// Appends formatEffects(table) to `out`, stopping once `out` holds more than `limit` bytes.
void appendEffects(std::string& out, const EffectTable& table, std::size_t limit = std::string::npos);
EffectTable parseEffects(const std::vector<std::string>& groups);
// parseEffects(extractParenGroups(text)) without a copy of each group: a point's effect text
// may hold millions of them.
EffectTable parseEffectText(std::string_view text);
std::vector<std::string> extractParenGroups(std::string_view text);

// --- string helpers ------------------------------------------------------------------

// Pieces before each separator; the piece after the last separator is dropped.
std::vector<std::string> splitString(std::string_view text, char separator);
std::vector<std::string> splitDropLast(std::string_view text, char separator);
// As splitString, but keeps a non-empty last piece after the last separator.
std::vector<std::string> splitKeepLast(std::string_view text, char separator);
// Exactly two pieces: before and after the first separator.
std::vector<std::string> splitFirst(std::string_view text, char separator);
// The contents of each opener..closer group, in order; no nesting.
std::vector<std::string> extractBetween(std::string_view text, char opener, char closer);
void replaceChar(std::string& text, char from, char to);
// File name and folder of a path; both "\" and "/" separate.
std::string fileNameOf(std::string_view path);
std::string directoryOf(std::string_view path);

// Reads an integer as atoi does (leading blanks, sign, digits), clamped to the int range.
int toInt(std::string_view text);

// Stores `first` at j and `second` at i; called with the records at i and j, swaps them.
template <typename Record>
void swapItems(const Record& first, const Record& second, int i, int j, std::vector<Record>& list)
{
    Record a = first;
    Record b = second;
    list.at(static_cast<std::size_t>(j)) = std::move(a);
    list.at(static_cast<std::size_t>(i)) = std::move(b);
}
