#pragma once
// The value of a point's "Animation" effect and the arithmetic of the animation editor: the
// sheet measured from the frame rectangle, the size of the image view, and the order in which
// the preview shows the frames.
//
// The value is "S:", frames per row, frame width, frame height, row count, frame interval in
// milliseconds and one further number, each followed by ":", then "inf", and "inf" once more
// while the loop flag is set: S:4:64:48:2:100:0:inf.

#include <cstdint>
#include <string>

namespace editor {

struct AnimationValue {
    std::int16_t framesPerRow = 0;
    std::int16_t frameWidth = 0;
    std::int16_t frameHeight = 0;
    std::int16_t rowCount = 0;
    std::int16_t frameInterval = 0;
    std::int16_t extraValue = 0;  // carried unchanged; the player does not read it
    bool loopFlag = true;         // decides the tail; set until a value ending in ":inf" is read
    bool operator==(const AnimationValue&) const = default;
};

// Reads fields 2 to 7 as numbers (a missing field or one without a number reads as 0, one
// beyond the 16-bit range as the nearest end of it) and the tail from field 8; anything after
// field 8 is ignored. Never fails.
AnimationValue readAnimationValue(const std::string& theEffect);

// The value text of `value`.
std::string animationValueText(const AnimationValue& value);

// A number of the animation editor's boxes: the whole text must be a number within the 16-bit
// range once rounded (halves to the even neighbour). False for anything else.
bool animationBoxNumber(const std::string& text, std::int16_t& number);

// What the frame rectangle measures: its size and how many frames of that size the image holds
// across and down. A size of 0 holds no frame.
struct SheetMeasure {
    std::int16_t frameWidth = 0;
    std::int16_t frameHeight = 0;
    long framesPerRow = 0;
    long rowCount = 0;
    bool operator==(const SheetMeasure&) const = default;
};

// The handles mark the rectangle: handle 0 its top-left corner, handle 1 its right edge,
// handle 2 its bottom edge (positions in pixels).
SheetMeasure measureSheet(int handle0Left, int handle0Top, int handle1Left, int handle2Top, std::int16_t imageWidth,
                          std::int16_t imageHeight);

// The size of the image view for an image of that size: 31 and 35 pixels of margin, and never
// less than 200 x 200 (a side below 200 makes both sides 200).
struct ViewSize {
    int width = 0;
    int height = 0;
    bool operator==(const ViewSize&) const = default;
};
ViewSize fitImageView(int imageWidth, int imageHeight);

// The preview of the frames: the image moves behind a window of one frame's size, one step
// per tick, along each row and then down to the next, and back to the first frame after the
// last row. The first tick after the start keeps the first frame.
class AnimationPreview {
public:
    void start();
    // One step with the numbers the boxes hold at this tick.
    void tick(double framesPerRow, double frameWidth, double frameHeight, double rowCount);

    // Where the image's top-left corner stands relative to the window, in pixels.
    double imageLeft() const { return left_; }
    double imageTop() const { return top_; }

private:
    int column_ = 0;
    int row_ = 0;
    double left_ = 0;
    double top_ = 0;
};

}  // namespace editor
