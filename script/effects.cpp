/*
 * An effect table is a flat vector of ScriptEffect entries keyed by code. A code of -1 marks a
 * free slot: removeEffect leaves such slots, addEffect reuses them, and lookups skip them. An
 * entry holds a number, or a text when that text begins with 'S'; a text equal to kNoEffectText
 * marks the number form. formatEffects writes "(code,value)" groups, which parseEffectText and
 * parseEffects read back through toInt. The remaining functions are find-based string helpers.
 */
#include "effects.h"

#include <climits>

namespace {

// Only a capital S selects the text form; an empty text is a number.
bool startsWithS(std::string_view text) { return !text.empty() && text.front() == 'S'; }

const ScriptEffect* firstEntry(int code, const EffectTable& table)
{
    // A free slot (code -1) never answers a lookup.
    if (code < 0)
        return nullptr;
    // Returns the first match, so a later entry with the same code is invisible to lookups.
    for (const ScriptEffect& entry : table)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

} // namespace

int effectValue(int code, const EffectTable& table)
{
    const ScriptEffect* entry = firstEntry(code, table);
    return entry ? entry->value : kNoEffectValue;
}

std::string effectText(int code, const EffectTable& table)
{
    const ScriptEffect* entry = firstEntry(code, table);
    return entry ? entry->text : kNoEffectText;
}

// Duplicates are allowed: adding a code already present makes a second entry that lookups never
// reach.
void addEffect(int code, int value, EffectTable& table, const std::string& text)
{
    ScriptEffect* slot = nullptr;
    // The first free slot is reused, so table order is not the order of addition.
    for (ScriptEffect& entry : table)
        if (entry.code == -1) {
            slot = &entry;
            break;
        }
    if (!slot)
        slot = &table.emplace_back();

    slot->code = code;
    if (startsWithS(text)) {
        slot->text = text;   // a reused slot keeps its old number
    } else {
        slot->value = value;
        slot->text = kNoEffectText;
    }
}

// Frees every entry with this code; the table never shrinks.
void removeEffect(int code, EffectTable& table)
{
    for (ScriptEffect& entry : table)
        if (entry.code == code)
            entry.code = -1;
}

// Changes only existing entries, all of them, and does nothing when the code is absent. Empty text
// becomes "n", which selects the number form.
void setEffect(int code, int value, EffectTable& table, std::string text)
{
    if (text.empty())
        text = "n";
    for (ScriptEffect& entry : table) {
        if (entry.code != code)
            continue;
        if (startsWithS(text)) {
            entry.text = text;
            entry.value = 0;
        } else {
            entry.value = value;
            entry.text = kNoEffectText;
        }
    }
}

std::string formatEffects(const EffectTable& table)
{
    std::string out;
    appendEffects(out, table);
    return out;
}

void appendEffects(std::string& out, const EffectTable& table, std::size_t limit)
{
    for (const ScriptEffect& entry : table) {
        // Checked before each group, so out can end up one group past limit.
        if (out.size() > limit)
            return;
        if (entry.code < 0)
            continue;
        out += '(';
        out += std::to_string(entry.code);
        out += ',';
        // Example: code 5 with value 30 gives "(5,30)".
        out += entry.text == kNoEffectText ? std::to_string(entry.value) : entry.text;
        out += ')';
    }
}

namespace {

// One "code,value" group: the number before the first comma, then an "S" text or a number.
ScriptEffect parseEffectGroup(std::string_view group)
{
    const std::size_t comma = group.find(',');
    const std::string_view codeText = group.substr(0, comma);
    // A group without a comma gives an empty value text, which reads as 0: "(7)" becomes code 7,
    // value 0.
    const std::string_view valueText = comma == std::string_view::npos ? std::string_view() : group.substr(comma + 1);

    ScriptEffect entry;
    entry.code = toInt(codeText);
    if (startsWithS(valueText))
        entry.text = std::string(valueText);
    else
        entry.value = toInt(valueText);
    return entry;
}

// Calls `take` with the contents of each opener..closer group in order; a group never closed
// gives an empty one and ends the text.
template <typename Take>
void forEachGroup(std::string_view text, char opener, char closer, Take&& take)
{
    std::size_t at = 0;
    // No nesting: "(a(b)" yields "a(b". An unclosed trailing "(" yields an empty group, which
    // parses as code 0, value 0.
    while ((at = text.find(opener, at)) != std::string_view::npos) {
        const std::size_t close = text.find(closer, at + 1);
        if (close == std::string_view::npos) {
            take(std::string_view());
            return;
        }
        take(text.substr(at + 1, close - at - 1));
        at = close + 1;
    }
}

} // namespace

EffectTable parseEffects(const std::vector<std::string>& groups)
{
    EffectTable table;
    table.reserve(groups.size());
    for (const std::string& group : groups)
        table.push_back(parseEffectGroup(group));
    return table;
}

EffectTable parseEffectText(std::string_view text)
{
    // Counted first, so the table is allocated once at its size.
    std::size_t count = 0;
    // Counting pass; the second pass fills the reserved table.
    forEachGroup(text, '(', ')', [&](std::string_view) { ++count; });
    EffectTable table;
    table.reserve(count);
    forEachGroup(text, '(', ')', [&](std::string_view group) { table.push_back(parseEffectGroup(group)); });
    return table;
}

std::vector<std::string> extractParenGroups(std::string_view text) { return extractBetween(text, '(', ')'); }

std::vector<std::string> splitString(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Example: "a,b,c" gives "a" and "b"; ",a" gives one empty piece; text with no separator gives
    // none.
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    return pieces;
}

std::vector<std::string> splitDropLast(std::string_view text, char separator) { return splitString(text, separator); }

std::vector<std::string> splitKeepLast(std::string_view text, char separator)
{
    std::vector<std::string> pieces = splitString(text, separator);
    const std::size_t last = text.rfind(separator);
    // Example: "a,b,c" gives a, b, c, while "a,b," gives a, b; text with no separator comes back
    // whole.
    const std::size_t tailStart = last == std::string_view::npos ? 0 : last + 1;
    if (tailStart < text.size())
        pieces.emplace_back(text.substr(tailStart));
    return pieces;
}

std::vector<std::string> splitFirst(std::string_view text, char separator)
{
    const std::size_t at = text.find(separator);
    // Without a separator the second piece is empty.
    if (at == std::string_view::npos)
        return {std::string(text), std::string()};
    return {std::string(text.substr(0, at)), std::string(text.substr(at + 1))};
}

std::vector<std::string> extractBetween(std::string_view text, char opener, char closer)
{
    std::vector<std::string> groups;
    forEachGroup(text, opener, closer, [&](std::string_view group) { groups.emplace_back(group); });
    return groups;
}

void replaceChar(std::string& text, char from, char to)
{
    for (char& c : text)
        if (c == from)
            c = to;
}

namespace {
// Whichever of "\" and "/" comes last.
std::size_t lastSeparator(std::string_view path) { return path.find_last_of("\\/"); }
} // namespace

std::string fileNameOf(std::string_view path)
{
    const std::size_t at = lastSeparator(path);
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string directoryOf(std::string_view path)
{
    const std::size_t at = lastSeparator(path);
    // A path with no separator, or one whose only separator is first ("/x"), has no folder: "".
    if (at == std::string_view::npos || at == 0)
        return {};
    return std::string(path.substr(0, at));
}

// Example: "  -12abc" reads -12; text with no digits reads 0; "99999999999" reads INT_MAX.
int toInt(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Holding the value at INT_MAX + 1 keeps value × 10 within long long, and lets
        // "-2147483648" reach INT_MIN exactly.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;   // clamp before it can overflow
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
