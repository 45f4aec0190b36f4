// The editor window's clipboard and guideline commands: the handlers of their menu items and
// keys only hand the window's editing core to the commands.

#include "editor/shell/form1.h"

#include "editor/editing/clipboards.h"
#include "editor/editing/guidelines.h"

namespace editor {

void Form1::copyPath_Click() { editing::copyPath(pointEditing); }

void Form1::copyPoint_Click() { editing::copyPoint(pointEditing); }

void Form1::copySprite_Click() { editing::copySprite(pointEditing); }

void Form1::cutPath_Click() { editing::cutPath(pointEditing); }

void Form1::cutpoint_Click() { editing::cutPoint(pointEditing); }

void Form1::cutSprite_Click() { editing::cutSprite(pointEditing); }

void Form1::pastePath_Default_Click() { editing::pastePath(pointEditing); }

void Form1::pastePoint_Default_Click() { editing::pastePoint(pointEditing); }

void Form1::pasteSprite_Click() { editing::pasteSprite(pointEditing); }

void Form1::hGuideline_click() { editing::addHorizontalGuideline(pointEditing); }

void Form1::vGuideline_Click() { editing::addVerticalGuideline(pointEditing); }

void Form1::snapToGuidelines() { editing::snapToGuidelines(pointEditing); }

void Form1::removeGuidelineAtMouse() { editing::removeGuidelineAtMouse(pointEditing); }

}  // namespace editor
