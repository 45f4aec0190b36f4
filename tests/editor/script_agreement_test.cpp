// Scripts loaded and saved by the editor, then read by the script library that the compiler
// and the player use: each script is either refused with a message, or the library reads the
// saved file into the same records as the editor holds, and the editor reads it back unchanged.

#include "editor/shell/script_file.h"

#include "editor/forms/number_text.h"

#include "script/effects.h"
#include "script/script_processor.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <optional>

namespace {

using editor::SpriteList;
using editor_test::readBytes;
using editor_test::ScratchFolder;
using editor_test::writeBytes;
namespace M = editor::Module1;

// The editor's refusal text for a file it cannot read; load-refusal cases compare the message to
// it with EXPECT_EQ, so it must match character for character.
const std::string kLoadFailed =
    "There was a problem loading the file. It is either corrupted or the not a valid *.scc file";

// Gathers the values that parseScript fills through separate out parameters, so that one load can
// be returned, changed and compared as a single value.
struct EditorDocument {
    std::string name, music;
    std::int16_t red = 0, blue = 0, green = 0;
    SpriteList sprites;
};

// The editor's reader; its message when it refuses the file.
std::optional<EditorDocument> editorLoad(const std::filesystem::path& file, std::string& message) {
    // The message is written only through the callback, so it keeps whatever the caller passed in
    // unless the parser reports something.
    EditorDocument d;
    M::TokenList tokens;
    M::readScriptTokens(file, tokens);
    // The parser signals success by returning 1; any other result counts as a refusal, and
    // whatever was partly filled into the document is thrown away.
    if (M::parseScript(d.name, d.music, d.red, d.blue, d.green, tokens, d.sprites,
                       [&](const std::string& m) { message = m; }) != 1)
        return std::nullopt;
    return d;
}

ScriptProcessor libraryRead(const std::filesystem::path& file) {
    // A fresh processor for each reading, so records from an earlier reading cannot carry over
    // into this one.
    ScriptProcessor p;
    p.inputScript(file);
    return p;
}

// The number an effect entry stands for: a text that is no "S" text is a number typed as text.
double numberOf(const editor::EffectEntry& entry) {
    // A text such as "1E5" goes through numericValue, and the "(26,100000)" expected in a saved
    // file shows it reading as 100000; an empty text, "nostring", or a text starting with 'S'
    // falls back to the stored value.
    if (!entry.text.empty() && entry.text != "nostring" && entry.text[0] != 'S')
        return forms::numericValue(entry.text);
    return entry.value.toDouble();
}

// Only texts that begin with 'S', such as "S:1:2:3", count as effect texts; "nostring" begins with
// 'n' and is treated as a number entry.
bool isTextEntry(const editor::EffectEntry& entry) { return !entry.text.empty() && entry.text[0] == 'S'; }

// The records an editor document stands for, less what neither reader keeps for the other:
// the effect text as loaded (never read again) and the loaded path count (the writer writes
// the real number of paths).
void expectSameEditorDocuments(const EditorDocument& a, const EditorDocument& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.music, b.music);
    EXPECT_EQ(a.red, b.red);
    EXPECT_EQ(a.blue, b.blue);
    EXPECT_EQ(a.green, b.green);
    // Works on a copy, so the documents being compared are left untouched. Each number entry
    // becomes a floating value with an empty text, so an entry loaded as the text "1E5" and read
    // back as the number 100000 compare equal.
    auto plain = [](SpriteList sprites) {
        for (auto& sprite : sprites) {
            sprite.pathCount = 0;
            for (auto& path : sprite.paths)
                for (auto& point : path.points) {
                    point.loadedEffectText.clear();
                    for (auto& entry : point.effects)
                        if (!isTextEntry(entry)) entry = {entry.id, forms::Variant::floating(numberOf(entry)), {}};
                }
        }
        return sprites;
    };
    // The whole sprite tree is compared through SpriteList's own equality once both sides have
    // been flattened the same way.
    EXPECT_TRUE(plain(a.sprites) == plain(b.sprites));
}

// What the library holds for a number the editor keeps: its whole part, within the int range.
int wholePart(double value) {
    // Truncates toward zero, then clamps: 2.75 gives 2, -2.75 gives -2, and 1e20 gives INT_MAX.
    // The clamp comes first because casting an out-of-range double to int is undefined.
    const double whole = std::trunc(value);
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(whole);
}

