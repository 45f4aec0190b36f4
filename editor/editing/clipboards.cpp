#include "editor/editing/clipboards.h"

#include "editor/editing/coordinates.h"
#include "editor/editing/insert_remove.h"
#include "editor/editing/point_editing.h"
#include "editor/editing/selected_items.h"
#include "editor/shell/text_style.h"

#include <functional>
#include <string>
#include <utility>

namespace editing {

namespace {

using editor::PathRecord;
using editor::PointRecord;
using editor::SpriteRecord;

struct Offset {
    int dx = 0;
    int dy = 0;
};

// The move that puts the first point of a path on the mouse; none for a path without points.
Offset offsetToMouse(const EditingState& s, const PathRecord& path) {
    if (path.points.count() < 1) return {};
    const PointRecord& first = path.points.at(1);
    return {s.mouseX - first.x, s.mouseY - first.y};
}

Offset offsetToMouse(const EditingState& s, const SpriteRecord& sprite) {
    if (sprite.paths.count() < 1) return {};
    return offsetToMouse(s, sprite.paths.at(1));
}


// Sprites and paths are found by name, the first match winning: a pasted copy gets a name
// that is free. The preferred name when it is free; otherwise base "-" k for the first
// k >= firstNumber that is free.
std::string freeName(const std::string& preferred, const std::string& base, int firstNumber,
                     const std::function<bool(const std::string&)>& taken) {
    if (!taken(preferred)) return preferred;
    for (int k = firstNumber;; ++k) {
        std::string candidate = base + "-" + std::to_string(k);
        if (!taken(candidate)) return candidate;
    }
}

}  // namespace

void copyPath(PointEditing& e) {
    const SelectedItems selected = selectedItems(e.sprites, e.state);
    if (!selected.point) {
        e.message(kSelectPathMessage);
        return;
    }
    e.state.pathClipboard = *selected.path;
}

void copyPoint(PointEditing& e) {
    const SelectedItems selected = selectedItems(e.sprites, e.state);
    if (!selected.point) {
        e.message(kCopyPointSelectPathMessage);
        return;
    }
    e.state.pointClipboard = *selected.point;
}

void copySprite(PointEditing& e) {
    const SelectedItems selected = selectedItems(e.sprites, e.state);
    if (!selected.sprite) {
        e.message(kSelectSpriteFirstMessage);
        return;
    }
    e.state.spriteClipboard = *selected.sprite;
    // The refilled list has no selection: no sprite and no path stay current, and the outline
    // of the sprite goes with them.
    e.host.updateSpriteList(true);
    e.updateOutlines();
}

void cutPath(PointEditing& e) {
    const SelectedItems selected = selectedItems(e.sprites, e.state);
    if (!selected.sprite) {
        e.message(kSelectPathMessage);
        return;
    }
    if (selected.sprite->paths.count() == 1) {
        e.message(kCutOnlyPathMessage);
        return;
    }
    if (!selected.point) {
        e.message(kSelectPathMessage);
        return;
    }
    e.state.pathClipboard = *selected.path;
    removePath(e);
}

void cutPoint(PointEditing& e) {
    const SelectedItems selected = selectedItems(e.sprites, e.state);
    if (!selected.point) {
        e.message(kSelectPathMessage);
        return;
    }
    e.state.pointClipboard = *selected.point;
    removePoint(e);
}

void cutSprite(PointEditing& e) {
    if (e.sprites.count() == 1) {
        e.message(kCutOnlySpriteMessage);
        return;
    }
    const SelectedItems selected = selectedItems(e.sprites, e.state);
    if (!selected.sprite) {
        e.message(kSelectSpriteFirstMessage);
        return;
    }
    e.state.spriteClipboard = *selected.sprite;
    endDrag(e.state);
    e.sprites.remove(e.state.currentSprite);

    // The canvas is built anew from the document on the next tick of the mode.
    e.requestFullRedraw();
    e.scene.aPoint.unloadFrom(1);
    e.scene.aLine.unloadFrom(1);
    e.scene.aLabel.unloadFrom(1);
    // The marker would otherwise stay around a point that is gone.
    e.scene.pointSelector.setVisible(false);

    e.state.currentSprite = 0;
    e.host.updateSpriteList(true);
    e.updateOutlines();
}

void pastePath(PointEditing& e) {
    EditingState& s = e.state;
    if (s.pathClipboard.name.empty()) {
        e.message(kPastePathEmptyMessage);
        return;
    }
    if (!selectedItems(e.sprites, s).sprite) {
        e.message(kPastePathSelectSpriteMessage);
        return;
    }
    PathRecord pasted = s.pathClipboard;
    // A paste that would carry a point out of the coordinate range changes nothing.
    const Offset offset = offsetToMouse(s, pasted);
    if (!shiftPath(pasted, offset.dx, offset.dy)) return;

    const bool replaceFirst =
        selectedItems(e.sprites, s).sprite->paths.count() == 1 && e.askYesNo(kReplaceFirstPathQuestion);
    // Looked up again: the question ran an event loop of its own.
    SpriteRecord* sprite = selectedItems(e.sprites, s).sprite;
    if (!sprite) return;

    const int place = replaceFirst ? 1 : sprite->paths.count() + 1;
    pasted.name = freeName(pasted.name, pasted.name, place, [&](const std::string& name) {
        for (int k = 1; k <= sprite->paths.count(); ++k)
            if (k != place && sprite->paths.at(k).name == name) return true;
        return false;
    });
    if (replaceFirst) {
        // A text sprite keeps its style on its new first point.
        const std::string style = editor::textStyleOf(*sprite);
        sprite->paths.at(1) = std::move(pasted);
        editor::keepTextStyleOnFirstPoint(*sprite, style, nullptr);
    } else {
        sprite->paths.create();
        sprite->paths.append(std::move(pasted));
    }
    e.plotPoints({.updateObjects = true});
    e.updateOutlines();
}

void pastePoint(PointEditing& e) {
    EditingState& s = e.state;
    const SelectedItems selected = selectedItems(e.sprites, s);
    if (!selected.point) {
        e.message(kPastePointSelectPathMessage);
        return;
    }
    if (!s.pointClipboard) return;
    PointRecord& pasted = selected.path->points.append(*s.pointClipboard);
    pasted.x = s.mouseX;
    pasted.y = s.mouseY;
    s.keepSelectionOnce = true;
    redrawAfterInsertion(e);
}

void pasteSprite(PointEditing& e) {
    EditingState& s = e.state;
    if (s.spriteClipboard.name.empty()) {
        e.message(kPasteSpriteEmptyMessage);
        return;
    }
    SpriteRecord pasted = s.spriteClipboard;
    const Offset offset = offsetToMouse(s, pasted);
    for (PathRecord& path : pasted.paths)
        if (!shiftPath(path, offset.dx, offset.dy)) return;

    const int number = e.sprites.count() + 1;
    pasted.name = freeName(pasted.name + "-" + std::to_string(number), pasted.name, number + 1,
                           [&](const std::string& name) {
                               for (const SpriteRecord& other : e.sprites)
                                   if (other.name == name) return true;
                               return false;
                           });
    e.sprites.create();
    e.sprites.append(std::move(pasted));
    // The refilled list shows the new name and has no selection.
    e.host.updateSpriteList(true);
    e.plotPoints({.updateObjects = true});
    e.updateOutlines();
}

}  // namespace editing
