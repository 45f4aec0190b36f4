#pragma once
// Scripts that cost a reader the most memory for their size: each fills its bytes with as many
// as it can hold of one thing (empty tokens, sprites, paths, points, effects, or different
// media files), with the counts that make the reader build them all.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct HostileScript {
    std::string name;
    // The script, at most `size` bytes long. Made on demand: a test that measures memory
    // makes one script at a time and lets it go before it measures.
    std::function<std::string(std::size_t size)> text;
};

namespace detail {

// `head` with its "COUNT" (if any) replaced by the number of pieces, then as many pieces as fit in
// `size`.
inline std::string filled(std::size_t size, const std::string& head, const std::function<std::string(std::size_t)>& piece)
{
    constexpr std::size_t kCountWidth = 9;   // "000012345": read as a number all the same
    const std::size_t countAt = head.find("COUNT");
    const std::size_t headSize = countAt == std::string::npos ? head.size() : head.size() - 5 + kCountWidth;
    std::string body;
    std::size_t count = 0;
    for (;;) {
        const std::string next = piece(count);
        if (headSize + body.size() + next.size() > size)
            break;
        body += next;
        ++count;
    }
    char digits[kCountWidth + 1];
    std::snprintf(digits, sizeof digits, "%09zu", count);
    std::string text = head;
    if (countAt != std::string::npos)
        text.replace(countAt, 5, digits);
    return text + body;
}

inline std::string hex(std::size_t i)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%zx", i);
    return digits;
}

} // namespace detail

// The shapes. "empty tokens" has no "[" and no header, as a file of nothing but "&" has not.
inline std::vector<HostileScript> hostileScripts()
{
    using detail::filled;
    using detail::hex;
    const std::string header = "\r\n[scrScript]&S&|0&0&0&0&";
    const std::string textSprite = header + "1&<Sprite>&A&Text&1&";
    const std::string onePath = textSprite + "1&0&0&d&<Path>&COUNT&1&P&";
    const std::size_t pointTail = 7;   // the "&"s that end the point of the effects
    return {
        {"empty tokens", [](std::size_t size) { return std::string(size, '&'); }},
        {"sprites",
         [=](std::size_t size) {
             return filled(size, header + "COUNT&", [](std::size_t) { return std::string("<Sprite>&&&&&&&&"); });
         }},
        {"paths",
         [=](std::size_t size) {
             return filled(size, textSprite + "COUNT&0&0&d&", [](std::size_t) { return std::string("<Path>&&&&"); });
         }},
        {"points",
         [=](std::size_t size) {
             return filled(size, onePath, [](std::size_t) { return std::string("<Point>&&&&&&&&"); });
         }},
        {"effects",
         [=](std::size_t size) {
             return filled(size - pointTail, textSprite + "1&0&0&d&<Path>&1&1&P&<Point>&",
                           [](std::size_t) { return std::string("()"); }) +
                    std::string(pointTail, '&');
         }},
        {"pictures",
         [=](std::size_t size) {
             return filled(size, header + "COUNT&",
                           [](std::size_t i) { return "<Sprite>&A&" + hex(i) + "&1&0&8&8&d&"; });
         }},
        {"sounds",
         [=](std::size_t size) {
             return filled(size, onePath, [](std::size_t i) { return "<Point>&&&&&&&" + hex(i) + "&"; });
         }},
    };
}

// The script of that shape, at most `size` bytes long; empty for a shape of no such name.
inline std::string hostileScript(const std::string& name, std::size_t size)
{
    for (const HostileScript& script : hostileScripts())
        if (script.name == name)
            return script.text(size);
    return {};
}

} // namespace testing_support
