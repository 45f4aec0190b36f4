// The editor window's commands that put points and paths in and take them away.

#include "editor/shell/form1.h"

#include "editor/editing/insert_remove.h"

namespace editor {

void Form1::createPoint_Click() { editing::createPoint(pointEditing); }
void Form1::InsertPointAfter_Click() { editing::insertPointAfter(pointEditing); }
void Form1::InsertPointBefore_Click() { editing::insertPointBefore(pointEditing); }
void Form1::removePoint_Click() { editing::removePoint(pointEditing); }
void Form1::removePath_Click() { editing::removePath(pointEditing); }

}  // namespace editor
