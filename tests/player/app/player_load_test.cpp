/*
 * Tests Player::load and buildSprites on screensaver files that testshow::buildScreensaver makes
 * from a ShowSpec and a small core file. Each test has its own root folder, named after the
 * process and the test, holding the show folder the player extracts into. SetUp gives the player a
 * camera before any load, because image points need it to become world points. The tests cover
 * point positions and offsets, background colour, music spec, image names, which media records get
 * written, the sprites built, and the failures that end the show.
 */
#include "player/app/player.h"
#include "show_package.h"

#include "script/effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr float kPixel = 0.0021466f;   // world units per pixel on the depth-0 plane

class PlayerLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep runs and tests from sharing a folder.
        root_ = fs::temp_directory_path() /
                ("player-load-test-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "show");
        core_ = root_ / "core";
        // Any bytes can serve as the core; the show is appended after them, and loading core_
        // alone finds no show.
        std::ofstream(core_, std::ios::binary) << "a stand-in for the program's own bytes\n";
        camera_ = showCamera();
        player_.setCamera(&camera_);
    }
    void TearDown() override { fs::remove_all(root_); }

    bool load(const testshow::ShowSpec& show)
    {
        testshow::buildScreensaver(core_, root_ / "show.scr", show);
        return player_.load(root_ / "show.scr", root_ / "show");
    }

    fs::path root_;
    fs::path core_;
    // camera_ is declared before player_, so it is destroyed after the player that points at it.
    Camera camera_;
    Player player_;
};

TEST_F(PlayerLoad, OffsetsMovePointsInPixelsBeforeImagePointsBecomeWorldPoints)
{
    testshow::ShowSpec show;
    ScriptSprite image = testshow::imageSprite("moved", "a.png", 512, 384, 10, 10, 5.0);
    image.paths[0].points[0].effects.push_back({effect::XOffset, 10, "null"});
    image.paths[0].points[0].effects.push_back({effect::YOffset, -20, "null"});
    ScriptPoint still;
    still.x = 512;
    still.y = 384;
    still.effects.push_back({effect::XOffset, -999, "null"});
    image.paths[0].points.push_back(still);
    show.sprites.push_back(image);
    ScriptSprite text = testshow::textSprite("Hello", "Arial", 100, 50, "S:12:0:False:False:False:False");
    text.paths[0].points[0].effects.push_back({effect::XOffset, 10, "null"});
    text.paths[0].points[0].effects.push_back({effect::YOffset, -20, "null"});
    show.sprites.push_back(text);
    ASSERT_TRUE(load(show));

    // An image point at 512,384 offset by 10 and -20 pixels: x becomes kCameraEyeX plus 10 times
    // kPixel, and y becomes kCameraEyeY plus 20 times kPixel.
    const ScriptPoint& moved = player_.document.sprites[0].paths[0].points[0];
    EXPECT_NEAR(moved.x, kCameraEyeX + 10 * kPixel, 1e-4);
    EXPECT_NEAR(moved.y, kCameraEyeY + 20 * kPixel, 1e-4);   // world y grows upward
    EXPECT_NEAR(moved.z, 0.99005f, 1e-4);
    // This point's own XOffset of -999 leaves it at the eye, and its z matches the first point's.
    const ScriptPoint& unmoved = player_.document.sprites[0].paths[0].points[1];
    EXPECT_NEAR(unmoved.x, kCameraEyeX, 1e-4);
    EXPECT_NEAR(unmoved.y, kCameraEyeY, 1e-4);
    EXPECT_FLOAT_EQ(unmoved.z, moved.z);
    // Text points stay in pixels and take their offsets as they are: 100 + 10 = 110, 50 - 20 = 30,
    // and z is 0.
    const ScriptPoint& textPoint = player_.document.sprites[1].paths[0].points[0];
    EXPECT_FLOAT_EQ(textPoint.x, 110);
    EXPECT_FLOAT_EQ(textPoint.y, 30);
    EXPECT_FLOAT_EQ(textPoint.z, 0);
}

TEST_F(PlayerLoad, BackgroundComponentsGiveTheClearColourAndTheMusicSpecIsKept)
{
    testshow::ShowSpec show;
    show.red = 255;
    show.blue = 0;
    show.green = 128;
    show.music = "C:\\music\\song.mp3|1";
    show.sprites.push_back(testshow::imageSprite("a", "a.png", 0, 0, 1, 1));
    ASSERT_TRUE(load(show));
    // Components 255, 128 and 0 pack as alpha FF, then the red, green and blue bytes.
    EXPECT_EQ(player_.backgroundColor, 0xFFFF8000u);
    EXPECT_EQ(player_.musicSpec(), "C:\\music\\song.mp3|1");
    // Out-of-range components: 0x1FF and -1 come out as FF, and 0x100 as 00, the low byte of each.
    EXPECT_EQ(backgroundColorOf(0x1FF, -1, 0x100), 0xFFFFFF00u);
}

