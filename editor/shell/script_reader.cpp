#include "editor/shell/effect_list.h"
#include "editor/shell/recent_files_list.h"
#include "editor/shell/script_file.h"

#include "editor/forms/number_text.h"
#include "editor/forms/vb_errors.h"

#include <vector>

namespace editor::Module1 {

int readScriptTokens(const std::filesystem::path& file, forms::DocList<std::string>& tokens) {
    std::vector<std::string> lines;
    if (!readTextLines(file, lines)) return 0;
    const std::string last = lines.empty() ? std::string() : lines.back();
    std::vector<std::string> found;
    std::string current;
    for (char c : last) {
        if (c == '&') {
            found.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (found.empty()) return 1;
    tokens.redim(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        replaceAllChars('+', ' ', found[i]);
        tokens.at(static_cast<int>(i) + 1) = found[i];
    }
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

void addValue(Group& group, const std::string& value) {
    if (static_cast<int>(group.size()) >= kMaxGroupValues)
        forms::raise(forms::ErrorKind::Subscript, "Subscript out of range");
    group.push_back(value);
}

Groups groupTokens(const forms::DocList<std::string>& tokens) {
    enum class State { None, Sprite, Path, Point };
    Groups g;
    State state = State::None;
    auto open = [&](std::vector<Group>& list, State next) {
        list.emplace_back();
        state = next;
        if (static_cast<int>(g.sprites.size()) > kMaxSpriteGroups ||
            static_cast<int>(g.paths.size()) > kMaxPathGroups ||
            static_cast<int>(g.points.size() + g.paths.size()) > kMaxPointRows)
            forms::raise(forms::ErrorKind::Subscript, "Subscript out of range");
    };
    for (int k = 8; k <= tokens.count(); ++k) {
        const std::string& t = tokens.at(k);
        switch (state) {
        case State::None:
            if (t == "<Sprite>") open(g.sprites, State::Sprite);
            break;
        case State::Sprite:
            if (t == "<Path>") open(g.paths, State::Path);
            else if (t != "<Sprite>") addValue(g.sprites.back(), t);
            break;
        case State::Path:
            if (t == "<Point>") open(g.points, State::Point);
            else if (t != "<Path>") addValue(g.paths.back(), t);
            break;
        case State::Point:
            if (t == "<Sprite>") open(g.sprites, State::Sprite);
            else if (t == "<Point>") open(g.points, State::Point);
            else if (t == "<Path>") open(g.paths, State::Path);
            else addValue(g.points.back(), t);
            break;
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
            step([&] { sprite.speed = forms::strictNumber(item(spriteGroup, 3)); });
            step([&] { sprite.pathCount = forms::strictInt16(item(spriteGroup, 4)); });
            step([&] { sprite.imageWidth = forms::strictInt16(item(spriteGroup, 5)); });
            step([&] { sprite.imageHeight = forms::strictInt16(item(spriteGroup, 6)); });
            step([&] { sprite.description = item(spriteGroup, 7); });
            sprite.paths = forms::DocList<PathRecord>::created();
            for (int p = 0; p < sprite.pathCount; ++p) {
                // Past the first sprite a path that no group is left for would be dropped
                // unnamed below: a sprite announcing thousands of paths builds none of them.
                if (!strict_ && nextPath_ >= g_.paths.size()) break;
                sprite.paths.append(buildPath());
            }
            // Paths without a name are left out with their points.
            for (int p = sprite.paths.count(); p >= 1; --p)
                if (sprite.paths.at(p).name.empty()) sprite.paths.remove(p);
            strict_ = false;
            sprites.append(std::move(sprite));
        }
        return sprites;
    }

private:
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
        step([&] { pointCount = forms::strictInt16(item(pathGroup, 1)); });
        step([&] { path.inUse = forms::strictInt16(item(pathGroup, 2)); });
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
        step([&] { point.auxA = forms::strictInt16(item(pointGroup, 2)); });
        step([&] { point.auxB = forms::strictInt16(item(pointGroup, 3)); });
        step([&] { point.skip = forms::strictBool(item(pointGroup, 4)); });
        step([&] { point.x = forms::strictInt16(item(pointGroup, 5)); });
        step([&] { point.y = forms::strictInt16(item(pointGroup, 6)); });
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
                std::int16_t& green, const forms::DocList<std::string>& tokens, SpriteList& sprites,
                const std::function<void(const std::string&)>& showMessage) {
    try {
        name = tokens.at(2);
        music = tokens.at(3);
        red = forms::int16OfText(tokens.at(4));
        blue = forms::int16OfText(tokens.at(5));
        green = forms::int16OfText(tokens.at(6));
        (void)forms::int16OfText(tokens.at(7));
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
