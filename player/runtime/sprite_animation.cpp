// The sprite sheet: which cell shows, and how the cells advance.

#include "player/runtime/sprite.h"

#include "player/runtime/number_text.h"

#include <algorithm>
#include <utility>

namespace {

int zeroBased(int oneBased) { return saturatingAdd(oneBased, -1); }

} // namespace

void Sprite::stepAnimation()
{
    frameCountdown = saturatingDecrement(frameCountdown);
    if (loopsLeft == 0) {
        animating = false;
        return;
    }
    if (!animating || frameCountdown > 0)
        return;

    const int columns = std::max(1, sheetColumns);   // a sheet of 0 columns has one
    const long long next = static_cast<long long>(frameColumn) + frameStep;
    const bool playsAgain = loopsLeft > 1 || loopsLeft == -1;
    const int resetCountdown = truncateToInt(framesPerCell);

    if (next < static_cast<long long>(startColumn) - 1 && frameRow == zeroBased(startRow) && frameStep < 0) {
        // Backward past the first cell.
        if (playsAgain) {
            frameColumn = zeroBased(endColumn);
            frameRow = zeroBased(endRow);
        }
        if (loopsLeft > 0)
            --loopsLeft;
    } else if (next < 0 && frameStep < 0) {
        // Backward past the start of a row.
        frameColumn = columns - 1;
        frameRow = saturatingDecrement(frameRow);
    } else if (next > static_cast<long long>(endColumn) - 1 && frameRow == zeroBased(endRow) && frameStep > 0) {
        // Forward past the last cell.
        if (playsAgain) {
            frameColumn = zeroBased(startColumn);
            frameRow = zeroBased(startRow);
        }
        if (loopsLeft > 0)
            --loopsLeft;
    } else if (next > columns - 1 && frameStep > 0) {
        // Forward past the end of a row.
        frameColumn = 0;
        frameRow = saturatingIncrement(frameRow);
    } else {
        frameColumn = static_cast<int>(next);
    }
    frameCountdown = resetCountdown;
}

void Sprite::writeFrameTexCoords(Quad& quad) const
{
    // A sheet of 0 (or fewer) columns or rows is one cell wide or high.
    const double columnWidth = 1.0 / std::max(1, sheetColumns);
    const double rowHeight = 1.0 / std::max(1, sheetRows);
    const double c = frameColumn;
    const double r = frameRow;
    const float left = static_cast<float>(c * columnWidth);
    const float right = static_cast<float>((c + 1.0) * columnWidth);
    const float top = static_cast<float>(r * rowHeight);
    const float bottom = static_cast<float>((r + 1.0) * rowHeight);

    auto place = [&quad](int i, float x, float y, float u, float v) {
        quad[i].x = x;
        quad[i].y = y;
        quad[i].z = 0.0f;
        quad[i].u = u;
        quad[i].v = v;
    };
    place(0, 0.0f, 0.0f, left, top);
    place(1, 1.0f, 0.0f, right, top);
    place(2, 0.0f, -1.0f, left, bottom);
    place(3, 1.0f, -1.0f, right, bottom);

    if (flipHorizontal) {
        std::swap(quad[0].u, quad[1].u);
        std::swap(quad[2].u, quad[3].u);
    }
    if (flipVertical) {
        std::swap(quad[0].v, quad[2].v);
        std::swap(quad[1].v, quad[3].v);
    }
}