// The library's records against the editor's. The skip flag is left out: the editor writes it
// "True" or "False", which the library reads as not set, and the player gives it no meaning.
void expectLibraryReadsTheEditorDocument(const ScriptProcessor& library, const EditorDocument& editor) {
    // The saved file must read with no error flag and with mode 1.
    EXPECT_EQ(library.errorFlag, 0);
    EXPECT_EQ(library.mode, 1);
    EXPECT_EQ(library.name, editor.name);
    EXPECT_EQ(library.music, editor.music);
    EXPECT_EQ(library.bgRed, editor.red);
    EXPECT_EQ(library.bgBlue, editor.blue);
    EXPECT_EQ(library.bgGreen, editor.green);
    // The count is asserted before the loop so that indexing the library's vectors stays in
    // bounds. The editor's lists count from 1 and the library's vectors from 0, which is why s - 1
    // is used.
    ASSERT_EQ(library.sprites.size(), static_cast<std::size_t>(editor.sprites.count()));
    for (int s = 1; s <= editor.sprites.count(); ++s) {
        SCOPED_TRACE("sprite " + std::to_string(s));
        const auto& es = editor.sprites.at(s);
        const auto& ls = library.sprites[static_cast<std::size_t>(s - 1)];
        EXPECT_EQ(ls.name, es.name);
        EXPECT_EQ(ls.image, es.image);
        EXPECT_EQ(ls.description, es.description);
        // The library keeps speed as an int, so the editor's double is compared through wholePart;
        // for example, a speed of 2.75 must read as 2.
        EXPECT_EQ(ls.speed, wholePart(es.speed));
        EXPECT_EQ(ls.width, es.imageWidth);
        EXPECT_EQ(ls.height, es.imageHeight);
        ASSERT_EQ(ls.paths.size(), static_cast<std::size_t>(es.paths.count()));
        for (int p = 1; p <= es.paths.count(); ++p) {
            SCOPED_TRACE("path " + std::to_string(p));
            const auto& ep = es.paths.at(p);
            const auto& lp = ls.paths[static_cast<std::size_t>(p - 1)];
            EXPECT_EQ(lp.name, ep.name);
            EXPECT_EQ(lp.inUse, ep.inUse);
            ASSERT_EQ(lp.points.size(), static_cast<std::size_t>(ep.points.count()));
            for (int q = 1; q <= ep.points.count(); ++q) {
                SCOPED_TRACE("point " + std::to_string(q));
                const auto& eq = ep.points.at(q);
                const auto& lq = lp.points[static_cast<std::size_t>(q - 1)];
                EXPECT_EQ(lq.x, eq.x);
                EXPECT_EQ(lq.y, eq.y);
                EXPECT_EQ(lq.auxA, eq.auxA);
                EXPECT_EQ(lq.auxB, eq.auxB);
                EXPECT_EQ(lq.sound, eq.sound);
                ASSERT_EQ(lq.effects.size(), static_cast<std::size_t>(eq.effects.count()));
                for (int k = 1; k <= eq.effects.count(); ++k) {
                    const auto& ee = eq.effects.at(k);
                    const auto& le = lq.effects[static_cast<std::size_t>(k - 1)];
                    EXPECT_EQ(le.code, ee.id);
                    // A text entry must reach the library unchanged. A number entry must arrive
                    // with kNoEffectText as its text and its whole part as its value, so an entry
                    // of 2.5 must read as 2.
                    if (isTextEntry(ee)) {
                        EXPECT_EQ(le.text, ee.text);
                    } else {
                        EXPECT_EQ(le.text, kNoEffectText);
                        EXPECT_EQ(le.value, wholePart(numberOf(ee)));
                    }
                }
            }
        }
    }
}

