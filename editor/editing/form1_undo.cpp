// The editor window's Undo.

#include "editor/shell/form1.h"

#include "editor/editing/undo_command.h"

namespace editor {

void Form1::undoThing_Click() { editing::undoThing(pointEditing); }

}  // namespace editor
