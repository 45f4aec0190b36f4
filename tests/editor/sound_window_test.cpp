// The sound window opened from the point pop-up, driven as a user drives it; what the point
// keeps is read back from the saved script.

#include "effects_session.h"

#include "editor/panels/sound_select_form.h"

#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

namespace {

using editor::SoundSelectForm;
using editor_test::EffectsSession;

struct SoundSession : EffectsSession {
    // "Select Sound" on point n.
    SoundSelectForm* open(int point) {
        // Deferred deletes of earlier windows run first, so that findChild below cannot return a
        // closed form that still waits to be deleted instead of the one opened now.
        flushDeletesOfClosedWindows();
        select(point);
        // The form is created as a child of the frame window, which is why findChild on frame
        // reaches it.
        f->selectSound_Click();
        window = frame->findChild<SoundSelectForm*>();
        EXPECT_TRUE(window);
        return window;
    }
    // Runs the deletes queued for closed windows, then forgets the pointer, so a later open()
    // starts from no window.
    void flushDeletesOfClosedWindows() {
        editor_test::flushDeletes();
        window = nullptr;
    }
    // While the modal sound window is open the editor's parent widget is hidden, so its visibility
    // tells whether a sound window is still up.
    bool editorWindowShown() const { return f->parentWidget()->isVisible(); }
    // A click toggles the box, so it clicks only when the state differs from the one wanted. It
    // clicks 4 pixels in from the left at half height, on the check indicator; the assert fails
    // the test if the click did not reach the box.
    void tick(QCheckBox* box, bool on) {
        if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        ASSERT_EQ(box->isChecked(), on);
    }

    // QPointer becomes null on its own once the form is destroyed, so a deleted window never
    // leaves a dangling pointer here.
    QPointer<SoundSelectForm> window;
};

// Point 3 of the session's script carries "/s/ding+dong.wav|3", which the boxes show with a blank
// for "+" and "Loop to" ticked with 3. Point 2 has no sound, so it opens empty, unticked and with
// "infinity".
TEST(SoundWindow, OpensOnThePointsSoundModalOverTheEditor) {
    SoundSession s;
    SoundSelectForm* w = s.open(3);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Select Sound");
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(s.editorWindowShown());
    EXPECT_EQ(w->Text1->text(), "/s/ding dong.wav");
    EXPECT_TRUE(w->Check1->isChecked());
    EXPECT_EQ(w->Text2->text(), "3");
    EXPECT_EQ(w->Command3->text(), "Preview");
    w->close();
    // The window has to be deleted, not only closed, before the editor window counts as shown
    // again.
    s.flushDeletesOfClosedWindows();
    EXPECT_TRUE(s.editorWindowShown());

    w = s.open(2);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Text1->text(), "");
    EXPECT_FALSE(w->Check1->isChecked());
    EXPECT_EQ(w->Text2->text(), "infinity");
}

// One user session per case: the trace name, the point opened, what the user does in the window,
// and the point's sound expected in the saved script.
struct OkCase {
    const char* name;
    int point;
    std::function<void(SoundSession&, SoundSelectForm&)> user;
    std::string saved;  // the point's sound in the saved script
};

