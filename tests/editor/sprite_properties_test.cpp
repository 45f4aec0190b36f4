// The frame "Sprite Properties.": the property boxes and the image "..." that reads the image's
// size.

#include "panel_session.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

namespace {

using editor_test::PanelSession;
using editor_test::spriteText;

// A path as a script carries it: every blank written "+".
std::string plus(std::string text) {
    // Turns every blank into "+", e.g. "/x/wide picture.png" becomes "/x/wide+picture.png", so
    // expected fields match what Save writes.
    std::replace(text.begin(), text.end(), ' ', '+');
    return text;
}

// One sprite "Ball": image "No+Image", speed 1, width 64, height 32, description "Round". Every
// case below starts from these values.
const std::string kOne =
    "\r\n[scrScript]&Show&|1&0&0&0&1&"
    "<Sprite>&Ball&No+Image&1&1&64&32&Round&<Path>&1&0&Path+1&<Point>&(0,0)&0&0&False&0&0&&\r\n";

// Loading selects the only sprite, so every property box starts bound to Ball.
struct Selected : PanelSession {
    Selected() : PanelSession(kOne) { EXPECT_EQ(f->spr_List->listIndex(), 0); }
    // The sprite's fields as Save writes them.
    std::string spriteFields() {
        // Cuts the saved script from "<Sprite>" up to the first "<Path>". With one sprite these
        // are exactly its own fields.
        const std::string text = saved();
        const auto start = text.find("<Sprite>");
        return text.substr(start, text.find("<Path>") - start);
    }
};

TEST(SpriteProperties, ImageDialogSetsTheImageAndReadsItsSize) {
    Selected s;
    const auto file = s.folder / "wide picture.png";
    // A 640 by 480 PNG is written under a name with a blank, so the stored path shows the "+"
    // encoding.
    ASSERT_TRUE(QImage(640, 480, QImage::Format_RGB32).save(QString::fromStdString(file.string())));
    s.answers.answerFile(file);
    s.f->spr_Browser->click();
    ASSERT_EQ(s.answers.fileAsks.size(), 1u);
    EXPECT_EQ(s.answers.fileAsks[0].filter, "Image Files |*.jpg;*.gif;*.png;*.bmp|");
    EXPECT_EQ(s.f->spr_ImageWidth->textStd(), "640");
    EXPECT_EQ(s.f->spr_ImageHeight->textStd(), "480");
    EXPECT_TRUE(s.answers.messages.empty());
    // The image path and both sizes reach the saved sprite; speed and description stay as they
    // were.
    EXPECT_EQ(s.spriteFields(), spriteText("Ball", plus(file.string()), "1", 1, 640, 480, "Round"));
    // Nothing was written beside the program.
    EXPECT_FALSE(std::filesystem::exists(s.folder / "converter.html"));
}

TEST(SpriteProperties, ImagesThePlayerReadsAreMeasuredOthersKeepTheSizesAndSaySo) {
    struct Case {
        const char* file;
        const char* qtFormat;  // written by Qt; nullptr: the bytes below
        const char* bytes;
        bool readable;
    };
    // Qt writes the first four files at 33 by 17, and those sizes are read back. A broken PNG, a
    // GIF, text named .jpg and a file that does not exist keep 64 by 32, and each shows one
    // message.
    const std::vector<Case> cases = {
        {"a.jpg", "JPG", nullptr, true},
        {"a.bmp", "BMP", nullptr, true},
        {"a.ppm", "PPM", nullptr, true},
        {"a.png", "PNG", nullptr, true},
        {"broken.png", nullptr, "\x89PNG\r\n\x1a\nbroken", false},
        {"a.gif", nullptr, "GIF89a\x03\x00\x02\x00", false},  // the player shows no GIF
        {"text.jpg", nullptr, "just words", false},
        {"missing.png", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        Selected s;
        const auto file = s.folder / c.file;
        // A file is written with Qt in the named format, or written with raw bytes, or not written
        // at all when neither is given.
        if (c.qtFormat) {
            ASSERT_TRUE(QImage(33, 17, QImage::Format_RGB32).save(QString::fromStdString(file.string()), c.qtFormat));
        } else if (c.bytes) {
            editor_test::writeBytes(file, c.bytes);
        }
        s.answers.answerFile(file);
        s.f->spr_Browser_Click();
        // The image box takes the chosen path even when its size cannot be read.
        EXPECT_EQ(s.f->spr_Image->textStd(), file.string()) << c.file;
        if (c.readable) {
            EXPECT_EQ(s.spriteFields(), spriteText("Ball", plus(file.string()), "1", 1, 33, 17, "Round")) << c.file;
            EXPECT_TRUE(s.answers.messages.empty()) << c.file;
        } else {
            // The image path is still saved; only the sizes keep the old values.
            EXPECT_EQ(s.spriteFields(), spriteText("Ball", plus(file.string()), "1", 1, 64, 32, "Round")) << c.file;
            EXPECT_EQ(s.answers.messages,
                      (std::vector<QString>{"The size of this image could not be read. Image Height and Image Width "
                                            "are unchanged."}))
                << c.file;
        }
    }
}

// A cancelled dialog leaves the image and both sizes alone and shows no message.
TEST(SpriteProperties, CancelledImageDialogChangesNothing) {
    Selected s;
    s.answers.answerCancel();
    s.f->spr_Browser->click();
    EXPECT_EQ(s.spriteFields(), spriteText("Ball", "No+Image", "1", 1, 64, 32, "Round"));
    EXPECT_TRUE(s.answers.messages.empty());
}

// The box is held as a pointer to a Form1 member, so one loop can type into a different box per
// case.
TEST(SpriteProperties, BoxesWriteIntoTheSelectedSprite) {
    struct Case {
        forms::TextBox* editor::Form1::*box;
        std::string typed;
        std::string fields;  // the sprite's fields saved afterwards
        std::string message;
    };
    // The sizes must fit a signed 16-bit range.
    const std::string refused = "Please enter a number from -32768 to 32767.";
    // Heights are rounded: 99.5 and 100.5 both give 100 (halves go to the even number), and 7.25
    // gives 7. Widths at both ends of the range are kept. 32768 and -40000 are refused with the
    // old size kept. Speed keeps "2.5" as typed but stores "0" for "fast". The description's blank
    // is saved as "+".
    const std::vector<Case> cases = {
        {&editor::Form1::spr_ImageHeight, "99.5", spriteText("Ball", "No+Image", "1", 1, 64, 100, "Round"), ""},
        {&editor::Form1::spr_ImageHeight, "100.5", spriteText("Ball", "No+Image", "1", 1, 64, 100, "Round"), ""},
        {&editor::Form1::spr_ImageHeight, "7.25", spriteText("Ball", "No+Image", "1", 1, 64, 7, "Round"), ""},
        {&editor::Form1::spr_ImageWidth, "32767", spriteText("Ball", "No+Image", "1", 1, 32767, 32, "Round"), ""},
        {&editor::Form1::spr_ImageWidth, "-32768", spriteText("Ball", "No+Image", "1", 1, -32768, 32, "Round"), ""},
        {&editor::Form1::spr_ImageWidth, "32768", spriteText("Ball", "No+Image", "1", 1, 64, 32, "Round"), refused},
        {&editor::Form1::spr_ImageHeight, "-40000", spriteText("Ball", "No+Image", "1", 1, 64, 32, "Round"), refused},
        {&editor::Form1::spr_Speed, "2.5", spriteText("Ball", "No+Image", "2.5", 1, 64, 32, "Round"), ""},
        {&editor::Form1::spr_Speed, "fast", spriteText("Ball", "No+Image", "0", 1, 64, 32, "Round"), ""},
        {&editor::Form1::spr_Description, "Shiny ball", spriteText("Ball", "No+Image", "1", 1, 64, 32, "Shiny+ball"), ""},
    };
    for (const Case& c : cases) {
        Selected s;
        (s.f->*c.box)->setText(c.typed);
        EXPECT_EQ(s.spriteFields(), c.fields) << c.typed;
        if (c.message.empty()) {
            EXPECT_TRUE(s.answers.messages.empty()) << c.typed;
        } else {
            EXPECT_EQ(s.answers.messages, (std::vector<QString>{QString::fromStdString(c.message)})) << c.typed;
            EXPECT_NE((s.f->*c.box)->textStd(), c.typed);  // the box shows the stored size again
        }
    }
}

// With the selection cleared, writing into the boxes must leave every numbered record equal to the
// copy taken before.
TEST(SpriteProperties, WithoutASelectedSpriteTheBoxesChangeNoSprite) {
    Selected s;
    s.f->spr_List->setListIndex(-1);
    const editor::SpriteList before = s.f->sprites;
    s.f->spr_Description->setText(std::string("x"));
    s.f->spr_Speed->setText(std::string("9"));
    s.f->spr_ImageWidth->setText(std::string("9"));
    // Records are numbered from 1 to count().
    for (int i = 1; i <= before.count(); ++i) EXPECT_EQ(s.f->sprites.at(i), before.at(i));
}

// Whenever the sprite list loses its selection the property boxes are empty and take no
// typing, and the font "..." is hidden; selecting a sprite fills and enables them again.
TEST(SpriteProperties, WithoutASelectedSpriteTheBoxesAreEmptyAndDisabled) {
    // The first sprite is a text sprite (image "Text"), which shows the font "..." button; the
    // second is the plain Ball.
    const std::string kTextAndBall = "\r\n[scrScript]&Show&|1&0&0&0&2&"
                                     "<Sprite>&Hello&Text&1&1&64&32&Arial&<Path>&1&0&Path+1&"
                                     "<Point>&(0,0)(99,S:12:0:False:False:False:False)&0&0&False&0&0&&"
                                     "<Sprite>&Ball&No+Image&1&1&64&32&Round&<Path>&1&0&Path+1&"
                                     "<Point>&(0,0)&0&0&False&0&0&&\r\n";
    // Three ways to lose the selection: removing the sprite, clearing the list index, and leaving
    // point-editing mode with Escape.
    const std::pair<const char*, std::function<void(PanelSession&)>> ways[] = {
        {"Remove", [](PanelSession& s) { s.f->Command3->click(); }},
        {"the list's selection taken away", [](PanelSession& s) { s.f->spr_List->setListIndex(-1); }},
        {"Esc from the point-editing mode", [](PanelSession& s) {
             // Command11 enters point-editing mode for path 0. The form takes focus so that Escape
             // reaches it.
             s.f->pathList->setListIndex(0);
             s.f->Command11_Click();
             s.f->setFocus();
             QTest::keyClick(s.f, Qt::Key_Escape);
         }},
    };
    for (const auto& [way, loseSelection] : ways) {
        SCOPED_TRACE(way);
        PanelSession s(kTextAndBall);
        ASSERT_EQ(s.f->spr_List->listIndex(), 0);
        ASSERT_FALSE(s.f->spr_ChooseFont->isHidden());  // the text sprite shows its font button
        loseSelection(s);
        // Deferred deletes run before the checks, so the empty boxes must also hold after them.
        editor_test::flushDeletes();
        ASSERT_EQ(s.f->spr_List->listIndex(), -1);
        for (const forms::TextBox* box : {s.f->spr_Name, s.f->spr_Description, s.f->spr_Speed, s.f->spr_PathCount,
                                          s.f->spr_Image, s.f->spr_ImageHeight, s.f->spr_ImageWidth}) {
            EXPECT_EQ(box->textStd(), "");
            EXPECT_FALSE(box->isEnabled());
        }
        EXPECT_FALSE(s.f->spr_Browser->isEnabled());
        EXPECT_TRUE(s.f->spr_ChooseFont->isHidden());
        EXPECT_EQ(s.f->Label6->text(), "Name:");

        // Nothing typed there reaches any record, the spare one included.
        const editor::SpriteList before = s.f->sprites;
        // Record 0 is not counted in count(), so it is copied and compared on its own.
        const editor::SpriteRecord spare = s.f->sprites.at(0);
        QTest::keyClicks(s.f->spr_Description, "typed");
        // setText goes around the disabled state, so the change handlers themselves must also keep
        // the typing out of every record.
        s.f->spr_Speed->setText(std::string("9"));
        s.f->spr_Image->setText(std::string("text"));
        EXPECT_EQ(s.f->sprites.at(0), spare);
        for (int i = 1; i <= before.count(); ++i) EXPECT_EQ(s.f->sprites.at(i), before.at(i));

        // A selection brings them back.
        s.f->spr_List->setListIndex(s.f->spr_List->listCount() - 1);
        EXPECT_TRUE(s.f->spr_Description->isEnabled());
        EXPECT_EQ(s.f->spr_Name->textStd(), s.f->sprites.at(s.f->sprites.count()).name);
        editor_test::flushDeletes();
        EXPECT_EQ(s.f->spr_Name->textStd(), s.f->sprites.at(s.f->sprites.count()).name);
    }
}

}  // namespace
