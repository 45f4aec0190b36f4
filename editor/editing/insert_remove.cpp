#include "editor/editing/insert_remove.h"

#include "editor/editing/coordinates.h"
#include "editor/editing/selected_items.h"
#include "editor/shell/effect_list.h"
#include "editor/shell/text_style.h"

#include <utility>

namespace editing {

namespace {

void hideSegment(PointEditing& e, const editor::PointRecord& point) {
    if (canvas::CanvasLine* line = e.scene.aLine.resolve(point.canvasLine)) line->setVisible(false);
}

void hideBox(PointEditing& e, const editor::PointRecord& point) {
    if (canvas::CanvasShape* box = e.scene.aPoint.resolve(point.canvasBox)) box->setVisible(false);
}

// Inserts a blank point at position k of the current path, (dx, 0) away from the point now at
// `from`; false (and nothing changed) when its x would leave the 16-bit range.
bool insertBlankPoint(editor::PathRecord& path, int k, int from, int dx) {
    const editor::PointRecord& reference = path.points.at(from);
    const auto x = canvasCoordinate(static_cast<long long>(reference.x) + dx);
    if (!x) return false;
    editor::PointRecord blank;
    blank.x = *x;
    blank.y = reference.y;
    path.points.insert(k, std::move(blank));
    return true;
}

}  // namespace

void redrawAfterInsertion(PointEditing& e) {
    e.plotPointsSkippingVisibility({.updateObjects = true});
    e.plotPoints({.redrawPath = true});
}

void createPoint(PointEditing& e) {
    EditingState& s = e.state;
    SelectedItems selected = selectedItems(e.sprites, s);
    if (!selected.path) {
        e.message(kNoPathForPointMessage);
        return;
    }
    e.pushUndoSnapshot();
    editor::PointRecord point;
    point.x = s.mouseX;
    point.y = s.mouseY;
    editor::Module1::setEffectNumber(0, 0, point.effects);
    selected.path->points.create();
    selected.path->points.append(std::move(point));
    s.keepSelectionOnce = true;
    redrawAfterInsertion(e);
    e.updateOutlines();
}

void insertPointAfter(PointEditing& e) {
    EditingState& s = e.state;
    SelectedItems selected = selectedItems(e.sprites, s);
    if (!selected.point) {
        e.message(kNoPathForPointMessage);
        return;
    }
    // To the left of the current point, as the command always placed it.
    if (!insertBlankPoint(*selected.path, s.currentPoint + 1, s.currentPoint, -kInsertOffset)) return;
    s.keepSelectionOnce = true;
    redrawAfterInsertion(e);
}

void insertPointBefore(PointEditing& e) {
    EditingState& s = e.state;
    SelectedItems selected = selectedItems(e.sprites, s);
    if (!selected.point) {
        e.message(kNoPathForPointMessage);
        return;
    }
    const std::string style = editor::textStyleOf(*selected.sprite);
    if (!insertBlankPoint(*selected.path, s.currentPoint, s.currentPoint, kInsertOffset)) return;
    // The former point 1 of path 1 is point 2 now; a text sprite's style goes to the new one.
    if (s.currentPath == 1 && s.currentPoint == 1)
        editor::keepTextStyleOnFirstPoint(*selected.sprite, style, &selected.path->points.at(2));
    s.keepSelectionOnce = true;
    redrawAfterInsertion(e);
}

void removePoint(PointEditing& e) {
    EditingState& s = e.state;
    SelectedItems selected = selectedItems(e.sprites, s);
    if (!selected.point) return;  // no point selected, or a number that names none
    const int k = s.currentPoint;
    const int p = s.currentPath;
    if (k >= 2) {
        // The point after it takes its number: the drag must not pass to that point.
        endDrag(s);
        e.pushUndoSnapshot();
        editor::PathRecord& path = *selected.path;
        hideSegment(e, path.points.at(k));
        hideBox(e, path.points.at(k));
        hideSegment(e, path.points.at(k - 1));
        path.points.remove(k);
        e.plotPoints({.updateObjects = true});
        e.plotPoints({.redrawPath = true, .clearInvisible = true});
        e.updateOutlines();
        return;
    }
    if (p == 1) {
        e.message(kFirstPointOfFirstPathMessage);
        return;
    }
    e.pushUndoSnapshot();
    if (!e.askYesNo(kDeletePathQuestion)) return;
    // Looked up again: the question ran an event loop of its own.
    selected = selectedItems(e.sprites, s);
    if (!selected.point || s.currentPath != p || s.currentPoint != 1) return;
    endDrag(s);
    selected.sprite->paths.remove(p);
    e.plotPoints({.updateObjects = true});
    e.updateOutlines();
}

void removePath(PointEditing& e) {
    EditingState& s = e.state;
    SelectedItems selected = selectedItems(e.sprites, s);
    if (!selected.sprite) {
        e.message(kNoPathMessage);
        return;
    }
    if (selected.sprite->paths.count() == 1) {
        e.message(kOnlyPathMessage);
        return;
    }
    if (!selected.point) {
        e.message(kNoPathMessage);
        return;
    }
    e.pushUndoSnapshot();
    const int p = s.currentPath;
    // A text sprite keeps its style on the point that becomes its first.
    const std::string style = editor::textStyleOf(*selected.sprite);
    endDrag(s);
    selected.sprite->paths.remove(p);
    if (p == 1) editor::keepTextStyleOnFirstPoint(*selected.sprite, style, nullptr);
    e.plotPoints({.updateObjects = true});
    e.updateOutlines();
}

}  // namespace editing
