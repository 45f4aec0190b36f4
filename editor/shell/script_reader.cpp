#include "editor/shell/effect_list.h"
#include "editor/shell/script_file.h"
#include "editor/shell/script_numbers.h"

#include "editor/forms/vb_errors.h"
#include "platform/program_folder/plain_file.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace editor::Module1 {

int readScriptTokens(const std::filesystem::path& file, TokenList& tokens) {
    program_folder::PlainFileBytes read = program_folder::readPlainFile(file, kLargestScriptBytes);
    if (!read) return 0;

    // As the script library reads a script: every whitespace character is dropped, so tokens
    // may run over several lines, and the text is cut at its last "[" after the first character.
    // All in the one buffer read: a script of the largest size is not copied.
    std::string& text = read.bytes;
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }),
               text.end());
    const std::size_t bracket = text.rfind('[');
    if (bracket != std::string::npos && bracket >= 1)
        text.erase(0, bracket);
    else if (!text.empty())
        text.erase(0, 1);
    replaceAllChars('+', ' ', text);
    tokens.fill(std::move(text));
    return 1;
}

namespace {

// Limits of the reader's tables.
constexpr int kMaxSpriteGroups = kMaxSprites;
constexpr int kMaxPathGroups = kMaxPaths;
constexpr int kMaxGroupValues = 100;

using Group = std::vector<std::string>;

struct Groups {
    std::vector<Group> sprites;
    std::vector<Group> paths;
    std::vector<Group> points;
};

void addValue(Group& group, std::string_view value) {
    if (static_cast<int>(group.size()) >= kMaxGroupValues)
        forms::raise(forms::ErrorKind::Subscript, "Subscript out of range");
    group.emplace_back(value);
}

// Every marker opens a group of its kind, as in the script library: a sprite without paths
// or a path without points stays as written instead of swallowing the group that follows.
Groups groupTokens(const TokenList& tokens) {
    Groups g;
    Group* open = nullptr;
    auto openGroup = [&](std::vector<Group>& list) {
        open = &list.emplace_back();
        if (static_cast<int>(g.sprites.size()) > kMaxSpriteGroups ||
            static_cast<int>(g.paths.size()) > kMaxPathGroups ||
            static_cast<int>(g.points.size() + g.paths.size()) > kMaxPointRows)
            forms::raise(forms::ErrorKind::Subscript, "Subscript out of range");
    };
    for (int k = 8; k <= tokens.count(); ++k) {
        const std::string_view t = tokens.at(k);
        if (t == "<Sprite>") openGroup(g.sprites);
        else if (!open) continue;  // tokens before the first sprite
        else if (t == "<Path>") openGroup(g.paths);
        else if (t == "<Point>") openGroup(g.points);
        else {
            // A point's first value is its effect list.
            if (!g.points.empty() && open == &g.points.back() && open->empty() &&
                countParenGroups(t) > kMaxPointEffects)
                forms::raise(forms::ErrorKind::Subscript, "Subscript out of range");
            addValue(*open, t);
        }
    }
    return g;
}

// Item k (from 1) of a group; a missing item is a Subscript error.
const std::string& item(const Group& group, std::size_t k) {
    if (k < 1 || k > group.size()) forms::raise(forms::ErrorKind::Subscript, "Subscript out of range");
    return group[k - 1];
}

// Builds the sprite records. Until the first point of the first sprite has its effect list,
// any failure fails the load; after that a value that cannot be converted is skipped.
class Builder {
public:
    explicit Builder(const Groups& groups) : g_(groups) {}

