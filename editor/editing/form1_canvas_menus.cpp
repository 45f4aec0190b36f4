// The editor window's two canvas pop-up menus and the hidden Edit menu's Undo: every item with
// its caption, in menu order, and the one place where each item's command is connected.
//
// The item that holds a submenu ("Show Image Outline") has no command of its own.

#include "editor/shell/form1.h"

#include "editor/editing/canvas_mouse.h"
#include "editor/forms/vb_errors.h"

#include <string>

namespace editor {

namespace {

using Handler = void (Form1::*)();

// An item of a canvas menu; its command runs under "Form1.<name>_Click" in reports, and a
// failure in it ends the command alone, not the mouse handler that opened the menu.
forms::MenuItem item(Form1* form, const char* name, const char* caption, Handler handler) {
    forms::MenuItem i;
    i.name = name;
    i.caption = caption;
    if (handler) {
        i.command = [form, handler, where = std::string("Form1.") + name + "_Click"] {
            forms::guardEvent(where.c_str(), [form, handler] { (form->*handler)(); });
        };
    }
    return i;
}

}  // namespace

void Form1::placeCanvasMenus() {
    // The key hints after the blanks are text only; the keys work through the key table.
    defaultOptions.name = "defaultOptions";
    defaultOptions.items = {
        item(this, "createPoint", "Point Here                           P", &Form1::createPoint_Click),
        item(this, "pastePoint_Default", "Paste Point Here         Ctrl+V", &Form1::pastePoint_Default_Click),
        item(this, "pastePath_Default", "Paste Path Here        Shift+V", &Form1::pastePath_Default_Click),
        item(this, "pasteSprite", "Paste Sprite Here         Alt+V", &Form1::pasteSprite_Click),
        item(this, "showpaths_2", "Show Paths", &Form1::showpaths_2_Click),
        item(this, "hidepaths_2", "Hide Paths", &Form1::hidepaths_2_Click),
        item(this, "showText", "Show Text", &Form1::showText_Click),
        item(this, "hGuideline", "Horizontal Guideline    Ctrl+G", &Form1::hGuideline_click),
        item(this, "vGuideline", "Vertical Guideline       Shift+G", &Form1::vGuideline_Click),
    };

    forms::MenuItem outline = item(this, "sio", "Show Image Outline", nullptr);
    outline.items = {
        item(this, "sio_Current", "For the current point", &Form1::sio_Current_Click),
        item(this, "sio_first", "For the first point", &Form1::sio_first_Click),
        item(this, "sio_None", "Not at all.", &Form1::sio_None_Click),
    };
    forms::MenuItem removePath = item(this, "removePath", "Remove Path", &Form1::removePath_Click);
    removePath.visible = false;  // never shown; Cut Path reaches the command
    pointOptions.name = "pointOptions";
    pointOptions.items = {
        item(this, "pointEffects", "Effects", &Form1::pointEffects_Click),
        item(this, "removePoint", "Remove                            Del", &Form1::removePoint_Click),
        item(this, "cutpoint", "Cut Point                     Ctrl+X", &Form1::cutpoint_Click),
        item(this, "copyPoint", "Copy Point                  Ctrl+C", &Form1::copyPoint_Click),
        item(this, "cutPath", "Cut Path                    Shift+X", &Form1::cutPath_Click),
        item(this, "copyPath", "Copy Path                 Shift+C", &Form1::copyPath_Click),
        item(this, "cutSprite", "Cut Sprite                     Alt+X", &Form1::cutSprite_Click),
        item(this, "copySprite", "Copy Sprite                  Alt+C", &Form1::copySprite_Click),
        item(this, "InsertPointAfter", "Insert Point After", &Form1::InsertPointAfter_Click),
        item(this, "InsertPointBefore", "Insert Point Before", &Form1::InsertPointBefore_Click),
        item(this, "showpaths", "Show Paths", &Form1::showPaths_Click),
        item(this, "hidepaths", "Hide Paths", &Form1::hidePaths_Click),
        outline,
        item(this, "selectSound", "Select Sound", &Form1::selectSound_Click),
        removePath,
    };
    syncCanvasMenus();

    // Undo, in the hidden Edit menu: its shortcut Ctrl+Z works anywhere in the window (a text
    // box keeps Ctrl+Z for its own text).
    addAction(undoItem);
    undoItem->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(undoItem, &QAction::triggered, this,
            [this] { forms::guardEvent("Form1.undoThing_Click", [this] { undoThing_Click(); }); });
}

void Form1::syncCanvasMenus() {
    const editing::CanvasMenuState& state = pointEditing.menus;
    defaultOptions.item("pastePoint_Default")->enabled = state.pastePointEnabled;
    defaultOptions.item("pastePath_Default")->enabled = state.pastePathEnabled;
    forms::MenuItem* text = defaultOptions.item("showText");
    text->visible = state.showTextShown;
    text->checked = pointEditing.view.showText;
    const canvas::OutlineChoice outline = pointEditing.view.outline;
    pointOptions.item("sio_Current")->checked = outline == canvas::OutlineChoice::CurrentPoint;
    pointOptions.item("sio_first")->checked = outline == canvas::OutlineChoice::FirstPoint;
    pointOptions.item("sio_None")->checked = outline == canvas::OutlineChoice::None;
}

void Form1::popupCanvasMenu(editing::CanvasMenu menu) {
    syncCanvasMenus();
    forms::popupMenu(*services.popups, this,
                     menu == editing::CanvasMenu::PointOptions ? pointOptions : defaultOptions);
    syncCanvasMenus();
}

}  // namespace editor
