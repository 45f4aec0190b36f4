// Odd values through Save and Load: each is either refused with a message that names it, the
// file left as it was, or it comes back from the file exactly as it was saved.

#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using editor::Form1;
using editor_test::EditorSession;
using editor_test::readBytes;

// The script every case starts from. It holds the sprite Star with two paths, whose first path has
// two points with a sound on the second, and a text sprite Hello world; "+" in the fields reads
// back as a space in the messages below.
const char* kShow =
    "\r\n[scrScript]&Night+Sky&C:\\music\\calm+night.mp3|1&0&64&16&2&"
    "<Sprite>&Star&C:\\img\\star.png&3.5&2&64&64&Bright+star&"
    "<Path>&2&0&Path+1&"
    "<Point>&(0,0)(5,100)&0&100&False&10&20&&"
    "<Point>&&0&100&False&300&40&C:\\snd\\ping.wav|2&"
    "<Path>&1&0&Loop&"
    "<Point>&(0,0)&0&100&False&500&500&&"
    "<Sprite>&Hello+world&Text&2&1&100&20&Times+New+Roman&"
    "<Path>&1&0&Path+1&"
    "<Point>&(0,0)(99,S:14:255:True:False:True:False)&0&100&False&200&300&&\r\n";

// Everything a script carries.
struct Document {
    // A plain copy, so the state before Save can be compared with the state after Load.
    std::string name, music;
    bool loop = false;
    std::int16_t red = 0, blue = 0, green = 0;
    editor::SpriteList sprites;
};

Document documentOf(const Form1& f) {
    // Loop comes from the check box; everything else comes from the form's fields and sprite list.
    return {f.scrName, f.scrMusic, f.bg_Loop->isChecked(), f.bgRed, f.bgBlue, f.bgGreen, f.sprites};
}

const std::string kLong(40000, 'w');  // longer than a line edit holds unless told otherwise