TEST(SoundWindow, WhatOkAndTheCloseBoxLeaveInThePoint) {
    const std::vector<OkCase> cases = {
        {"a file chosen, looped endlessly", 2,
         [](SoundSession& s, SoundSelectForm& w) {
             // The file dialog's answer is queued before "..." (Command1) is clicked, because the
             // click asks for it at once.
             s.answers.answerFile("/s/a b.wav");
             s.click(w.Command1);
             s.tick(w.Check1, true);
             // Ok with "Loop to" ticked and the box left at "infinity" stores -1, and the blank in
             // the file name is saved as "+".
             s.click(w.Command2);
         },
         "/s/a+b.wav|-1"},
        {"a loop count typed", 2,
         [](SoundSession& s, SoundSelectForm& w) {
             s.type(w.Text1, "/s/a b.wav");
             s.tick(w.Check1, true);
             s.type(w.Text2, "4");
             s.click(w.Command2);
         },
         "/s/a+b.wav|4"},
        {"an empty loop text plays once", 2,
         [](SoundSession& s, SoundSelectForm& w) {
             s.type(w.Text1, "/s/a b.wav");
             s.tick(w.Check1, true);
             // An empty loop box still writes the "|", leaving nothing after it.
             s.type(w.Text2, "");
             s.click(w.Command2);
         },
         "/s/a+b.wav|"},
        {"Loop to off plays once whatever the box holds", 3,
         [](SoundSession& s, SoundSelectForm& w) {
             // Point 3 loops 3 times; unticking stores 0, even though the box still holds "3".
             s.tick(w.Check1, false);
             s.click(w.Command2);
         },
         "/s/ding+dong.wav|0"},
        {"an emptied file box removes the sound", 3,
         [](SoundSession& s, SoundSelectForm& w) {
             // With no file name the whole sound string is empty, not "|0".
             s.type(w.Text1, "");
             s.click(w.Command2);
         },
         ""},
        {"Ok without changes keeps the sound", 3, [](SoundSession& s, SoundSelectForm& w) { s.click(w.Command2); },
         "/s/ding+dong.wav|3"},
        {"the close box stores nothing", 3,
         [](SoundSession& s, SoundSelectForm& w) {
             s.type(w.Text1, "/s/other.wav");
             s.tick(w.Check1, false);
             w.close();
         },
         "/s/ding+dong.wav|3"},
        {"Esc stores nothing", 3,
         [](SoundSession& s, SoundSelectForm& w) {
             s.type(w.Text2, "9");
             // Escape in the loop box closes the window just as the close box does, so the typed 9
             // is lost.
             QTest::keyClick(w.Text2, Qt::Key_Escape);
         },
         "/s/ding+dong.wav|3"},
        {"a cancelled file dialog keeps the file", 3,
         [](SoundSession& s, SoundSelectForm& w) {
             // A cancelled dialog returns no file, and the file box keeps what it showed.
             s.answers.answerCancel();
             s.click(w.Command1);
             EXPECT_EQ(w.Text1->text(), "/s/ding dong.wav");
             s.click(w.Command2);
         },
         "/s/ding+dong.wav|3"},
    };
    // Each case gets a fresh session, so no case sees another's saved sound or messages. After the
    // deletes run, no sound form may remain and the editor must show again. No case may produce a
    // message box.
    for (const OkCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoundSession s;
        SoundSelectForm* w = s.open(c.point);
        ASSERT_TRUE(w);
        c.user(s, *w);
        s.flushDeletesOfClosedWindows();
        EXPECT_FALSE(s.frame->findChild<SoundSelectForm*>());
        EXPECT_TRUE(s.editorWindowShown());
        EXPECT_EQ(s.savedSound(c.point), c.saved);
        EXPECT_TRUE(s.answers.messages.empty());
    }
}

// The dialog is an open dialog, not a save dialog, and its filter offers .wav and .mp3.
TEST(SoundWindow, TheFileDialogAsksForSounds) {
    SoundSession s;
    SoundSelectForm* w = s.open(2);
    ASSERT_TRUE(w);
    s.click(w->Command1);
    ASSERT_EQ(s.answers.fileAsks.size(), 1u);
    EXPECT_FALSE(s.answers.fileAsks[0].save);
    EXPECT_EQ(s.answers.fileAsks[0].filter, "Sound Files (*.wav)(*.mp3) |*.wav;*.mp3|");
}