    SpriteList build() {
        SpriteList sprites = SpriteList::created();
        for (const Group& spriteGroup : g_.sprites) {
            SpriteRecord sprite;
            step([&] { sprite.name = item(spriteGroup, 1); });
            step([&] { sprite.image = item(spriteGroup, 2); });
            step([&] { sprite.speed = scriptNumber(item(spriteGroup, 3)); });
            step([&] { sprite.pathCount = scriptInt16(item(spriteGroup, 4)); });
            step([&] { sprite.imageWidth = scriptInt16(item(spriteGroup, 5)); });
            step([&] { sprite.imageHeight = scriptInt16(item(spriteGroup, 6)); });
            step([&] { sprite.description = item(spriteGroup, 7); });
            sprite.paths = forms::DocList<PathRecord>::created();
            for (int p = 0; p < sprite.pathCount; ++p) {
                // Past the first sprite a path that no group is left for would be dropped
                // unnamed below: a sprite announcing thousands of paths builds none of them.
                if (!strict_ && nextPath_ >= g_.paths.size()) break;
                sprite.paths.append(buildPath());
            }
            dropUnnamedPaths(sprite);
            strict_ = false;
            sprites.append(std::move(sprite));
        }
        return sprites;
    }

private:
    // Paths without a name are left out with their points, except that a sprite whose every
    // path is unnamed keeps its first: a sprite that had paths never loses them all.
    static void dropUnnamedPaths(SpriteRecord& sprite) {
        bool anyNamed = false;
        for (const PathRecord& path : sprite.paths) anyNamed = anyNamed || !path.name.empty();
        const int kept = anyNamed ? 0 : 1;
        for (int p = sprite.paths.count(); p > kept; --p)
            if (sprite.paths.at(p).name.empty()) sprite.paths.remove(p);
    }

    template <class F>
    void step(F&& f) {
        if (strict_) f();
        else forms::resumeNext(f);
    }

    PathRecord buildPath() {
        PathRecord path;
        path.points = forms::DocList<PointRecord>::created();
        if (nextPath_ >= g_.paths.size()) {
            // Fewer path groups than announced.
            if (strict_) forms::raise(forms::ErrorKind::Subscript, "Subscript out of range");
            return path;
        }
        const Group& pathGroup = g_.paths[nextPath_++];
        int pointCount = 0;
        step([&] { pointCount = scriptInt16(item(pathGroup, 1)); });
        step([&] { path.inUse = scriptInt16(item(pathGroup, 2)); });
        step([&] { path.name = item(pathGroup, 3); });
        for (int q = 0; q < pointCount; ++q) {
            if (nextPoint_ >= g_.points.size()) {
                if (strict_) forms::raise(forms::ErrorKind::Subscript, "Subscript out of range");
                break;
            }
            path.points.append(buildPoint(g_.points[nextPoint_++]));
        }
        return path;
    }

    PointRecord buildPoint(const Group& pointGroup) {
        PointRecord point;
        step([&] {
            point.loadedEffectText = item(pointGroup, 1);
            forms::DocList<std::string> parts;
            parts.redim(1);
            point.effects = EffectList::created();
            if (splitParenGroups(point.loadedEffectText, parts) == 1) parseEffectList(parts, point.effects);
        });
        strict_ = false;
        step([&] { point.auxA = scriptInt16(item(pointGroup, 2)); });
        step([&] { point.auxB = scriptInt16(item(pointGroup, 3)); });
        step([&] { point.skip = scriptFlag(item(pointGroup, 4)); });
        step([&] { point.x = scriptInt16(item(pointGroup, 5)); });
        step([&] { point.y = scriptInt16(item(pointGroup, 6)); });
        step([&] { point.sound = item(pointGroup, 7); });
        return point;
    }

    const Groups& g_;
    std::size_t nextPath_ = 0;
    std::size_t nextPoint_ = 0;
    bool strict_ = true;
};

}  // namespace

int parseScript(std::string& name, std::string& music, std::int16_t& red, std::int16_t& blue,
                std::int16_t& green, const TokenList& tokens, SpriteList& sprites,
                const std::function<void(const std::string&)>& showMessage) {
    try {
        // A slideshow script has no sprites for the editor to show.
        if (tokens.at(1) == "[Slideshow]") forms::raise(forms::ErrorKind::General, "a slideshow script");
        name = tokens.at(2);
        music = tokens.at(3);
        red = scriptInt16OrZero(tokens.at(4));
        blue = scriptInt16OrZero(tokens.at(5));
        green = scriptInt16OrZero(tokens.at(6));
        (void)scriptInt16OrZero(tokens.at(7));
        const Groups groups = groupTokens(tokens);
        SpriteList built = Builder(groups).build();
        sprites = std::move(built);
        return 1;
    } catch (...) {
        if (showMessage) showMessage(kLoadFailedMessage);
        return -1;
    }
}

}  // namespace editor::Module1