// Two library readings hold the same records.
void expectSameLibraryRecords(const ScriptProcessor& a, const ScriptProcessor& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.music, b.music);
    // std::tie builds tuples of references, so three fields are checked in one comparison and a
    // failure prints all of them.
    EXPECT_EQ(std::tie(a.bgRed, a.bgBlue, a.bgGreen), std::tie(b.bgRed, b.bgBlue, b.bgGreen));
    ASSERT_EQ(a.sprites.size(), b.sprites.size());
    for (std::size_t s = 0; s < a.sprites.size(); ++s) {
        const auto& x = a.sprites[s];
        const auto& y = b.sprites[s];
        EXPECT_EQ(std::tie(x.name, x.image, x.description, x.speed, x.width, x.height),
                  std::tie(y.name, y.image, y.description, y.speed, y.width, y.height));
        ASSERT_EQ(x.paths.size(), y.paths.size());
        for (std::size_t p = 0; p < x.paths.size(); ++p) {
            EXPECT_EQ(std::tie(x.paths[p].name, x.paths[p].inUse), std::tie(y.paths[p].name, y.paths[p].inUse));
            ASSERT_EQ(x.paths[p].points.size(), y.paths[p].points.size());
            for (std::size_t q = 0; q < x.paths[p].points.size(); ++q) {
                const auto& u = x.paths[p].points[q];
                const auto& v = y.paths[p].points[q];
                EXPECT_EQ(std::tie(u.x, u.y, u.auxA, u.auxB, u.sound), std::tie(v.x, v.y, v.auxA, v.auxB, v.sound));
                // The effect lists are compared as their formatted text, which checks order, codes
                // and values in a single string.
                EXPECT_EQ(formatEffects(u.effects), formatEffects(v.effects));
            }
        }
    }
}

// The header fields are, in order: the show name, the music with a "|1" suffix, the three colour
// numbers, and the sprite count. The count must equal the number of sprites in the sprites string.
// For example, script(kPlainSprite + kPlainSprite, 2) declares two sprites.
std::string script(const std::string& sprites, int count = 1) {
    return "\r\n[scrScript]&Show&C:\\m\\a+b.mp3|1&10&20&30&" + std::to_string(count) + "&" + sprites + "\r\n";
}

// A whole sprite of one path of one point, for filling scripts.
const std::string kPlainSprite = "<Sprite>&Star&C:\\img\\star.png&5&1&64&64&Bright&<Path>&1&0&P&"
                                 "<Point>&(0,0)(5,100)&0&100&False&10&20&C:\\snd\\ping.wav|2&";

// Each case takes one of three ways: it is refused at load (loadRefusal is set), refused at save
// (saveRefusal is set), or saved and then read by both readers. keepsEverything is set to false
// where the editor drops part of the file or change edits the document, since the original file
// would then read differently.
struct Case {
    const char* name;
    std::string script;
    std::function<void(EditorDocument&)> change;  // made to the loaded document before the save
    std::string loadRefusal;                      // the load's message; empty when it loads
    std::vector<std::string> saveRefusal;         // pieces of the save's message; empty when it saves
    bool keepsEverything = true;                  // the library reads the original as the saved file
    std::function<void(const EditorDocument&)> check = {};  // what the editor must hold after the load
    std::vector<std::string> savedHolds = {};                // pieces of the saved file
};

// A change that gives point 1 of the first sprite's first path one more effect text.
std::function<void(EditorDocument&)> addEffectText(std::string text) {
    // Adds an entry with id 7, an empty value and the given text. The cases that use it expect a
    // save refusal, so their default keepsEverything is never reached.
    return [text](EditorDocument& d) { d.sprites.at(1).paths.at(1).points.at(1).effects.append({7, {}, text}); };
}

