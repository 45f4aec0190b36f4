/*
 * Turns the editor's sprite document into script text and saves it. saveScript runs
 * checkScriptValues first, so too many parts, a value the format cannot carry or an effect number
 * too large stops the save with a BadScriptValue error before any text is built. scriptText then
 * writes the header, then each sprite, path and point as its marker followed by its values in the
 * fixed order the reader takes them, with spaces turned to "+". unwritable and unwritableInGroup
 * give the short phrases that the refusal messages are built around.
 */
#include "editor/shell/script_file.h"

#include "editor/shell/effect_list.h"
#include "editor/shell/file_replacement.h"
#include "editor/shell/point_value_limits.h"
#include "editor/shell/script_numbers.h"

#include "editor/forms/number_text.h"
#include "editor/forms/vb_errors.h"

#include <algorithm>

namespace editor::Module1 {

namespace {

// Appended after every refusal that comes from a character or marker check, so the user sees the
// general rule and learns that nothing was saved.
const char* kScriptLimits =
    "Screensaver scripts cannot carry \"&\", \"[\", \"+\", tabs or line breaks in names, descriptions, "
    "images, path names, music or sounds; the file names of the music and of sounds cannot hold \"|\", nor a "
    "sprite's or path's value be just \"<Sprite>\", \"<Path>\" or \"<Point>\". The file was not saved.";

}  // namespace

// Reports only the first offending character in the scan: "a&b[c" gives "holds \"&\"". A space
// passes because it is written as "+".
std::string unwritable(const std::string& value) {
    for (char c : value) {
        if (c == '&') return "holds \"&\"";
        if (c == '[') return "holds \"[\"";
        if (c == '+') return "holds \"+\"";
        if (c == '\r' || c == '\n') return "holds a line break";
        if (c == '\t') return "holds a tab";
        if (c == '\v' || c == '\f') return "holds a whitespace character other than a space";
    }
    return {};
}

namespace {

// The same for a value of a sprite, path or point: both readers take one that equals a marker
// for the marker itself. (The header's values are read by their place and may be anything.)
std::string unwritableInGroup(const std::string& value) {
    // Only an exact match is refused, and it is checked before the characters.
    for (const char* marker : {"<Sprite>", "<Path>", "<Point>"})
        if (value == marker) return std::string("is \"") + marker + "\", which marks a part of the script";
    return unwritable(value);
}

// The specific fault comes first and kScriptLimits follows it.
void refuse(const std::string& what) {
    forms::raise(forms::ErrorKind::BadScriptValue, what + " " + kScriptLimits);
}

// An entry's text that is no "S" text holds a number typed as text (the effect panel keeps
// large numbers so); the script carries it as that number.
bool isNumberText(const std::string& text) { return text.empty() || text[0] != 'S'; }

// An entry with empty text, or with the empty-text marker, is written from its value instead.
bool writtenAsText(const EffectEntry& entry) { return !entry.text.empty() && entry.text != kEmptyTextMarker; }

// Takes its argument by value, so the caller's string keeps its spaces.
std::string spaced(std::string text) {
    replaceAllChars(' ', '+', text);
    return text;
}

}  // namespace

void replaceAllChars(char find, char replacement, std::string& text) {
    for (char& c : text)
        if (c == find) c = replacement;
}

// Each path adds one row plus one row per point, as the reader counts them against kMaxPointRows.
// Example: two paths of 3 and 4 points give paths 2 and rows 9, and the message reports 7 points.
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
    // Header values are checked only for characters, not for markers, because the reader takes
    // them by their place.
    if (auto bad = unwritable(name); !bad.empty()) refuse("The screensaver name " + bad + ".");
    if (auto bad = unwritable(music); !bad.empty()) refuse("The background music " + bad + ".");
    // The loader splits the music value at every "|": only the one before the loop flag may stand.
    if (std::count(music.begin(), music.end(), '|') > 1) refuse("The background music holds \"|\".");
    for (int s = 1; s <= sprites.count(); ++s) {
        const SpriteRecord& sprite = sprites.at(s);
        // Built from the raw name, which may itself hold the character being refused.
        const std::string who = "The sprite \"" + sprite.name + "\"";
        if (auto bad = unwritableInGroup(sprite.name); !bad.empty()) refuse(who + ": its name " + bad + ".");
        if (auto bad = unwritableInGroup(sprite.description); !bad.empty())
            refuse(who + ": its description " + bad + ".");
        if (auto bad = unwritableInGroup(sprite.image); !bad.empty()) refuse(who + ": its image " + bad + ".");
        for (int p = 1; p <= sprite.paths.count(); ++p) {
            const PathRecord& path = sprite.paths.at(p);
            if (auto bad = unwritableInGroup(path.name); !bad.empty())
                refuse(who + ": the name of its path " + std::to_string(p) + " " + bad + ".");
            for (int q = 1; q <= path.points.count(); ++q) {
                const PointRecord& point = path.points.at(q);
                const std::string where = " of point " + std::to_string(q) + " of its path \"" + path.name + "\" ";
                // soundStringProblem is asked only when the marker and character checks pass, so
                // each sound gets one message at most.
                std::string bad = unwritableInGroup(point.sound);
                if (bad.empty()) bad = soundStringProblem(point.sound);
                if (!bad.empty()) refuse(who + ": the sound" + where + bad + ".");
                if (point.effects.count() > kMaxPointEffects)
                    forms::raise(forms::ErrorKind::BadScriptValue,
                                 who + ": point " + std::to_string(q) + " of its path \"" + path.name + "\" has " +
                                     std::to_string(point.effects.count()) +
                                     " effects; a screensaver script holds at most " +
                                     std::to_string(kMaxPointEffects) + " at a point. The file was not saved.");
                for (const EffectEntry& entry : point.effects) {
                    // An effect's text is checked first; then an entry written as text that is not
                    // an "S" text must convert through numericValue. resumeNext reports whether
                    // that conversion succeeded, and a failure is refused here rather than
                    // emptying the whole list later in formatEffectList.
                    if (auto badText = effectTextProblem(entry.text); !badText.empty())
                        forms::raise(forms::ErrorKind::BadScriptValue,
                                     who + ": the value of effect " + forms::formatInteger(entry.id) + where +
                                         badText + ". " + kEffectTextLimits + " The file was not saved.");
                    // A number kept as text is written as that number.
                    if (writtenAsText(entry) && isNumberText(entry.text) &&
                        !forms::resumeNext([&] { (void)forms::numericValue(entry.text); }))
                        forms::raise(forms::ErrorKind::BadScriptValue,
                                     who + ": the value of effect " + forms::formatInteger(entry.id) + where +
                                         "is a number too large for a script. The file was not saved.");
                }
            }
        }
    }
}

