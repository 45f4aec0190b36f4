// The "Screensaver Details" tab: Choose Color, the colour boxes, the music "..." and the
// preview of the music.

#include "panel_session.h"

#include <gtest/gtest.h>

namespace {

using editor_test::PanelSession;

const std::string kEmpty = "\r\n[scrScript]&Plain&|1&10&30&40&0&\r\n";

// The script's head: name, music and the colour in the order red, blue, green.
std::string head(const std::string& saved) { return saved.substr(0, saved.find("&0&\r\n") + 3); }

TEST(DetailsPanel, ChooseColorSavesTheChosenColourAndCancelChangesNothing) {
    PanelSession s(kEmpty);
    s.answers.colorAnswers.push_back(18 + 256L * 52 + 65536L * 86);
    s.f->Command1->click();
    EXPECT_EQ(s.f->dscr_Red->textStd(), "18");
    EXPECT_EQ(s.f->dscr_Green->textStd(), "52");
    EXPECT_EQ(s.f->dscr_Blue->textStd(), "86");
    EXPECT_EQ(s.f->colorDisplayValue(), 18 + 256 * 52 + 65536 * 86);
    EXPECT_EQ(head(s.saved()), "\r\n[scrScript]&Plain&|1&18&86&52&0&");

    // The dialog opens with its last choice; Cancel leaves everything as it was.
    s.f->Command1->click();
    EXPECT_EQ(s.answers.colorPresets, (std::vector<long>{0, 18 + 256L * 52 + 65536L * 86}));
    EXPECT_EQ(head(s.saved()), "\r\n[scrScript]&Plain&|1&18&86&52&0&");
    EXPECT_EQ(s.f->dscr_Red->textStd(), "18");

    // Black puts 0 in every box.
    s.answers.colorAnswers.push_back(0);
    s.f->Command1->click();
    EXPECT_EQ(head(s.saved()), "\r\n[scrScript]&Plain&|1&0&0&0&0&");
    EXPECT_TRUE(s.answers.messages.empty());
}

TEST(DetailsPanel, ColourBoxesTakeZeroTo255AndRefuseOtherValuesWithAMessage) {
    struct Case {
        std::string typed;
        std::string stored;  // what the box and the document hold afterwards
        bool refused;
    };
    const std::vector<Case> cases = {
        {"200", "200", false}, {"0", "0", false},    {"255", "255", false}, {"12.5", "12", false},
        {"13.5", "14", false}, {"256", "10", true},  {"-1", "10", true},    {"255.5", "10", true},
        {"70000", "10", true}, {"1e400", "10", true},
    };
    for (const Case& c : cases) {
        PanelSession s(kEmpty);
        s.f->dscr_Red->setText(c.typed);
        EXPECT_EQ(s.f->bgRed, std::stoi(c.stored)) << c.typed;
        EXPECT_EQ(s.answers.messages.size(), c.refused ? 1u : 0u) << c.typed;
        if (c.refused) {
            EXPECT_EQ(s.answers.messages[0], "Please enter a number from 0 to 255.");
            EXPECT_EQ(s.f->dscr_Red->textStd(), "10") << c.typed;
        }
        EXPECT_EQ(head(s.saved()), "\r\n[scrScript]&Plain&|1&" + c.stored + "&30&40&0&") << c.typed;
    }
}

TEST(DetailsPanel, TypingAComponentRepaintsTheSwatch) {
    PanelSession s(kEmpty);  // red 10, green 40, blue 30
    s.f->dscr_Green->setText(std::string("200"));
    EXPECT_EQ(s.f->colorDisplayValue(), 10 + 256 * 200 + 65536 * 30);
}

TEST(DetailsPanel, AnOutOfRangeColourOfALoadedScriptIsKept) {
    PanelSession s("\r\n[scrScript]&Odd&|1&300&-5&40&0&\r\n");
    EXPECT_TRUE(s.answers.messages.empty());
    EXPECT_EQ(s.f->bgRed, 300);
    EXPECT_EQ(s.f->bgBlue, -5);
    EXPECT_EQ(head(s.saved()), "\r\n[scrScript]&Odd&|1&300&-5&40&0&");
    // Typing a new value in range replaces it.
    s.f->dscr_Red->setText(std::string("30"));
    EXPECT_EQ(head(s.saved()), "\r\n[scrScript]&Odd&|1&30&-5&40&0&");
}

TEST(DetailsPanel, MusicDialogFillsTheBoxAndCancelChangesNothing) {
    PanelSession s(kEmpty);
    s.answers.answerFile("/m/a b.mp3");
    s.f->Command13->click();
    ASSERT_EQ(s.answers.fileAsks.size(), 1u);
    EXPECT_EQ(s.answers.fileAsks[0].filter, "Sound Files (*.wav)(*.mp3) |*.wav;*.mp3|");
    EXPECT_EQ(s.f->dscr_Description->textStd(), "/m/a b.mp3");
    EXPECT_EQ(s.f->scrMusic, "/m/a b.mp3");
    EXPECT_EQ(head(s.saved()), "\r\n[scrScript]&Plain&/m/a+b.mp3|1&10&30&40&0&");

    // Cancel keeps the music; the dialog opens on the last file chosen.
    s.answers.answerCancel();
    s.f->Command13->click();
    EXPECT_EQ(s.answers.fileAsks[1].fileName, "/m/a b.mp3");
    EXPECT_EQ(head(s.saved()), "\r\n[scrScript]&Plain&/m/a+b.mp3|1&10&30&40&0&");
}

TEST(DetailsPanel, PreviewPlaysTheMusicAndTheCaptionComesBackAtItsEndOrOnStop) {
    PanelSession s("\r\n[scrScript]&Plain&/m/song.mp3|0&10&30&40&0&\r\n");
    ASSERT_EQ(s.answers.players.size(), 1u);
    editor_test::FakeMediaPreview& player = *s.answers.players[0];

    // Stop before the end.
    s.f->Command14->click();
    EXPECT_EQ(s.f->Command14->text(), "Stop");
    EXPECT_EQ(player.played, (std::vector<QString>{"/m/song.mp3"}));
    EXPECT_TRUE(player.isPlaying());
    s.f->Command14->click();
    EXPECT_EQ(s.f->Command14->text(), "Preview");
    EXPECT_EQ(player.stops, 1);
    EXPECT_FALSE(player.isPlaying());

    // The music ends by itself.
    s.f->Command14->click();
    EXPECT_EQ(s.f->Command14->text(), "Stop");
    player.finish();
    EXPECT_EQ(s.f->Command14->text(), "Preview");
    EXPECT_EQ(player.played.size(), 2u);
    EXPECT_EQ(player.stops, 1);
    // The Loop box plays no part in the preview, and the preview changes nothing in the document.
    EXPECT_EQ(head(s.saved()), "\r\n[scrScript]&Plain&/m/song.mp3|0&10&30&40&0&");
}

}  // namespace
