// The editor window's Undo.

#include "editor/shell/form1.h"

#include "editor/editing/undo_command.h"

namespace editor {

void Form1::undoThing_Click() {
    // A point's editors hold the canvas (its keys, clicks and redraws wait) and work on the point
    // they opened on, which Undo could take away with the effect edits made there: Undo waits
    // too, until they close.
    if (pointEditorOpen()) return;
    editing::undoThing(pointEditing);
}

}  // namespace editor