TEST_F(PlayerLoad, ImageNamesAreBareFileNamesInSpriteOrderDuplicatesKept)
{
    testshow::ShowSpec show;
    show.sprites.push_back(testshow::imageSprite("a", "C:\\art\\smile.jpg", 0, 0, 1, 1));
    show.sprites.push_back(testshow::textSprite("words", "Arial", 0, 0, "S:12:0:False:False:False:False"));
    show.sprites.push_back(testshow::imageSprite("b", "D:/x/smile.jpg", 0, 0, 1, 1));
    show.sprites.push_back(testshow::imageSprite("c", "text", 0, 0, 1, 1));   // not the marker
    ASSERT_TRUE(load(show));
    // Backslash and slash paths both reduce to the file name, the text sprite adds nothing, and an
    // image literally named text is kept.
    EXPECT_EQ(player_.imageFiles(), (std::vector<std::string>{"smile.jpg", "smile.jpg", "text"}));
}

TEST_F(PlayerLoad, BuildsOneSpritePerScriptSpriteWithItsStartState)
{
    testshow::ShowSpec show;
    show.sprites.push_back(testshow::imageSprite("still", "a.png", 512, 384, 200, 100, 0.0));
    show.sprites.push_back(testshow::imageSprite("once", "a.png", 512, 384, 20, 10, 5.0));
    ScriptSprite travelling = testshow::imageSprite("moving", "b.png", 512, 384, 30, 40, 5.0);
    // A second copy of the point gives this sprite a path of two points.
    travelling.paths[0].points.push_back(travelling.paths[0].points[0]);
    show.sprites.push_back(travelling);
    show.sprites.push_back(testshow::textSprite("Hi there", "Times New Roman", 40, 60,
                                                "S:12:255:True:False:False:True"));
    ASSERT_TRUE(load(show));
    std::vector<Sprite> sprites = player_.buildSprites();
    ASSERT_EQ(sprites.size(), 4u);

    // The sprite built with 0.0 is stationary, the single-point 5.0 sprite plays once (state 1),
    // and the two-point one is neither.
    EXPECT_TRUE(sprites[0].stationary);
    EXPECT_EQ(sprites[0].playOnceState, 0);
    EXPECT_FALSE(sprites[1].stationary);
    EXPECT_EQ(sprites[1].playOnceState, 1);
    EXPECT_FALSE(sprites[2].stationary);
    EXPECT_EQ(sprites[2].playOnceState, 0);

    EXPECT_EQ(sprites[0].imageName, "a.png");
    // The pending size is the sprite's pixel width and height, 200 by 100.
    EXPECT_EQ(sprites[0].pendingPixelSize.x, 200.0f);
    EXPECT_EQ(sprites[0].pendingPixelSize.y, 100.0f);
    EXPECT_NEAR(sprites[0].position.x, kCameraEyeX, 1e-4);
    EXPECT_NEAR(sprites[0].position.z, 0.99005f, 1e-4);
    // Each sprite points back at its script sprite inside player_.document, so the player must
    // outlive the sprites.
    for (std::size_t i = 0; i < sprites.size(); ++i)
        EXPECT_EQ(sprites[i].scriptSprite, &player_.document.sprites[i]);

    const Sprite& text = sprites[3];
    EXPECT_TRUE(text.isText);
    EXPECT_EQ(text.text, "Hi there");
    EXPECT_EQ(text.fontFace, "Times New Roman");
    // The style string is split at its colons into seven fields.
    EXPECT_EQ(text.textStyle, (std::vector<std::string>{"S", "12", "255", "True", "False", "False", "True"}));
    // Text positions are pixels, not world units.
    EXPECT_FLOAT_EQ(text.position.x, 40);
    EXPECT_FLOAT_EQ(text.position.y, 60);
}

TEST_F(PlayerLoad, ASpriteWithoutPathsIsBuiltAtTheOriginAndATextSpriteWithoutStyleKeepsNone)
{
    testshow::ShowSpec show;
    // A sprite with no paths at all sits at the origin and is not stationary.
    ScriptSprite empty;
    empty.name = "nothing";
    empty.image = "a.png";
    empty.description = "none";
    show.sprites.push_back(empty);
    ScriptSprite bareText = empty;
    bareText.image = kTextSpriteImage;
    show.sprites.push_back(bareText);
    ASSERT_TRUE(load(show));
    std::vector<Sprite> sprites = player_.buildSprites();
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_FLOAT_EQ(sprites[0].position.x, 0);
    EXPECT_FALSE(sprites[0].stationary);
    EXPECT_TRUE(sprites[1].isText);
    // A text sprite with no path has no style string; its style is the single field null.
    EXPECT_EQ(sprites[1].textStyle, (std::vector<std::string>{"null"}));
}

