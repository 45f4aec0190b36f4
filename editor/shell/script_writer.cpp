#include "editor/shell/script_file.h"

#include "editor/forms/number_text.h"
#include "editor/forms/vb_errors.h"

#include <cstdio>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace editor::Module1 {

namespace {

const char* kScriptLimits =
    "Screensaver scripts cannot carry \"&\", \"[\", \"+\" or line breaks in names, descriptions, "
    "images, path names, music or sounds. The file was not saved.";

// What in value the format cannot carry; empty when it can carry all of it.
std::string unwritable(const std::string& value) {
    for (char c : value) {
        if (c == '&') return "\"&\"";
        if (c == '[') return "\"[\"";
        if (c == '+') return "\"+\"";
        if (c == '\r' || c == '\n') return "a line break";
    }
    return {};
}

void refuse(const std::string& what) {
    forms::raise(forms::ErrorKind::BadScriptValue, what + " " + kScriptLimits);
}

std::string spaced(std::string text) {
    replaceAllChars(' ', '+', text);
    return text;
}

}  // namespace

void replaceAllChars(char find, char replacement, std::string& text) {
    for (char& c : text)
        if (c == find) c = replacement;
}

void checkScriptValues(const std::string& name, const std::string& music, const SpriteList& sprites) {
    int paths = 0;
    int rows = 0;
    for (const SpriteRecord& sprite : sprites) {
        paths += sprite.paths.count();
        for (const PathRecord& path : sprite.paths) rows += 1 + path.points.count();
    }
    if (sprites.count() > kMaxSprites || paths > kMaxPaths || rows > kMaxPointRows)
        forms::raise(forms::ErrorKind::BadScriptValue,
                     "This screensaver has " + std::to_string(sprites.count()) + " sprites, " + std::to_string(paths) +
                         " paths and " + std::to_string(rows - paths) +
                         " points; a screensaver script holds at most " + std::to_string(kMaxSprites) +
                         " sprites, " + std::to_string(kMaxPaths) + " paths and " + std::to_string(kMaxPointRows) +
                         " points and paths together. The file was not saved.");
    if (auto bad = unwritable(name); !bad.empty()) refuse("The screensaver name holds " + bad + ".");
    if (auto bad = unwritable(music); !bad.empty()) refuse("The background music holds " + bad + ".");
    for (int s = 1; s <= sprites.count(); ++s) {
        const SpriteRecord& sprite = sprites.at(s);
        const std::string who = "The sprite \"" + sprite.name + "\"";
        if (auto bad = unwritable(sprite.name); !bad.empty()) refuse(who + ": its name holds " + bad + ".");
        if (auto bad = unwritable(sprite.description); !bad.empty())
            refuse(who + ": its description holds " + bad + ".");
        if (auto bad = unwritable(sprite.image); !bad.empty()) refuse(who + ": its image holds " + bad + ".");
        for (int p = 1; p <= sprite.paths.count(); ++p) {
            const PathRecord& path = sprite.paths.at(p);
            if (auto bad = unwritable(path.name); !bad.empty())
                refuse(who + ": the name of its path " + std::to_string(p) + " holds " + bad + ".");
            for (int q = 1; q <= path.points.count(); ++q) {
                if (auto bad = unwritable(path.points.at(q).sound); !bad.empty())
                    refuse(who + ": the sound of point " + std::to_string(q) + " of its path \"" + path.name +
                           "\" holds " + bad + ".");
            }
        }
    }
}

std::string formatEffectList(const EffectList& effects) {
    std::string text;
    const bool ok = forms::endSilentlyOnError([&] {
        for (int k = 1; k <= effects.count(); ++k) {
            const EffectEntry& entry = effects.at(k);
            text += "(" + forms::formatInteger(entry.id) + ",";
            if (!entry.text.empty() && entry.text != "nostring")
                text += entry.text;
            else
                text += entry.value.text();
            text += ")";
        }
    });
    return ok ? text : std::string();
}

std::string scriptText(const std::string& name, const std::string& music, const SpriteList& sprites,
                       std::int16_t red, std::int16_t blue, std::int16_t green) {
    using forms::formatInteger;
    std::string t = "[scrScript]&";
    auto put = [&t](const std::string& value) { t += value + "&"; };
    put(spaced(name));
    put(spaced(music));
    put(formatInteger(red));
    put(formatInteger(blue));
    put(formatInteger(green));
    put(formatInteger(sprites.count()));
    for (const SpriteRecord& sprite : sprites) {
        put("<Sprite>");
        put(spaced(sprite.name));
        put(spaced(sprite.image));
        put(forms::formatNumber(sprite.speed));
        put(formatInteger(sprite.paths.count()));
        put(formatInteger(sprite.imageWidth));
        put(formatInteger(sprite.imageHeight));
        put(spaced(sprite.description));
        for (const PathRecord& path : sprite.paths) {
            put("<Path>");
            put(formatInteger(path.points.count()));
            put(formatInteger(path.inUse));
            put(spaced(path.name));
            for (const PointRecord& point : path.points) {
                put("<Point>");
                put(formatEffectList(point.effects));
                put(formatInteger(point.auxA));
                put(formatInteger(point.auxB));
                put(forms::formatBool(point.skip));
                put(formatInteger(point.x));
                put(formatInteger(point.y));
                put(spaced(point.sound));
            }
        }
    }
    return "\r\n" + t + "\r\n";
}

void saveScript(const std::filesystem::path& file, const std::string& name, const std::string& music,
                const SpriteList& sprites, std::int16_t red, std::int16_t blue, std::int16_t green) {
    checkScriptValues(name, music, sprites);
    const std::string content = scriptText(name, music, sprites, red, blue, green);

    // Write beside the target and replace it only once the new content is complete.
    std::filesystem::path temporary = file;
    temporary += ".saving-" + std::to_string(::getpid());
    auto fail = [&](const std::string& why) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        forms::raise(forms::ErrorKind::FileAccess, why);
    };
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) fail("The file " + file.string() + " could not be written.");
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) fail("The file " + file.string() + " could not be written.");
    }
    std::error_code ec;
    // The replaced file keeps its permissions.
    const auto status = std::filesystem::status(file, ec);
    if (!ec && std::filesystem::exists(status))
        std::filesystem::permissions(temporary, status.permissions(), ec);
    ec.clear();
    std::filesystem::rename(temporary, file, ec);
    if (ec) fail("The file " + file.string() + " could not be replaced: " + ec.message() + ".");
}

}  // namespace editor::Module1