// Every refused Ok shows one message and leaves the window open. Message 0 belongs to the file
// with "|", and message 4 to "Infinity": only the lower-case "infinity" counts as endless.
TEST(SoundWindow, ValuesAScriptCannotCarryAreRefusedAndTheWindowStays) {
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"/s/a|b.wav", "infinity"}, {"/s/a&b.wav", "infinity"}, {"/s/a[b.wav", "infinity"},
        {"/s/a+b.wav", "infinity"}, {"/s/a.wav", "Infinity"},   {"/s/a.wav", "twice"},
        {"/s/a.wav", "2|3"},
    };
    SoundSession s;
    SoundSelectForm* w = s.open(3);
    ASSERT_TRUE(w);
    // "Loop to" is ticked because the loop box is checked only when it is used.
    s.tick(w->Check1, true);
    for (const auto& [file, loop] : refused) {
        s.type(w->Text1, file);
        s.type(w->Text2, loop);
        s.click(w->Command2);
        EXPECT_TRUE(w->isVisible()) << file << " " << loop;
    }
    ASSERT_EQ(s.answers.messages.size(), refused.size());
    EXPECT_EQ(s.answers.messages[0].toStdString(),
              "A screensaver script cannot carry this sound file name: it holds \"|\". Sound file names cannot hold "
              "\"|\", \"&\", \"[\", \"+\", tabs or line breaks.");
    EXPECT_EQ(s.answers.messages[4].toStdString(),
              "The loop count must be \"infinity\" or a whole number from -1 to 2147483647.");
    // Closing after the refusals stores none of the typed values.
    w->close();
    EXPECT_EQ(s.savedSound(3), "/s/ding+dong.wav|3");
}

// The point window's player is the last one the session has created. The button reads "Stop" while
// a preview plays and goes back to "Preview" when the file ends, when the button is clicked again,
// or when the window closes.
TEST(SoundWindow, PreviewPlaysTheFileOnceAndTheButtonFollows) {
    SoundSession s;
    SoundSelectForm* w = s.open(3);
    ASSERT_TRUE(w);
    ASSERT_FALSE(s.answers.players.empty());
    auto* player = s.answers.players.back();
    s.click(w->Command3);
    EXPECT_EQ(player->played, (std::vector<QString>{"/s/ding dong.wav"}));
    EXPECT_EQ(w->Command3->text(), "Stop");
    // The file ended by itself.
    player->finish();
    EXPECT_EQ(w->Command3->text(), "Preview");
    // The first click starts a new preview and the second stops it.
    s.click(w->Command3);
    s.click(w->Command3);
    EXPECT_EQ(w->Command3->text(), "Preview");
    EXPECT_FALSE(player->playing);
    // Closing the window ends a preview.
    s.click(w->Command3);
    EXPECT_TRUE(player->playing);
    w->close();
    EXPECT_FALSE(player->playing);
}

// Reloading the same file closes the open sound window as if by its close box: the typed file is
// not stored, and the editor shows again.
TEST(SoundWindow, ReplacingTheDocumentClosesItWithoutStoring) {
    SoundSession s;
    SoundSelectForm* w = s.open(3);
    ASSERT_TRUE(w);
    s.type(w->Text1, "/s/other.wav");
    s.f->loadAnimatedScreensaver(s.file.string());
    s.flushDeletesOfClosedWindows();
    EXPECT_FALSE(s.frame->findChild<SoundSelectForm*>());
    EXPECT_TRUE(s.editorWindowShown());
    EXPECT_EQ(s.savedSound(3), "/s/ding+dong.wav|3");
}

}  // namespace