// Any error raised during formatting, such as Overflow from scriptNumberText, gives the empty text
// instead of a partial list. Example output: "(3,2.5)(7,Sabc)".
std::string formatEffectList(const EffectList& effects) {
    std::string text;
    const bool ok = forms::endSilentlyOnError([&] {
        for (int k = 1; k <= effects.count(); ++k) {
            const EffectEntry& entry = effects.at(k);
            text += "(" + forms::formatInteger(entry.id) + ",";
            if (writtenAsText(entry))
                text += isNumberText(entry.text) ? scriptNumberText(forms::numericValue(entry.text)) : entry.text;
            else if (entry.value.isFloating())
                text += scriptNumberText(entry.value.toDouble());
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
    // The reader cuts the text at its last "[". This marker must therefore be the only "[" in the
    // text, which is why checkScriptValues refuses "[" in every value.
    std::string t = "[scrScript]&";
    auto put = [&t](const std::string& value) { t += value + "&"; };
    put(spaced(name));
    put(spaced(music));
    put(formatInteger(red));
    put(formatInteger(blue));
    put(formatInteger(green));
    // Written from the list's size; parseScript reads this token but keeps nothing from it.
    put(formatInteger(sprites.count()));
    for (const SpriteRecord& sprite : sprites) {
        put("<Sprite>");
        put(spaced(sprite.name));
        put(spaced(sprite.image));
        put(scriptNumberText(sprite.speed));
        // Written from the list's size, so the reader's loop over this count finds as many path
        // groups as follow.
        put(formatInteger(sprite.paths.count()));
        put(formatInteger(sprite.imageWidth));
        put(formatInteger(sprite.imageHeight));
        put(spaced(sprite.description));
        for (const PathRecord& path : sprite.paths) {
            put("<Path>");
            // Written from the list's size, so the reader takes exactly the point groups that
            // follow.
            put(formatInteger(path.points.count()));
            put(formatInteger(path.inUse));
            put(spaced(path.name));
            for (const PointRecord& point : path.points) {
                put("<Point>");
                // The effect list must come first: the reader takes a point's first value as its
                // effect list.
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
    // The reader drops every whitespace character, so these line breaks do not change the tokens
    // it finds.
    return "\r\n" + t + "\r\n";
}

void saveScript(const std::filesystem::path& file, const std::string& name, const std::string& music,
                const SpriteList& sprites, std::int16_t red, std::int16_t blue, std::int16_t green) {
    // Checking comes first, so a refused document writes nothing, and replaceFileContents keeps
    // the existing file if the write fails.
    checkScriptValues(name, music, sprites);
    replaceFileContents(file, scriptText(name, music, sprites, red, blue, green));
}

}  // namespace editor::Module1
