/*
 * Tests the script document. Sprite lists can be built from a count or added one at a time.
 * Sprites, paths and slides are found by exact name, and a failed search gives -1. Getters hand
 * out copies, so an edit reaches the document only through the matching setter. getSprite throws
 * std::out_of_range for an index past the end.
 */
#include "script/screensaver_document.h"

#include <gtest/gtest.h>

namespace {

// Builds a sprite with the given name and one path per path name, each path holding two default
// points.
ScriptSprite named(const std::string& name, const std::vector<std::string>& pathNames = {})
{
    ScriptSprite s;
    s.name = name;
    for (const std::string& p : pathNames) {
        ScriptPath path;
        path.name = p;
        path.points.resize(2);
        s.paths.push_back(path);
    }
    return s;
}

TEST(ScreensaverDocument, Constructors)
{
    const ScreensaverDocument a("Name", "music.mp3|1", 3);
    EXPECT_EQ(a.getName(), "Name");
    EXPECT_EQ(a.getMusic(), "music.mp3|1");
    EXPECT_EQ(a.spriteCount, 3);
    EXPECT_EQ(a.spriteListSize(), 0);

    const ScreensaverDocument slides(2);
    EXPECT_EQ(slides.isSlideshow, 1);
    ASSERT_EQ(slides.slideshow.slides.size(), 2u);
    EXPECT_EQ(slides.slideshow.count, 1);
    EXPECT_EQ(slides.getSlide(0).value1, 300);
    EXPECT_EQ(slides.getSlide(0).value2, 300);
    EXPECT_EQ(slides.getSlide(0).value4, 2000);
}

TEST(ScreensaverDocument, SpritesAndCounts)
{
    ScreensaverDocument doc("n", "m", 2);
    doc.initSprites();
    EXPECT_EQ(doc.spriteListSize(), 2);
    EXPECT_EQ(doc.spriteCount, 2);
    // Both forms of addSprite raise spriteCount, so after the empty sprite "Ball" lands at index
    // 3.
    doc.addSprite();
    doc.addSprite(named("Ball", {"P1", "P2"}));
    EXPECT_EQ(doc.spriteCount, 4);
    EXPECT_EQ(doc.findSprite("Ball"), 3);
    EXPECT_EQ(doc.findSprite("ball"), -1);   // exact, case-sensitive
    EXPECT_EQ(doc.findPath("P2", 3), 1);
    EXPECT_EQ(doc.findPath("P3", 3), -1);
}

TEST(ScreensaverDocument, AccessorsHandOutCopies)
{
    ScreensaverDocument doc;
    doc.addSprite(named("Ball", {"P1"}));
    ScriptSprite copy = doc.getSprite(0);
    copy.paths[0].points[0].x = 99;
    // Editing the copy leaves the stored point at 0.
    EXPECT_EQ(doc.getPoint(0, 0, 0).x, 0.0f);

    ScriptPoint point = doc.getPoint(0, 0, 1);
    point.x = 5;
    // setPoint writes the whole point back, so the change shows through getPath.
    doc.setPoint(0, 0, 1, point);
    EXPECT_EQ(doc.getPath(0, 0).points[1].x, 5.0f);

    ScriptPath path = doc.getPath(0, 0);
    path.name = "Renamed";
    doc.setPath(0, 0, path);
    EXPECT_EQ(doc.findPath("Renamed", 0), 0);
    EXPECT_THROW(doc.getSprite(1), std::out_of_range);
}

TEST(ScreensaverDocument, Slides)
{
    ScreensaverDocument doc(1);
    doc.addSlide();
    EXPECT_EQ(doc.slideshow.count, 2);
    ScriptSlide slide = doc.getSlide(1);
    slide.text1 = "second";
    doc.setSlide(slide, 1);
    doc.setSlide(slide, -1);   // changes nothing
    EXPECT_EQ(doc.findSlide("second"), 1);
    EXPECT_EQ(doc.findSlide("third"), -1);
}

TEST(ScreensaverDocument, PrintsTheHeaderCaptions)
{
    testing::internal::CaptureStdout();
    ScreensaverDocument("x", "y").printHeader();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nScreenSaver Name: \nScreenSaver Description: \n");
}

} // namespace
