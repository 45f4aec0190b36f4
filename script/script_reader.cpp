// Reading a screensaver script: whitespace is dropped, the text after the cut is split
// into "&"-terminated tokens, the tokens are grouped under their markers and the groups
// are handed to sprites and paths by the counts the script gives.
//
// Tokens and groups are views into the text, never copies of it: the memory a read takes is
// the text and the records it builds, however many tokens the text holds.

#include "effects.h"
#include "file_bytes.h"
#include "script_processor.h"

#include <algorithm>
#include <array>

namespace {

// Whether the work is to end, asked every `period` steps (a power of two): often enough to
// end within milliseconds, seldom enough to cost nothing.
template <std::size_t period>
bool stopDue(const StopCheck& stop, std::size_t step)
{
    static_assert((period & (period - 1)) == 0);
    return (step & (period - 1)) == 0 && stop && stop();
}

bool stopAsked(const StopCheck& stop) { return stop && stop(); }

bool isScriptWhitespace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The part of the text that holds the tokens: from the last "[" at position 1 or later,
// or everything but the first character when there is none.
std::string_view cutScript(std::string_view text)
{
    if (text.empty())
        return text;
    const std::size_t bracket = text.rfind('[');
    if (bracket != std::string_view::npos && bracket >= 1)
        return text.substr(bracket);
    return text.substr(1);
}

// The first `N` items of a group (its tokens); items past its end read as empty and mark
// the script as defective when they are asked for.
template <std::size_t N>
class Items {
public:
    explicit Items(const ScriptTokens& group)
    {
        for (std::string_view token : group) {
            if (count_ == N)
                break;
            items_[count_++] = token;
        }
    }
    std::string_view operator()(std::size_t i, int& errorFlag) const
    {
        if (i < count_)
            return items_[i];
        errorFlag = 1;
        return {};
    }

private:
    std::array<std::string_view, N> items_{};
    std::size_t count_ = 0;
};

// A token as a value: every "+" read as a space.
std::string textOf(std::string_view token)
{
    std::string text(token);
    replaceChar(text, '+', ' ');
    return text;
}

int intOf(std::string_view token) { return toInt(textOf(token)); }

void readHeader(const ScriptTokens& tokens, ScriptProcessor& processor)
{
    Items<7> header(tokens);
    int missing = 0;
    processor.name = textOf(header(1, missing));
    processor.music = textOf(header(2, missing));
    processor.bgRed = intOf(header(3, missing));
    processor.bgBlue = intOf(header(4, missing));
    processor.bgGreen = intOf(header(5, missing));
    header(6, missing);
    if (missing != 0)
        processor.errorFlag = 1;
}

// The groups of a sprite script: each the run of tokens from its start to the next marker.
struct Groups {
    std::vector<ScriptTokens> sprites;   // item 0 is the marker
    std::vector<ScriptTokens> paths;
    std::vector<ScriptTokens> points;
};

enum class Marker { None, Sprite, Path, Point };

Marker markerOf(std::string_view token)
{
    if (token == "<Sprite>")
        return Marker::Sprite;
    if (token == "<Path>")
        return Marker::Path;
    if (token == "<Point>")
        return Marker::Point;
    return Marker::None;
}

} // namespace

void ScriptProcessor::inputScript(const std::filesystem::path& fileName)
{
    logMessage("inputScript()");
    logMessage(fileName.string());
    std::string raw;
    const bool read = readFileBytes(fileName, raw);
    inputScriptText(raw);
    if (!read)
        errorFlag = 1;
}

void ScriptProcessor::inputScriptText(std::string_view raw)
{
    errorFlag = 0;
    // A stopped read leaves nothing half read.
    auto abandon = [this] {
        errorFlag = 1;
        sprites.clear();
        slideshow = Slideshow();
    };
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (stopDue<65536>(stop, i))
            return abandon();
        if (!isScriptWhitespace(raw[i]))
            text += raw[i];
    }

    const std::string_view kept = cutScript(text);
    logMessage("Raw Script:");
    logMessage(kept);
    const ScriptTokens tokens = tokenizeScript(kept);

    if (!tokens.empty() && *tokens.begin() == kSlideshowMarker) {
        mode = 0;
        slideshow = parseSlideshowScript(tokens);
    } else {
        mode = 1;
        sprites = parseSpriteScript(tokens);
    }
    if (stopAsked(stop))
        abandon();
}

ScriptTokens ScriptProcessor::tokenizeScript(std::string_view text) { return ScriptTokens(text); }

