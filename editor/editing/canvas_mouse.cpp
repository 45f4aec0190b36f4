#include "editor/editing/canvas_mouse.h"

#include "editor/editing/coordinates.h"
#include "editor/editing/hit_test.h"
#include "editor/editing/selected_items.h"

#include <cmath>
#include <limits>
#include <vector>

namespace editing {

namespace {

// A position of the window in whole pixels (nearest, halves to even); the window never
// reports one beyond the 16-bit range, and one that would be is held at its edge.
std::int16_t wholePixels(float v) {
    const double rounded = std::nearbyint(static_cast<double>(v));
    if (!(rounded >= std::numeric_limits<std::int16_t>::min())) return std::numeric_limits<std::int16_t>::min();
    if (rounded > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(rounded);
}

void hideSelector(PointEditing& e) { e.scene.pointSelector.setVisible(false); }

// A miss of the hit test, or the left press after the point menu: no point stays selected.
// With Hide Paths in force the current sprite stays, so that the canvas keeps showing it, and
// after the point menu its path stays too.
enum class ClearedBy { Miss, PointMenu };
void clearSelection(PointEditing& e, ClearedBy cause) {
    EditingState& s = e.state;
    if (!s.pathsHidden) s.currentSprite = 0;
    if (!s.pathsHidden || cause == ClearedBy::Miss) s.currentPath = 0;
    s.currentPoint = 0;
    hideSelector(e);
    e.plotPoints();
}

}  // namespace

void mouseMove(PointEditing& e, float x, float y) {
    EditingState& s = e.state;
    if (s.ctrlDown && s.pathDragArmed && s.currentSprite != 0 && s.currentPath != 0 && s.currentPoint != 0) {
        SelectedItems selected = selectedItems(e.sprites, s);
        if (selected.point) {
            const long long dx = static_cast<long long>(std::nearbyint(x - static_cast<float>(s.mouseX)));
            const long long dy = static_cast<long long>(std::nearbyint(y - static_cast<float>(s.mouseY)));
            if (shiftPath(*selected.path, dx, dy)) e.plotPoints({.redrawPath = true});
            s.mouseX = wholePixels(x);
            s.mouseY = wholePixels(y);
            return;
        }
    }
    s.mouseX = wholePixels(x);
    s.mouseY = wholePixels(y);
    if (!s.draggingPoint || s.currentPoint == 0) return;
    SelectedItems selected = selectedItems(e.sprites, s);
    if (!selected.point) return;
    // No grab offset: the box's top-left corner jumps to the mouse.
    selected.point->x = s.mouseX;
    selected.point->y = s.mouseY;
    e.plotPointsSkippingVisibility({.nolineRedraw = true});
}

void mouseDown(PointEditing& e, bool rightButton) {
    if (!e.modeOn()) return;
    EditingState& s = e.state;
    if (rightButton) {
        changeMenus(e);
        detectPointCollision(e, true);
        s.pathDragArmed = false;
        s.draggingPoint = false;
        return;
    }
    if (!s.popupOnPoint) {
        detectPointCollision(e, false);
        if (s.currentPoint > 0) s.draggingPoint = true;
    } else {
        clearSelection(e, ClearedBy::PointMenu);
        s.popupOnPoint = false;
    }
    e.updateOutlines();
    e.setColors();
}

void mouseUp(PointEditing& e) {
    endDrag(e.state);
    if (!e.modeOn()) return;
    e.plotPoints();
    e.updateOutlines();
}

void detectPointCollision(PointEditing& e, bool isRight) {
    EditingState& s = e.state;
    if (const auto hit = hitTestPoint(e.sprites, e.scene, s)) {
        s.currentPoint = hit->point;
        s.currentPath = hit->path;
        s.currentSprite = hit->sprite;
        if (isRight) {
            e.popupMenu(CanvasMenu::PointOptions);
            s.pathDragArmed = false;
            s.draggingPoint = false;
            s.popupOnPoint = true;
            return;
        }
        if (s.ctrlDown) s.pathDragArmed = true;
        e.plotPoints();
        return;
    }
    if (isRight) {
        const SelectedItems selected = selectedItems(e.sprites, s);
        e.menus.showTextShown = selected.sprite && isTextSprite(*selected.sprite);
        e.popupMenu(CanvasMenu::DefaultOptions);
    }
    if (s.keepSelectionOnce) {
        s.keepSelectionOnce = false;
        return;
    }
    clearSelection(e, ClearedBy::Miss);
    s.pathDragArmed = false;
    s.draggingPoint = false;
}

void changeMenus(PointEditing& e) {
    e.menus.pastePathEnabled = !e.state.pathClipboard.name.empty();
    e.menus.pastePointEnabled = e.state.pointClipboard.has_value();
}

void ctrlKeyDown(PointEditing& e) { e.state.ctrlDown = true; }

void ctrlKeyUp(PointEditing& e) { e.state.ctrlDown = false; }

void keyboardFocusLost(PointEditing& e) { e.state.ctrlDown = false; }

}  // namespace editing