TEST(SaveAndLoad, OddValuesAreRefusedOrReloadedIdentical) {
    struct Case {
        const char* name;
        std::function<void(Form1&)> change;
        std::string refusal;  // the message's start; empty: the value must come back unchanged
    };
    // Builds a change that sets the text of the box the member pointer names on the form.
    auto box = [](forms::TextBox* Form1::*member, std::string text) {
        return [member, text](Form1& f) { (f.*member)->setText(text); };
    };
    // Builds a change to the sprite record at index s, for values no box edits; at() throws on a
    // bad index.
    auto sprite = [](int s, std::function<void(editor::SpriteRecord&)> change) {
        return [s, change](Form1& f) { change(f.sprites.at(s)); };
    };
    // An empty refusal means Save must succeed and Load must return the same document. Otherwise
    // Save shows exactly one message starting with the refusal text and leaves the file alone.
    const std::vector<Case> cases = {
        // Screensaver name (read by its place in the script, so even a marker is safe).
        {"name that is a marker", box(&Form1::dscr_Name, "<Sprite>"), ""},
        {"name with blanks around", box(&Form1::dscr_Name, "  two  blanks "), ""},
        {"empty name", box(&Form1::dscr_Name, ""), ""},
        {"name with a tab", box(&Form1::dscr_Name, "Night\tSky"), "The screensaver name holds a tab."},
        {"name with &", box(&Form1::dscr_Name, "Rock & Roll"), "The screensaver name holds \"&\"."},
        {"very long name", [](Form1& f) { f.scrName = kLong; }, ""},
        // Music and its Loop box.
        {"music with |", box(&Form1::dscr_Description, "my|song.mp3"), "The background music holds \"|\"."},
        {"music that is a marker", box(&Form1::dscr_Description, "<Path>"), ""},
        {"music with a tab", box(&Form1::dscr_Description, "\tsong.mp3"), "The background music holds a tab."},
        {"music with blanks, Loop not ticked",
         [](Form1& f) {
             f.dscr_Description->setText(std::string("C:\\m\\a b.mp3"));
             f.bg_Loop->setChecked(false);
         },
         ""},
        {"no music", box(&Form1::dscr_Description, ""), ""},
        // Sprite values, typed into the boxes of the selected sprite 1.
        {"description that is a path marker", box(&Form1::spr_Description, "<Path>"),
         "The sprite \"Star\": its description is \"<Path>\""},
        {"description that is a point marker", box(&Form1::spr_Description, "<Point>"),
         "The sprite \"Star\": its description is \"<Point>\""},
        {"description like a marker in other letter case", box(&Form1::spr_Description, "<sprite>"), ""},
        {"description holding a marker", box(&Form1::spr_Description, "x<Path>"), ""},
        {"description with a vertical tab", box(&Form1::spr_Description, "a\vb"),
         "The sprite \"Star\": its description holds a whitespace character other than a space."},
        {"description with [", box(&Form1::spr_Description, "[note]"), "The sprite \"Star\": its description holds \"[\"."},
        {"very long description", sprite(1, [](auto& s) { s.description = kLong; }), ""},
        {"image that is a sprite marker", box(&Form1::spr_Image, "<Sprite>"),
         "The sprite \"Star\": its image is \"<Sprite>\""},
        {"image with | and blanks", box(&Form1::spr_Image, "C:\\img\\a | b.png"), ""},
        {"speed with a fraction", box(&Form1::spr_Speed, "2.75"), ""},
        {"large speed", box(&Form1::spr_Speed, "1e20"), ""},
        {"small negative speed", box(&Form1::spr_Speed, "-0.000125"), ""},
        {"colour boxes", [](Form1& f) {
             f.dscr_Red->setText(std::string("255"));
             f.dscr_Green->setText(std::string("7x"));
             f.dscr_Blue->setText(std::string(""));
         }, ""},
        // Values no box edits yet: set in the document.
        {"sprite name that is a sprite marker", sprite(2, [](auto& s) { s.name = "<Sprite>"; }),
         "The sprite \"<Sprite>\": its name is \"<Sprite>\""},
        {"sprite name with a tab", sprite(2, [](auto& s) { s.name = "Hello\tworld"; }),
         "The sprite \"Hello\tworld\": its name holds a tab."},
        {"very long text of a text sprite", sprite(2, [](auto& s) { s.name = kLong; }), ""},
        {"path name that is a point marker", sprite(1, [](auto& s) { s.paths.at(2).name = "<Point>"; }),
         "The sprite \"Star\": the name of its path 2 is \"<Point>\""},
        {"path name with |", sprite(1, [](auto& s) { s.paths.at(2).name = "a|b (2)"; }), ""},
        {"very long path name", sprite(1, [](auto& s) { s.paths.at(2).name = kLong; }), ""},
        {"sound that is a path marker", sprite(1, [](auto& s) { s.paths.at(1).points.at(2).sound = "<Path>"; }),
         "The sprite \"Star\": the sound of point 2 of its path \"Path 1\" is \"<Path>\""},
        {"sound with a tab", sprite(1, [](auto& s) { s.paths.at(1).points.at(2).sound = "a\tb.wav|1"; }),
         "The sprite \"Star\": the sound of point 2 of its path \"Path 1\" holds a tab."},
        {"sound with blanks", sprite(1, [](auto& s) { s.paths.at(1).points.at(2).sound = "C:\\snd\\a b.wav|1"; }), ""},
        {"very long sound", sprite(1, [](auto& s) { s.paths.at(1).points.at(1).sound = kLong + "|0"; }), ""},
    };
    // Each case on its own: a failed assertion ends only its case.
    auto run = [](const Case& c) {
        // A new session for each case, so no change leaks into the next one.
        EditorSession s;
        const auto file = s.script("show.scc", kShow);
        s.answers.answerFile(file);
        // LASItem takes the queued file answer and loads show.scc. The box cases rely on sprite 1
        // being selected afterwards.
        s.editor()->LASItem->trigger();
        Form1* f = s.editor();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->currentSprite, 1);

        c.change(*f);
        // The snapshot is taken after the change but before Save, so what Save writes is exactly
        // what Load must give back.
        const Document saved = documentOf(*f);
        f->theSaveItem->trigger();
        if (!c.refusal.empty()) {
            ASSERT_EQ(s.answers.messages.size(), 1u);
            EXPECT_TRUE(s.answers.messages[0].toStdString().starts_with(c.refusal))
                << s.answers.messages[0].toStdString();
            // The file still holds exactly kShow, so a refused save wrote nothing.
            EXPECT_EQ(readBytes(file), kShow);
            return;
        }
        // The streamed front() is evaluated only when the expectation fails, that is, when
        // messages is not empty.
        EXPECT_TRUE(s.answers.messages.empty()) << s.answers.messages.front().toStdString();
        // A fresh window reads the file back.
        f->exitItem->trigger();
        s.answers.answerFile(file);
        s.frame->LASItem->trigger();
        ASSERT_NE(s.editor(), nullptr);
        EXPECT_TRUE(s.answers.messages.empty());
        const Document back = documentOf(*s.editor());
        // EXPECT_TRUE keeps a 40000-byte name out of the failure output; the sizes show how much
        // came back.
        EXPECT_TRUE(back.name == saved.name) << back.name.size() << " bytes back of " << saved.name.size();
        EXPECT_EQ(back.music, saved.music);
        EXPECT_EQ(back.loop, saved.loop);
        EXPECT_EQ(back.red, saved.red);
        EXPECT_EQ(back.blue, saved.blue);
        EXPECT_EQ(back.green, saved.green);
        // Compared as a whole with EXPECT_TRUE, so only a mismatch is reported, not the sprite
        // lists.
        EXPECT_TRUE(back.sprites == saved.sprites);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(c);
    }
}

}  // namespace