TEST_F(PlayerLoad, ExtractsTheScriptAndMediaIntoTheShowFolderOnly)
{
    testshow::writeSolidPng(root_ / "red.png", 2, 2, 0xFF0000FF);
    testshow::ShowSpec show;
    show.sprites.push_back(testshow::imageSprite("a", "C:\\art\\red.png", 0, 0, 2, 2));
    show.media = {{root_ / "red.png", "red.png"}};
    // Started in an empty folder of its own, which must stay empty.
    const fs::path cwdBefore = fs::current_path();
    fs::create_directories(root_ / "cwd");
    fs::current_path(root_ / "cwd");
    const bool loaded = load(show);
    fs::current_path(cwdBefore);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(fs::exists(root_ / "show" / "tempScript.scc"));
    // The extracted picture is the same size as the file that was packed in.
    EXPECT_EQ(fs::file_size(root_ / "show" / "red.png"), fs::file_size(root_ / "red.png"));
    EXPECT_TRUE(fs::is_empty(root_ / "cwd"));
}

// Only the media the show uses are written: pictures of image sprites, sounds of points and
// the music. Records no one names (a package may hold a million) cost no file.
TEST_F(PlayerLoad, WritesOnlyTheRecordsTheScriptNames)
{
    // Each file holds its own name; any content will do.
    for (const char* name : {"red.png", "ding.wav", "music.wav", "extra.png", "Arial"})
        std::ofstream(root_ / name) << name;
    testshow::ShowSpec show;
    show.music = "C:\\sounds\\music.wav|0";
    show.sprites.push_back(testshow::imageSprite("a", "C:\\art\\red.png", 0, 0, 2, 2));
    // A point's sound spec; the file written for it is ding.wav.
    show.sprites.back().paths[0].points[0].sound = "D:/ding.wav|2";
    show.sprites.push_back(testshow::textSprite("Hello", "Arial", 10, 10, "S:16:255:True:False:False:False"));
    for (const char* name : {"red.png", "ding.wav", "music.wav", "extra.png", "Arial"})
        show.media.push_back({root_ / name, name});
    ASSERT_TRUE(load(show));
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(root_ / "show"))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    // extra.png, which nothing names, and Arial, which is only a font face, stay in the package.
    EXPECT_EQ(written, (std::vector<std::string>{"ding.wav", "music.wav", "red.png", "tempScript.scc"}));
}

TEST_F(PlayerLoad, AFileWithoutAShowOrAMissingFileEndsTheShow)
{
    // core_ holds no show, and the second player's path does not exist; a failed load leaves no
    // sprites and a white background.
    EXPECT_FALSE(player_.load(core_, root_ / "show"));
    Player other;
    other.setCamera(&camera_);
    EXPECT_FALSE(other.load(root_ / "no such file", root_ / "show"));
    EXPECT_TRUE(other.buildSprites().empty());
    EXPECT_EQ(other.backgroundColor, 0xFFFFFFFFu);
}

TEST_F(PlayerLoad, ASlideshowScriptLoadsNothingAndLeavesTheBackgroundWhite)
{
    ScriptProcessor writer;
    Slideshow slides;
    ScriptSlide slide;
    slide.image = "a.jpg";
    slides.slides.push_back(slide);
    const fs::path script = root_ / "slides.scc";
    ASSERT_TRUE(writer.writeSlideshowScript(script, slides, "Slides", "none"));
    fs::copy_file(core_, root_ / "show.scr");
    ASSERT_EQ(ScriptProcessor::appendFile(script, root_ / "show.scr"), 0);
    // No media records, only the markers after the slideshow script.
    ScriptProcessor::appendImages(root_ / "show.scr", {}, {}, kRecordMarker, kUnusedEndMarker);
    ASSERT_TRUE(player_.load(root_ / "show.scr", root_ / "show"));
    // A slideshow script loads successfully yet yields no sprites, no music and a white
    // background.
    EXPECT_TRUE(player_.buildSprites().empty());
    EXPECT_EQ(player_.musicSpec(), "");
    EXPECT_EQ(player_.backgroundColor, 0xFFFFFFFFu);
}

} // namespace