namespace {

// A preview that cannot play its file (no sound output, a missing or undecodable file) gives
// the button its caption back and says so, once.
TEST(SoundWindow, APreviewThatCannotPlaySaysSoOnce) {
    // Each entry names the preview, opens its button and player, and gives the file the failure
    // message must name.
    struct Preview {
        const char* name;
        // Opens what previews and returns its button and player.
        std::function<std::pair<QPushButton*, editor_test::FakeMediaPreview*>(SoundSession&)> open;
        QString file;
    };
    // The music preview is the Command14 button with the first player, its file taken from
    // dscr_Description. The point sound is the window's Command3 with the last player.
    const Preview previews[] = {
        {"music", [](SoundSession& s) {
             s.f->dscr_Description->setText(std::string("/m/no song.mp3"));
             return std::pair{s.f->Command14, s.answers.players.front()};
         }, "/m/no song.mp3"},
        {"point sound", [](SoundSession& s) {
             SoundSelectForm* w = s.open(3);
             return std::pair{w->Command3, s.answers.players.back()};
         }, "/s/ding dong.wav"},
    };
    for (const Preview& p : previews) {
        SoundSession s;
        auto [button, player] = p.open(s);
        ASSERT_TRUE(button && player) << p.name;
        button->click();
        EXPECT_EQ(button->text(), "Stop") << p.name;
        // A failure puts the caption back and shows exactly one message that quotes the file, e.g.
        // "The file \"/s/ding dong.wav\" cannot be played."
        player->fail();
        EXPECT_EQ(button->text(), "Preview") << p.name;
        EXPECT_EQ(s.answers.messages, (std::vector<QString>{"The file \"" + p.file + "\" cannot be played."}))
            << p.name;
        // Told once per preview: a second report of the same failure says nothing more.
        player->fail();
        EXPECT_EQ(s.answers.messages.size(), 1u) << p.name;
        // A preview that ends by itself says nothing.
        button->click();
        player->finish();
        EXPECT_EQ(button->text(), "Preview") << p.name;
        EXPECT_EQ(s.answers.messages.size(), 1u) << p.name;
    }
}

}  // namespace

namespace {

// On a machine without a sound output no preview plays: the user is told that the output is
// missing, not that the file is at fault, unless the file is not there at all.
TEST(SoundWindow, WithoutASoundOutputAPreviewSaysSoAndAMissingFileIsStillTheFiles) {
    struct Preview {
        const char* name;
        // Opens what previews the file and returns its button and player.
        std::function<std::pair<QPushButton*, editor_test::FakeMediaPreview*>(SoundSession&, const std::string&)> open;
    };
    const Preview previews[] = {
        {"music", [](SoundSession& s, const std::string& file) {
             s.f->dscr_Description->setText(file);
             return std::pair{s.f->Command14, s.answers.players.front()};
         }},
        {"point sound", [](SoundSession& s, const std::string& file) {
             SoundSelectForm* w = s.open(3);
             s.type(w->Text1, file);
             return std::pair{w->Command3, s.answers.players.back()};
         }},
    };
    // Whether the file exists on disk, and how the expected message begins before the path.
    struct File {
        const char* name;
        bool there;
        const char* message;  // before the path
    };
    const File files[] = {
        {"a file that is there", true, "No sound output is available to play \""},
        {"a missing file", false, "The file \""},
    };
    for (const Preview& p : previews)
        for (const File& file : files) {
            SCOPED_TRACE(std::string(p.name) + ", " + file.name);
            SoundSession s;
            const std::filesystem::path path = s.folder / "sounds" / "ding dong.wav";
            if (file.there) {
                std::filesystem::create_directories(path.parent_path());
                // A few bytes are written only so that the file exists; its content is not
                // checked.
                editor_test::writeBytes(path, "RIFF");
            }
            auto [button, player] = p.open(s, path.string());
            ASSERT_TRUE(button && player);
            // Sound output is switched off before the click, so the preview never starts and the
            // button never reads "Stop".
            player->soundOutput = false;
            button->click();
            EXPECT_EQ(button->text(), "Preview");
            EXPECT_FALSE(player->playing);
            // A file that exists gives "No sound output is available to play \"<path>\"." A
            // missing one gives "The file \"<path>\" cannot be played.", the same message as a
            // failed file.
            const std::string ending = file.there ? "\"." : "\" cannot be played.";
            EXPECT_EQ(s.answers.messages,
                      (std::vector<QString>{QString::fromStdString(file.message + path.string() + ending)}));
        }
}

}  // namespace
