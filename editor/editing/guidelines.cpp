#include "editor/editing/guidelines.h"

#include "editor/editing/point_editing.h"
#include "editor/editing/coordinates.h"
#include "editor/editing/selected_items.h"

#include <cmath>
#include <optional>

namespace editing {

namespace {

// Squared distances below this snap: a gap under 20 pixels.
constexpr double kSnapDistanceSquared = 400;
// Every distance is smaller than this before the first guideline is looked at.
constexpr double kFarAway = 99999;
constexpr float kRemoveTolerance = 5;

bool isHorizontal(const canvas::CanvasLine& line) { return line.y1() == line.y2(); }
bool isVertical(const canvas::CanvasLine& line) { return line.x1() == line.x2(); }

void addGuideline(PointEditing& e, float x1, float y1, float x2, float y2) {
    canvas::CanvasLine& line = e.scene.guideLine.load(e.scene.guideLine.ubound() + 1);
    line.setVisible(true);
    line.setX1(x1);
    line.setY1(y1);
    line.setX2(x2);
    line.setY2(y2);
}

// The nearest guideline to one edge of the box at the mouse: the smallest squared distance
// and the guideline's coordinate. An equally near later guideline does not replace it.
struct Nearest {
    double distance = kFarAway;
    float coordinate = 0;

    void consider(float guideline, float edge) {
        const double d = static_cast<double>(guideline) - static_cast<double>(edge);
        if (d * d < distance) {
            distance = d * d;
            coordinate = guideline;
        }
    }
};

// The coordinate a snap stores: the nearest whole number, halves to the even one; nothing
// when it would leave the 16-bit range.
bool storeCoordinate(std::int16_t& target, float value) {
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (!(std::abs(rounded) < 1e9)) return false;
    const std::optional<std::int16_t> coordinate = canvasCoordinate(static_cast<long long>(rounded));
    if (!coordinate) return false;
    target = *coordinate;
    return true;
}

// One axis of a snap: the near edge's guideline, or the far edge's with the box size taken
// off (equal distances go to the far edge).
void snapAxis(PointEditing& e, const Nearest& nearEdge, const Nearest& farEdge, float boxSize,
              std::int16_t editor::PointRecord::*coordinate) {
    if (nearEdge.distance >= kSnapDistanceSquared && farEdge.distance >= kSnapDistanceSquared) return;
    editor::PointRecord* point = selectedItems(e.sprites, e.state).point;
    if (!point) return;
    const float value = nearEdge.distance < farEdge.distance ? nearEdge.coordinate : farEdge.coordinate - boxSize;
    if (!storeCoordinate(point->*coordinate, value)) return;
    endDrag(e.state);
    if (e.modeOn()) {
        e.plotPoints();
        e.updateOutlines();
    }
}

}  // namespace

void addHorizontalGuideline(PointEditing& e) {
    const float y = e.state.mouseY;
    addGuideline(e, 0, y, static_cast<float>(e.host.scaleWidth()), y);
}

void addVerticalGuideline(PointEditing& e) {
    const float x = e.state.mouseX;
    addGuideline(e, x, 0, x, static_cast<float>(e.host.scaleHeight()));
}

void snapToGuidelines(PointEditing& e) {
    if (!selectedItems(e.sprites, e.state).point) return;
    const float width = e.scene.aPoint(0).width();
    const float height = e.scene.aPoint(0).height();
    const float left = e.state.mouseX;
    const float right = left + width;
    const float top = e.state.mouseY;
    const float bottom = top + height;

    Nearest nearTop, nearBottom, nearLeft, nearRight;
    e.scene.guideLine.forEachLoaded(1, [&](int, const canvas::CanvasLine& line) {
        if (isHorizontal(line)) {
            nearTop.consider(line.y1(), top);
            nearBottom.consider(line.y1(), bottom);
        }
        if (isVertical(line)) {
            nearLeft.consider(line.x1(), left);
            nearRight.consider(line.x1(), right);
        }
    });
    snapAxis(e, nearTop, nearBottom, height, &editor::PointRecord::y);
    snapAxis(e, nearLeft, nearRight, width, &editor::PointRecord::x);
}

void removeGuidelineAtMouse(PointEditing& e) {
    auto& lines = e.scene.guideLine;
    const float mouseX = e.state.mouseX;
    const float mouseY = e.state.mouseY;
    int n = lines.ubound();
    for (int j = 1; j <= n;) {
        const canvas::CanvasLine& line = lines(j);
        const bool near =
            isVertical(line) ? line.x1() - kRemoveTolerance <= mouseX && mouseX <= line.x1() + kRemoveTolerance
                             : isHorizontal(line) && line.y1() - kRemoveTolerance <= mouseY &&
                                   mouseY <= line.y1() + kRemoveTolerance;
        if (!near) {
            ++j;
            continue;
        }
        // The later guidelines move down one place, keeping their order.
        for (int i = j; i < lines.ubound(); ++i) {
            const canvas::CanvasLine& next = lines(i + 1);
            const float x1 = next.x1(), y1 = next.y1(), x2 = next.x2(), y2 = next.y2();
            canvas::CanvasLine& here = lines(i);
            here.setX1(x1);
            here.setY1(y1);
            here.setX2(x2);
            here.setY2(y2);
        }
        lines.unload(lines.ubound());
        --n;
    }
}

}  // namespace editing
