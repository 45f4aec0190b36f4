/*
 * Pops the newest snapshot, ends any drag over the old points, moves the snapshot's sprites in and
 * leaves the redraw to the next tick.
 */
#include "editor/editing/undo_command.h"

#include <utility>

namespace editing {

void undoThing(PointEditing& e) {
    std::optional<editor::UndoSnapshot> snapshot = e.undoStack.undo();
    if (!snapshot) {
        e.message(kNothingToUndoMessage);
        return;
    }
    endDrag(e.state);
    e.sprites = std::move(snapshot->sprites);
    e.requestFullRedraw();
    e.host.updateSpriteList(true);
}

}  // namespace editing