TEST(EditorAndLibrary, ScriptsAreRefusedOrReadAlikeAfterTheEditorsSave) {
    const std::vector<Case> cases = {
        {"tokens over several lines",
         "\r\n[scrScript]&Show&\r\n|1&10&20\r\n&30&1&<Sprite>&Ball\n+One&img.png&\t5&1&64&\r\n64&d&\r\n"
         "<Path>&1&0&Path\r\n+1&<Point>&(0,0)(26,S:1:2\r\n:3)&0&1\r\n00&False&10&2\r\n0&&\r\n",
         {}, "", {}, true,
         [](const EditorDocument& d) {
             // A line break inside a token is removed when the lines are joined: "1\r\n00" becomes
             // 100, "2\r\n0" becomes 20, and the '+' in "Ball\n+One" reads as a blank.
             ASSERT_EQ(d.sprites.count(), 1);
             EXPECT_EQ(d.sprites.at(1).name, "Ball One");
             EXPECT_EQ(d.sprites.at(1).imageHeight, 64);
             EXPECT_EQ(d.sprites.at(1).paths.at(1).name, "Path 1");
             EXPECT_EQ(d.sprites.at(1).paths.at(1).points.at(1).effects.at(2).text, "S:1:2:3");
             EXPECT_EQ(d.sprites.at(1).paths.at(1).points.at(1).auxB, 100);
             EXPECT_EQ(d.sprites.at(1).paths.at(1).points.at(1).y, 20);
         }},
        {"a sprite without paths",
         script("<Sprite>&Lonely&a.png&3&0&8&8&none&" + kPlainSprite + kPlainSprite, 3), {}, "", {}, true,
         [](const EditorDocument& d) {
             // A sprite that declares 0 paths is still counted, and the sprites after it are read
             // normally.
             ASSERT_EQ(d.sprites.count(), 3);
             EXPECT_EQ(d.sprites.at(1).paths.count(), 0);
             EXPECT_EQ(d.sprites.at(2).name, "Star");
             EXPECT_EQ(d.sprites.at(3).paths.at(1).points.at(1).x, 10);
         }},
        {"a path without points",
         script("<Sprite>&Star&a.png&3&2&8&8&d&<Path>&0&0&Empty&<Path>&1&0&Full&<Point>&&0&0&False&7&8&&" +
                    kPlainSprite,
                2),
         {}, "", {}, true,
         [](const EditorDocument& d) {
             // A path that declares 0 points stays in the list as a path with an empty point list,
             // and the path after it still reads its own point.
             ASSERT_EQ(d.sprites.count(), 2);
             ASSERT_EQ(d.sprites.at(1).paths.count(), 2);
             EXPECT_EQ(d.sprites.at(1).paths.at(1).points.count(), 0);
             EXPECT_EQ(d.sprites.at(1).paths.at(2).points.at(1).y, 8);
             EXPECT_EQ(d.sprites.at(2).paths.at(1).points.at(1).y, 20);
         }},
        {"an unnamed path beside a named one is dropped",
         script("<Sprite>&Star&a.png&3&2&8&8&d&<Path>&1&0&&<Point>&&0&0&False&1&1&&"
                "<Path>&1&0&Named&<Point>&&0&0&False&2&2&&"),
         {}, "", {}, false,
         [](const EditorDocument& d) {
             // Only the named path is kept, so the editor's document no longer matches the
             // original file.
             ASSERT_EQ(d.sprites.at(1).paths.count(), 1);
             EXPECT_EQ(d.sprites.at(1).paths.at(1).name, "Named");
         }},
        {"a sprite whose paths are all unnamed keeps its first",
         script("<Sprite>&Star&a.png&3&2&8&8&d&<Path>&1&0&&<Point>&&0&0&False&1&1&&"
                "<Path>&1&0&&<Point>&&0&0&False&2&2&&" + kPlainSprite,
                2),
         {}, "", {}, false,
         [](const EditorDocument& d) {
             // With no named path to prefer, the editor keeps the first unnamed path, whose point
             // has x = 1, and drops the second.
             ASSERT_EQ(d.sprites.count(), 2);
             ASSERT_EQ(d.sprites.at(1).paths.count(), 1);
             EXPECT_EQ(d.sprites.at(1).paths.at(1).name, "");
             EXPECT_EQ(d.sprites.at(1).paths.at(1).points.at(1).x, 1);
         }},
        {"numbers with exponents read as their leading number",
         script("<Sprite>&Star&a.png&1E20&1&3E1&64&d&<Path>&1&0&P&"
                "<Point>&(5,1E-05)(6,2.5E3)(1E1,7)&0&100&False&1E2&-5&&"),
         {}, "", {}, true,
         [](const EditorDocument& d) {
             const auto& sprite = d.sprites.at(1);
             // Each number stops at its 'E': "1E20" reads as 1, "3E1" as 3, "1E-05" as 1, "2.5E3"
             // as 2.5, and "1E1" as effect id 1, while "1E2" gives x = 1.
             EXPECT_EQ(sprite.speed, 1);
             EXPECT_EQ(sprite.imageWidth, 3);
             const auto& point = sprite.paths.at(1).points.at(1);
             EXPECT_EQ(point.x, 1);
             EXPECT_EQ(point.effects.at(1).value, forms::Variant::floating(1));
             EXPECT_EQ(point.effects.at(2).value, forms::Variant::floating(2.5));
             EXPECT_EQ(point.effects.at(3).id, 1);
         }},
        {"numbers too large or too small for a short form are written in full",
         script(kPlainSprite),
         [](EditorDocument& d) {
             // Once saved, the speed 1e20 must appear as a 21-digit number. The library side then
             // expects INT_MAX for it, through wholePart.
             d.sprites.at(1).speed = 1e20;
             auto& effects = d.sprites.at(1).paths.at(1).points.at(1).effects;
             effects.at(1).value = forms::Variant::floating(1e-05);
             effects.at(2).value = forms::Variant::floating(-1e15);
             // This text entry is written out as the number 100000, as the savedHolds strings
             // check.
             effects.append({26, {}, "1E5"});  // a large number that the effect panel keeps as text
         },
         "", {}, false, {},
         {"&100000000000000000000&", "(0,0.00001)(5,-1000000000000000)(26,100000)"}},
        {"a failing effect group at a later point is dropped alone",
         script(kPlainSprite + "<Sprite>&Two&b.png&2&1&8&8&d&<Path>&2&0&P&<Point>&(1,0)&0&0&False&0&0&&"
                               "<Point>&(5,1)(70000,2)(6,S:x)&0&0&False&3&4&&",
                2),
         {}, "", {}, false,
         [](const EditorDocument& d) {
             // The group (70000,2) is dropped, while (5,1) before it and (6,S:x) after it are
             // kept, along with the point's own values.
             const auto& effects = d.sprites.at(2).paths.at(1).points.at(2).effects;
             ASSERT_EQ(effects.count(), 2);
             EXPECT_EQ(effects.at(1).id, 5);
             EXPECT_EQ(effects.at(2).text, "S:x");
             // The group is dropped but its point survives, so the point's own x of 3 still reads.
             EXPECT_EQ(d.sprites.at(2).paths.at(1).points.at(2).x, 3);
         }},
        {"a failing effect group at the first point fails the load",
         script("<Sprite>&Star&a.png&3&1&8&8&d&<Path>&1&0&P&<Point>&(5,1)(70000,2)&0&0&False&3&4&&"), {},
         kLoadFailed, {}, true, {}},
        {"a slideshow script", "\r\n[scrScript]&[Slideshow]&n&|1&0&0&0&1&a.jpg&300&300&2000&0&&t1&t2&\r\n", {},
         kLoadFailed, {}, true, {}},
        {"[ in an effect text cuts the script there, as the library cuts it",
         script("<Sprite>&Star&a.png&3&1&8&8&d&<Path>&1&0&P&<Point>&(26,S:[1)&0&0&False&3&4&&"), {}, "", {}, true,
         [](const EditorDocument& d) {
             // The tokens after the cut: "[1)", then the header read from the point's values.
             EXPECT_EQ(d.name, "0");
             // The header is read from tokens that lie past the cut, so the name, music and
             // colours are taken from the point's own values and no sprites are left.
             EXPECT_EQ(d.music, "0");
             EXPECT_EQ(d.blue, 3);
             EXPECT_EQ(d.green, 4);
             EXPECT_EQ(d.sprites.count(), 0);
         }},
        {"[ put into an effect text", script(kPlainSprite),
         [](EditorDocument& d) { d.sprites.at(1).paths.at(1).points.at(1).effects.append({26, {}, "S:[1]"}); },
         "", {"The sprite \"Star\": the value of effect 26 of point 1 of its path \"P\" holds \"[\"."}, true, {}},
        {"| in a sound's file name",
         script("<Sprite>&Star&a.png&3&1&8&8&d&<Path>&2&0&P&<Point>&&0&0&False&3&4&&"
                "<Point>&&0&0&False&5&6&C:\\snd\\a|b.wav|2&"),
         {}, "", {"The sprite \"Star\": the sound of point 2 of its path \"P\" holds more than one \"|\"."}, true,
         [](const EditorDocument& d) {
             // The editor loads the sound with both bars. The refusal only comes when this name is
             // saved.
             EXPECT_EQ(d.sprites.at(1).paths.at(1).points.at(2).sound, "C:\\snd\\a|b.wav|2");
         }},
        {"a comma in an effect text",
         script("<Sprite>&Star&a.png&3&1&8&8&d&<Path>&2&0&P&<Point>&&0&0&False&3&4&&"
                "<Point>&(0,0)(26,S:1,2)&0&0&False&5&6&&"),
         {}, "", {"The sprite \"Star\": the value of effect 26 of point 2 of its path \"P\" holds \",\"."}, true,
         {}},
        {"( in an effect text", script(kPlainSprite), addEffectText("S:1:(2"), "",
         {"The sprite \"Star\": the value of effect 7 of point 1 of its path \"P\" holds \"(\"."}},
        {"a blank in an effect text", script(kPlainSprite), addEffectText("S:a b"), "",
         {"the value of effect 7 of point 1 of its path \"P\" holds a blank."}},
        {"a tab in an effect text", script(kPlainSprite), addEffectText("S:a\tb"), "",
         {"the value of effect 7 of point 1 of its path \"P\" holds a whitespace character."}},
        {"+ in an effect text", script(kPlainSprite), addEffectText("S:+1"), "",
         {"the value of effect 7 of point 1 of its path \"P\" holds \"+\"."}},
        {"& in an effect text", script(kPlainSprite), addEffectText("S:1&2"), "",
         {"the value of effect 7 of point 1 of its path \"P\" holds \"&\"."}},
        {"an ordinary show", script(kPlainSprite + "<Sprite>&Hello+world&Text&2.75&1&100&20&Times+New+Roman&"
                                                   "<Path>&1&1&Path+1&<Point>&(0,0)(99,S:14:255:True:False:True:"
                                                   "False)&0&100&True&-200&300&&",
                                    2),
         {}, "", {}, true, {}},
    };

    // Each case on its own: a failed assertion ends only its case.
    auto run = [](const Case& c) {
        // Every case gets its own scratch folder, so an original or saved file from one case
        // cannot be seen by another.
        ScratchFolder folder;
        const auto original = folder / "original.scc";
        const auto saved = folder / "saved.scc";
        writeBytes(original, c.script);

        std::string message;
        std::optional<EditorDocument> loaded = editorLoad(original, message);
        // A refused load ends the case here: there is nothing to change, save or read.
        if (!c.loadRefusal.empty()) {
            EXPECT_FALSE(loaded.has_value());
            EXPECT_EQ(message, c.loadRefusal);
            return;
        }
        // This ASSERT returns only from this lambda, so the cases after it still run.
        ASSERT_TRUE(loaded.has_value()) << message;
        // The check runs before the change, so it sees the document exactly as it was loaded.
        if (c.check) c.check(*loaded);
        if (c.change) c.change(*loaded);

        try {
            // A refused save throws forms::RuntimeError, whose description names the sprite, path,
            // point and value at fault.
            M::saveScript(saved, loaded->name, loaded->music, loaded->sprites, loaded->red, loaded->blue,
                          loaded->green);
            EXPECT_TRUE(c.saveRefusal.empty()) << "saved";
        } catch (const forms::RuntimeError& e) {
            EXPECT_EQ(e.kind(), forms::ErrorKind::BadScriptValue);
            EXPECT_FALSE(c.saveRefusal.empty()) << e.description();
            for (const std::string& piece : c.saveRefusal)
                EXPECT_NE(e.description().find(piece), std::string::npos) << e.description();
            // A refused save must leave no saved file behind.
            EXPECT_FALSE(std::filesystem::exists(saved));
            return;
        }
        const std::string bytes = readBytes(saved);
        // Each expected piece is searched for in the raw bytes, so the file's exact number text is
        // checked, not the value read back from it.
        for (const std::string& piece : c.savedHolds) EXPECT_NE(bytes.find(piece), std::string::npos) << bytes;

        // The editor reads its own file back unchanged, and the library reads the same records.
        const std::optional<EditorDocument> back = editorLoad(saved, message);
        ASSERT_TRUE(back.has_value()) << message;
        expectSameEditorDocuments(*loaded, *back);
        const ScriptProcessor library = libraryRead(saved);
        // The library's reading is compared with loaded, which holds the change, and not with
        // back.
        expectLibraryReadsTheEditorDocument(library, *loaded);
        // Nothing the file held was lost on the way, unless the case drops something on purpose.
        if (c.keepsEverything) expectSameLibraryRecords(libraryRead(original), library);
    };
    for (const Case& c : cases) {
        // Every failure is labelled with its case name.
        SCOPED_TRACE(c.name);
        try {
            run(c);
        } catch (const std::exception& e) {
            // Any other exception ends only its own case: it is reported as a failure, and the
            // loop goes on with the next case.
            ADD_FAILURE() << e.what();
        }
    }
}

}  // namespace
