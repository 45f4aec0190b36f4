// Reading a screensaver script: whitespace is dropped, the text after the cut is split
// into "&"-terminated tokens, the tokens are grouped under their markers and the groups
// are handed to sprites and paths by the counts the script gives.

#include "effects.h"
#include "file_bytes.h"
#include "script_processor.h"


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

using Group = std::vector<std::string>;

// The item of a group, or the empty text when the group is too short (a defect).
const std::string& item(const Group& group, std::size_t i, int& errorFlag)
{
    static const std::string missing;
    if (i < group.size())
        return group[i];
    errorFlag = 1;
    return missing;
}

void readHeader(const std::vector<std::string>& tokens, ScriptProcessor& processor)
{
    if (tokens.size() < 7)
        processor.errorFlag = 1;
    auto token = [&](std::size_t i) { return i < tokens.size() ? tokens[i] : std::string(); };
    processor.name = token(1);
    processor.music = token(2);
    processor.bgRed = toInt(token(3));
    processor.bgBlue = toInt(token(4));
    processor.bgGreen = toInt(token(5));
}

void plusToSpace(std::vector<std::string>& tokens)
{
    for (std::string& token : tokens)
        replaceChar(token, '+', ' ');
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
    std::vector<std::string> tokens = tokenizeScript(kept, stop);
    if (stopAsked(stop))
        return abandon();

    if (!tokens.empty() && tokens[0] == kSlideshowMarker) {
        mode = 0;
        slideshow = parseSlideshowScript(std::move(tokens));
    } else {
        mode = 1;
        sprites = parseSpriteScript(std::move(tokens));
    }
    if (stopAsked(stop))
        abandon();
}

std::vector<std::string> ScriptProcessor::tokenizeScript(std::string_view text, const StopCheck& stop)
{
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', start)) {
        if (stopDue<4096>(stop, tokens.size()))
            break;
        tokens.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    return tokens;
}

std::vector<ScriptSprite> ScriptProcessor::parseSpriteScript(std::vector<std::string> tokens)
{
    plusToSpace(tokens);
    readHeader(tokens, *this);

    // Grouping. Every marker opens a group of its kind, so a sprite without paths or a
    // path without points stays as written instead of swallowing the next group.
    enum class Open { None, Sprite, Path, Point } open = Open::None;
    std::vector<Group> spriteGroups, pathGroups, pointGroups;
    Group* current = nullptr;
    for (std::size_t i = 7; i < tokens.size(); ++i) {
        if (stopDue<4096>(stop, i))
            return {};
        std::string& token = tokens[i];
        if (token == "<Sprite>") {
            open = Open::Sprite;
            current = &spriteGroups.emplace_back();
            current->push_back(std::move(token));
        } else if (open == Open::None) {
            // Tokens before the first sprite are ignored.
        } else if (token == "<Path>") {
            open = Open::Path;
            current = &pathGroups.emplace_back();
        } else if (token == "<Point>") {
            open = Open::Point;
            current = &pointGroups.emplace_back();
        } else {
            current->push_back(std::move(token));
        }
    }

    // Building: the paths and points go to sprites and paths by the counts alone.
    std::vector<ScriptSprite> result;
    result.reserve(spriteGroups.size());
    std::size_t pathIndex = 0;
    std::size_t pointIndex = 0;
    for (const Group& group : spriteGroups) {
        if (stopDue<1024>(stop, result.size()))
            return {};
        ScriptSprite sprite;
        sprite.name = item(group, 1, errorFlag);
        sprite.image = item(group, 2, errorFlag);
        sprite.speed = toInt(item(group, 3, errorFlag));
        const int pathCount = toInt(item(group, 4, errorFlag));
        sprite.width = toInt(item(group, 5, errorFlag));
        sprite.height = toInt(item(group, 6, errorFlag));
        sprite.description = item(group, 7, errorFlag);

        for (int p = 0; p < pathCount; ++p) {
            if (pathIndex >= pathGroups.size()) {
                errorFlag = 1;   // the count asks for more paths than the script holds
                break;
            }
            const Group& pathGroup = pathGroups[pathIndex++];
            ScriptPath path;
            const int pointCount = toInt(item(pathGroup, 0, errorFlag));
            path.inUse = toInt(item(pathGroup, 1, errorFlag));
            path.name = item(pathGroup, 2, errorFlag);
            for (int k = 0; k < pointCount; ++k) {
                if (pointIndex >= pointGroups.size()) {
                    errorFlag = 1;
                    break;
                }
                if (stopDue<1024>(stop, pointIndex))
                    return {};
                const Group& pointGroup = pointGroups[pointIndex++];
                ScriptPoint point;
                point.effects = parseEffects(extractParenGroups(item(pointGroup, 0, errorFlag)));
                point.auxA = toInt(item(pointGroup, 1, errorFlag));
                point.auxB = toInt(item(pointGroup, 2, errorFlag));
                point.skip = toInt(item(pointGroup, 3, errorFlag)) != 0;
                point.x = static_cast<float>(toInt(item(pointGroup, 4, errorFlag)));
                point.y = static_cast<float>(toInt(item(pointGroup, 5, errorFlag)));
                point.sound = item(pointGroup, 6, errorFlag);
                path.points.push_back(std::move(point));
            }
            sprite.paths.push_back(std::move(path));
        }
        sprite.pathCount = static_cast<int>(sprite.paths.size());
        result.push_back(std::move(sprite));
    }
    return result;
}

Slideshow ScriptProcessor::parseSlideshowScript(std::vector<std::string> tokens)
{
    plusToSpace(tokens);
    readHeader(tokens, *this);

    Slideshow show;
    show.count = tokens.size() > 6 ? toInt(tokens[6]) : 1;
    for (std::size_t i = 7; i < tokens.size(); i += 8) {
        if (stopDue<1024>(stop, show.slides.size()))
            return {};
        const Group group(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                          tokens.begin() + static_cast<std::ptrdiff_t>(std::min(i + 8, tokens.size())));
        ScriptSlide slide;
        slide.image = item(group, 0, errorFlag);
        slide.imageCopy = slide.image;
        slide.value2 = toInt(item(group, 1, errorFlag));
        slide.value1 = toInt(item(group, 2, errorFlag));
        slide.value4 = toInt(item(group, 3, errorFlag));
        slide.value6 = toInt(item(group, 4, errorFlag));
        slide.effects = parseEffects(extractParenGroups(item(group, 5, errorFlag)));
        slide.text1 = item(group, 6, errorFlag);
        slide.text2 = item(group, 7, errorFlag);
        show.slides.push_back(std::move(slide));
    }
    return show;
}