std::vector<ScriptSprite> ScriptProcessor::parseSpriteScript(const ScriptTokens& tokens)
{
    readHeader(tokens, *this);

    // Grouping. Every marker opens a group of its kind, so a sprite without paths or a
    // path without points stays as written instead of swallowing the next group. A group
    // runs to the next marker; the tokens before the first sprite are ignored.
    Groups groups;
    std::vector<ScriptTokens>* openList = nullptr;
    ScriptTokens::Iterator openStart;
    auto close = [&](const ScriptTokens::Iterator& at) {
        if (openList != nullptr)
            openList->emplace_back(tokens.text().substr(openStart.offset(), at.offset() - openStart.offset()));
    };
    std::size_t i = 0;
    for (auto it = tokens.begin(); it != tokens.end(); ++it, ++i) {
        if (i < 7)
            continue;
        if (stopDue<4096>(stop, i))
            return {};
        const Marker marker = markerOf(*it);
        if (marker == Marker::None || (marker != Marker::Sprite && openList == nullptr))
            continue;
        close(it);
        openList = marker == Marker::Sprite ? &groups.sprites : marker == Marker::Path ? &groups.paths : &groups.points;
        openStart = it;
        if (marker != Marker::Sprite)
            ++openStart;   // a path or point group holds only its fields
    }
    close(tokens.end());

    // Building: the paths and points go to sprites and paths by the counts alone.
    std::vector<ScriptSprite> result;
    result.reserve(groups.sprites.size());
    std::size_t pathIndex = 0;
    std::size_t pointIndex = 0;
    for (const ScriptTokens& group : groups.sprites) {
        if (stopDue<1024>(stop, result.size()))
            return {};
        const Items<8> item(group);
        ScriptSprite sprite;
        sprite.name = textOf(item(1, errorFlag));
        sprite.image = textOf(item(2, errorFlag));
        sprite.speed = intOf(item(3, errorFlag));
        const int pathCount = intOf(item(4, errorFlag));
        sprite.width = intOf(item(5, errorFlag));
        sprite.height = intOf(item(6, errorFlag));
        sprite.description = textOf(item(7, errorFlag));

        if (pathCount > 0)
            sprite.paths.reserve(std::min(static_cast<std::size_t>(pathCount), groups.paths.size() - pathIndex));
        for (int p = 0; p < pathCount; ++p) {
            if (pathIndex >= groups.paths.size()) {
                errorFlag = 1;   // the count asks for more paths than the script holds
                break;
            }
            const Items<3> pathItem(groups.paths[pathIndex++]);
            ScriptPath path;
            const int pointCount = intOf(pathItem(0, errorFlag));
            path.inUse = intOf(pathItem(1, errorFlag));
            path.name = textOf(pathItem(2, errorFlag));
            if (pointCount > 0)
                path.points.reserve(std::min(static_cast<std::size_t>(pointCount), groups.points.size() - pointIndex));
            for (int k = 0; k < pointCount; ++k) {
                if (pointIndex >= groups.points.size()) {
                    errorFlag = 1;
                    break;
                }
                if (stopDue<1024>(stop, pointIndex))
                    return {};
                const Items<7> pointItem(groups.points[pointIndex++]);
                ScriptPoint point;
                point.effects = parseEffectText(textOf(pointItem(0, errorFlag)));
                point.auxA = intOf(pointItem(1, errorFlag));
                point.auxB = intOf(pointItem(2, errorFlag));
                point.skip = intOf(pointItem(3, errorFlag)) != 0;
                point.x = static_cast<float>(intOf(pointItem(4, errorFlag)));
                point.y = static_cast<float>(intOf(pointItem(5, errorFlag)));
                point.sound = textOf(pointItem(6, errorFlag));
                path.points.push_back(std::move(point));
            }
            sprite.paths.push_back(std::move(path));
        }
        sprite.pathCount = static_cast<int>(sprite.paths.size());
        result.push_back(std::move(sprite));
    }
    return result;
}

Slideshow ScriptProcessor::parseSlideshowScript(const ScriptTokens& tokens)
{
    readHeader(tokens, *this);

    Slideshow show;
    auto it = tokens.begin();
    for (std::size_t i = 0; i < 7 && it != tokens.end(); ++i, ++it)
        if (i == 6)
            show.count = intOf(*it);
    // Groups of eight tokens from token 7 on; a slide cut short is a defect.
    while (it != tokens.end()) {
        if (stopDue<1024>(stop, show.slides.size()))
            return {};
        const ScriptTokens group = tokens.from(it);
        const Items<8> item(group);
        for (int skipped = 0; skipped < 8 && it != tokens.end(); ++skipped)
            ++it;
        ScriptSlide slide;
        slide.image = textOf(item(0, errorFlag));
        slide.imageCopy = slide.image;
        slide.value2 = intOf(item(1, errorFlag));
        slide.value1 = intOf(item(2, errorFlag));
        slide.value4 = intOf(item(3, errorFlag));
        slide.value6 = intOf(item(4, errorFlag));
        slide.effects = parseEffectText(textOf(item(5, errorFlag)));
        slide.text1 = textOf(item(6, errorFlag));
        slide.text2 = textOf(item(7, errorFlag));
        show.slides.push_back(std::move(slide));
    }
    return show;
}
