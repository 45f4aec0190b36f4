/*
 * Reads and writes the Animation effect's value text and does the animation editor's arithmetic.
 * readAnimationValue cuts the text at ":" into at most eight fields, turns fields 2 to 7 into
 * clamped 16-bit numbers and fails on nothing; animationValueText writes the fields back in the
 * same order. measureSheet, fitImageView and AnimationPreview are plain computations on pixel
 * positions that the editor window calls.
 */
#include "editor/panels/animation_value.h"

#include "editor/forms/number_text.h"
#include "editor/forms/vb_errors.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace editor {

namespace {

constexpr int kValueFields = 8;  // "S", six numbers, the tail
constexpr const char* kTail = "inf";

// nearbyint follows the current rounding mode, by default to the nearest even value: 2.5 gives 2,
// 40000 gives 32767.
std::int16_t clampedInt16(double value) {
    const double r = std::nearbyint(value);
    return static_cast<std::int16_t>(std::clamp(r, -32768.0, 32767.0));
}

std::int16_t fieldNumber(const std::string& field) {
    try {
        return clampedInt16(forms::numericValue(field));
    } catch (const forms::RuntimeError&) {
        return 0;  // a number too large to read at all
    }
}

}  // namespace

AnimationValue readAnimationValue(const std::string& theEffect) {
    std::vector<std::string> fields;
    std::string current;
    for (char c : theEffect) {
        if (c == ':') {
            fields.push_back(current);
            current.clear();
            // Cutting stops after the eighth field: "S:4:64:48:2:100:0:inf:x" gives S, 4, 64, 48,
            // 2, 100, 0, inf, and the rest is dropped.
            if (static_cast<int>(fields.size()) == kValueFields) break;
        } else {
            current += c;
        }
    }
    // The text after the last ":" becomes a field only while fewer than eight fields were cut.
    if (static_cast<int>(fields.size()) < kValueFields) fields.push_back(current);
    auto field = [&fields](int k) {
        // k counts from 1; a field past the end reads as empty, and so as 0.
        return k <= static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(k - 1)] : std::string();
    };

    AnimationValue value;
    value.framesPerRow = fieldNumber(field(2));
    value.frameWidth = fieldNumber(field(3));
    value.frameHeight = fieldNumber(field(4));
    value.rowCount = fieldNumber(field(5));
    value.frameInterval = fieldNumber(field(6));
    value.extraValue = fieldNumber(field(7));
    // Values the editor stores end in ":inf"; reading one keeps its tail when written back.
    value.loopFlag = field(8) != kTail;
    return value;
}

std::string animationValueText(const AnimationValue& value) {
    using forms::formatInteger;
    std::string text = "S:" + formatInteger(value.framesPerRow) + ":" + formatInteger(value.frameWidth) + ":" +
                       formatInteger(value.frameHeight) + ":" + formatInteger(value.rowCount) + ":" +
                       formatInteger(value.frameInterval) + ":" + formatInteger(value.extraValue) + ":" + kTail;
    // The second "inf" follows the first with no ":" between them.
    if (value.loopFlag) text += kTail;
    return text;
}

bool animationBoxNumber(const std::string& text, std::int16_t& number) {
    try {
        number = forms::strictInt16(text);
        return true;
    } catch (const forms::RuntimeError&) {
        return false;
    }
}

SheetMeasure measureSheet(int handle0Left, int handle0Top, int handle1Left, int handle2Top, std::int16_t imageWidth,
                          std::int16_t imageHeight) {
    SheetMeasure measure;
    // abs gives a positive size whichever side of handle 0 the other handle stands on.
    measure.frameWidth = clampedInt16(std::abs(handle0Left - handle1Left));
    measure.frameHeight = clampedInt16(std::abs(handle0Top - handle2Top));
    // Quotients in single precision, as the boxes always showed them.
    if (measure.frameWidth != 0)
        measure.framesPerRow =
            static_cast<long>(std::floor(static_cast<float>(imageWidth) / static_cast<float>(measure.frameWidth)));
    if (measure.frameHeight != 0)
        measure.rowCount = static_cast<long>(
            std::floor(std::fabs(static_cast<float>(imageHeight) / static_cast<float>(measure.frameHeight))));
    return measure;
}

ViewSize fitImageView(int imageWidth, int imageHeight) {
    constexpr int kMinimum = 200;
    ViewSize size{31 + imageWidth, 35 + imageHeight};
    // Either side below 200 makes both 200: 300 x 100 gives 331 x 135, and so 200 x 200.
    if (size.width < kMinimum) size = {kMinimum, kMinimum};
    if (size.height < kMinimum) size = {kMinimum, kMinimum};
    return size;
}

void AnimationPreview::start() {
    column_ = 0;
    row_ = 0;
    left_ = 0;
    top_ = 0;
}

void AnimationPreview::tick(double framesPerRow, double frameWidth, double frameHeight, double rowCount) {
    bool newRow = false;
    // The first tick after start keeps column 0 and moves nothing. With 2 frames per row, 2 rows
    // and 64 x 48 frames, ticks give (0, 0), (-64, 0), (0, -48) and (-64, -48).
    if (column_ >= framesPerRow) {
        column_ = 0;
        ++row_;
        top_ -= frameHeight;
        left_ = 0;
        newRow = true;
    }
    if (column_ > 0) left_ -= frameWidth;
    ++column_;
    // Only on the tick that starts a new row: after the last row it jumps back to the first frame,
    // counted as column 1. In the example above, the fifth tick gives (0, 0).
    if (newRow && rowCount == row_) {
        column_ = 1;
        row_ = 0;
        left_ = 0;
        top_ = 0;
    }
}

}  // namespace editor
