// The editor window's canvas view options: Hide and Show Paths, Show Text, the image outline.

#include "editor/shell/form1.h"

#include "editor/editing/view_options.h"

namespace editor {

void Form1::hidePaths_Click() { editing::hidePaths(pointEditing); }
void Form1::hidepaths_2_Click() { hidePaths_Click(); }
void Form1::showPaths_Click() { editing::showPaths(pointEditing); }
void Form1::showpaths_2_Click() { showPaths_Click(); }
void Form1::showText_Click() { editing::toggleShowText(pointEditing); }
void Form1::sio_Current_Click() { editing::chooseOutline(pointEditing, canvas::OutlineChoice::CurrentPoint); }
void Form1::sio_first_Click() { editing::chooseOutline(pointEditing, canvas::OutlineChoice::FirstPoint); }
void Form1::sio_None_Click() { editing::chooseOutline(pointEditing, canvas::OutlineChoice::None); }

}  // namespace editor
