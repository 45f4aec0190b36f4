// The two layouts of the editor window, the deferred full redraw and the selection marker.

#include "editor/editing/point_editing.h"

#include "editor/forms/vb_errors.h"

#include <limits>
#include <optional>
#include <set>

namespace editing {

namespace {

constexpr const char* kFallbackFont = "Times New Roman";

// Tests the font of every text sprite; a refused one becomes "Times New Roman" and the test
// starts again from the first sprite, with the hint shown again. A sprite whose font was
// replaced once and is still refused is left as it is, so the check ends whatever fonts the
// system has.
void checkTextSpriteFonts(PointEditing& e) {
    std::set<int> replaced;
    for (bool again = true; again;) {
        again = false;
        e.host.showEscWarning();
        for (int i = 1; i <= e.sprites.count(); ++i) {
            editor::SpriteRecord& sprite = e.sprites.at(i);
            if (sprite.image != editor::kTextSpriteImage || e.host.testFont(sprite.description)) continue;
            if (!replaced.insert(i).second) continue;
            sprite.description = kFallbackFont;
            again = true;
            break;
        }
    }
}

}  // namespace

void enterPointEditingMode(PointEditing& e) {
    checkTextSpriteFonts(e);
    e.host.showCanvasLayout();
    e.host.setUpdateTimerEnabled(true);
    e.requestFullRedraw();
}

void leavePointEditingMode(PointEditing& e) {
    // A view that cannot be refreshed (a selection naming a sprite no longer there) must not
    // keep the window in the mode.
    forms::resumeNext([&] { e.host.updatePathStuff(false); });
    forms::resumeNext([&] { e.host.updateSpriteList(true); });
    e.host.showPropertiesLayout();
    e.host.setUpdateTimerEnabled(false);
    // The points keep their handles, which now read as "not loaded" until the next full redraw.
    e.scene.aPoint.unloadFrom(1);
    e.scene.aLine.unloadFrom(1);
    e.scene.aLabel.unloadFrom(1);
}

void updateTimerTick(PointEditing& e) {
    if (!e.modeOn() || !e.state.redrawPending || e.busy()) return;
    // Cleared first: a request made while this redraw runs is one more redraw, not lost.
    e.state.redrawPending = false;
    e.plotPoints({.updateObjects = true});
    // The document was replaced as a whole (entering, Undo, Cut Sprite, another file): an
    // outline of the old selection must not stay.
    e.updateOutlines();
}

namespace {

// Where the selection puts the marker: around the current point, or hidden when the selection
// names none; nothing while the tabs show (the marker stays as it is then).
struct MarkerPlace {
    bool visible = false;
    float left = 0;
    float top = 0;
};

std::optional<MarkerPlace> markerPlace(const PointEditing& e) {
    if (e.host.tabsVisible()) return std::nullopt;
    const EditingState& s = e.state;
    const editor::PointRecord* point = nullptr;
    if (s.currentSprite >= 1 && s.currentPath >= 1 && s.currentPoint >= 1 && s.currentSprite <= e.sprites.count()) {
        const editor::SpriteRecord& sprite = e.sprites.at(s.currentSprite);
        if (s.currentPath <= sprite.paths.count()) {
            const editor::PathRecord& path = sprite.paths.at(s.currentPath);
            if (s.currentPoint <= path.points.count()) point = &path.points.at(s.currentPoint);
        }
    }
    // Selection offset of the 33-pixel circle around the 17-pixel box, in 16-bit arithmetic.
    constexpr int kOffset = 9;
    if (!point || point->x - kOffset < std::numeric_limits<std::int16_t>::min() ||
        point->y - kOffset < std::numeric_limits<std::int16_t>::min())
        return MarkerPlace{};
    return MarkerPlace{true, static_cast<float>(point->x - kOffset), static_cast<float>(point->y - kOffset)};
}

}  // namespace

void placeSelectionMarker(PointEditing& e) {
    const std::optional<MarkerPlace> place = markerPlace(e);
    if (!place) return;
    canvas::CanvasShape& marker = e.scene.pointSelector;
    if (!place->visible) {
        marker.setVisible(false);
        return;
    }
    marker.setLeft(place->left);
    marker.setTop(place->top);
    marker.setVisible(true);
}

bool selectionMarkerOutOfPlace(const PointEditing& e) {
    const std::optional<MarkerPlace> place = markerPlace(e);
    if (!place) return false;
    const canvas::CanvasShape& marker = e.scene.pointSelector;
    if (!place->visible) return marker.visible();
    return !marker.visible() || marker.left() != place->left || marker.top() != place->top;
}

void documentReplaced(PointEditing& e) {
    endDrag(e.state);
    e.requestFullRedraw();
    updateTimerTick(e);
}

}  // namespace editing
