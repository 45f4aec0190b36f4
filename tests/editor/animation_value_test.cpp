#include "editor/panels/animation_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using editor::AnimationValue;

TEST(AnimationValue, ReadsAndWritesBackUnchanged) {
    struct Case {
        const char* text;
        AnimationValue value;
    };
    const Case cases[] = {
        {"S:4:64:48:2:100:0:inf", {4, 64, 48, 2, 100, 0, false}},
        {"S:4:64:48:2:100:0:infinf", {4, 64, 48, 2, 100, 0, true}},
        {"S:-3:0:7:32767:-32768:12:inf", {-3, 0, 7, 32767, -32768, 12, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(editor::readAnimationValue(c.text), c.value);
        EXPECT_EQ(editor::animationValueText(c.value), c.text);
    }
}

TEST(AnimationValue, OddValuesReadWithoutFailing) {
    struct Case {
        const char* text;
        AnimationValue value;
        const char* written;
    };
    const Case cases[] = {
        // What the panel shows for a point without the effect.
        {"0", {0, 0, 0, 0, 0, 0, true}, "S:0:0:0:0:0:0:infinf"},
        {"", {0, 0, 0, 0, 0, 0, true}, "S:0:0:0:0:0:0:infinf"},
        // Missing fields read as 0, the tail as set.
        {"S:4:64", {4, 64, 0, 0, 0, 0, true}, "S:4:64:0:0:0:0:infinf"},
        // Fields after the tail are ignored.
        {"S:4:64:48:2:100:0:inf:x:y:z:1:2:3", {4, 64, 48, 2, 100, 0, false}, "S:4:64:48:2:100:0:inf"},
        // Fractions round to the even neighbour; numbers beyond 16 bits take the nearest end.
        {"S:2.5:3.5:99999:-99999:1E400:x:inf", {2, 4, 32767, -32768, 0, 0, false}, "S:2:4:32767:-32768:0:0:inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const AnimationValue value = editor::readAnimationValue(c.text);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(editor::animationValueText(value), c.written);
    }
}

TEST(AnimationValue, BoxNumbersAreWholeNumbersOfSixteenBits) {
    const std::pair<const char*, int> accepted[] = {{"64", 64}, {" 7 ", 7}, {"2.5", 2}, {"-32768", -32768}, {"0", 0}};
    for (const auto& [text, expected] : accepted) {
        std::int16_t number = 1;
        EXPECT_TRUE(editor::animationBoxNumber(text, number)) << text;
        EXPECT_EQ(number, expected) << text;
    }
    for (const char* text : {"", "abc", "12px", "32768", "-40000", "1E9"}) {
        std::int16_t number = 5;
        EXPECT_FALSE(editor::animationBoxNumber(text, number)) << text;
    }
}

TEST(AnimationValue, MeasuringTheSheet) {
    struct Case {
        const char* name;
        int h0Left, h0Top, h1Left, h2Top;
        std::int16_t imageWidth, imageHeight;
        editor::SheetMeasure expected;
    };
    const Case cases[] = {
        // The handles where the window loads them, over a 640 x 480 image.
        {"handles at their places from load", 152, 128, 136, 80, 640, 480, {16, 48, 40, 10}},
        {"a 64 x 48 frame", 0, 0, 64, 48, 256, 96, {64, 48, 4, 2}},
        {"quotients are rounded down", 0, 0, 100, 70, 250, 200, {100, 70, 2, 2}},
        // A frame of no width or height holds no frame: no division by zero.
        {"handle 1 on the left edge", 0, 0, 0, 48, 640, 480, {0, 48, 0, 10}},
        {"handle 2 on the top edge", 0, 0, 64, 0, 640, 480, {64, 0, 10, 0}},
        {"no image size", 0, 0, 64, 48, 0, 0, {64, 48, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor::measureSheet(c.h0Left, c.h0Top, c.h1Left, c.h2Top, c.imageWidth, c.imageHeight), c.expected);
    }
}

TEST(AnimationValue, FittingTheImageView) {
    const std::pair<std::pair<int, int>, editor::ViewSize> cases[] = {
        {{400, 50}, {200, 200}},  // its height, 85, is below 200
        {{300, 250}, {331, 285}},
        {{100, 400}, {200, 200}},  // its width, 131, is below 200
        {{169, 165}, {200, 200}},
        {{170, 166}, {201, 201}},
        {{0, 0}, {200, 200}},  // an image whose size could not be read
    };
    for (const auto& [image, view] : cases)
        EXPECT_EQ(editor::fitImageView(image.first, image.second), view) << image.first << " x " << image.second;
}

// The frame (row, column) in view after each tick.
std::vector<std::pair<int, int>> previewCells(double perRow, double rows, int ticks, double width = 64,
                                              double height = 48) {
    editor::AnimationPreview preview;
    preview.start();
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < ticks; ++i) {
        preview.tick(perRow, width, height, rows);
        cells.emplace_back(static_cast<int>(std::lround(-preview.imageTop() / height)),
                           static_cast<int>(std::lround(-preview.imageLeft() / width)));
    }
    return cells;
}

TEST(AnimationValue, PreviewShowsTheCellsRowByRowAndStartsAgain) {
    using Cells = std::vector<std::pair<int, int>>;
    // A 3 x 2 sheet: the first tick keeps the first frame, then row by row and back.
    EXPECT_EQ(previewCells(3, 2, 9), (Cells{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1}, {0, 2}}));
    // One row: only the columns change.
    EXPECT_EQ(previewCells(2, 1, 5), (Cells{{0, 0}, {0, 1}, {0, 0}, {0, 1}, {0, 0}}));
    // A row count of 0 never returns to the first frame.
    EXPECT_EQ(previewCells(2, 0, 6), (Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
    // No frames per row: every tick begins a new row.
    EXPECT_EQ(previewCells(0, 0, 3), (Cells{{1, 0}, {2, 0}, {3, 0}}));
}

}  // namespace
