#pragma once
// What the canvas commands ask of the editor window: message boxes and questions, the views of
// the properties tabs, and the window's two layouts. The editor window answers through the
// forms layer; tests answer with their own host.

#include "editor/editing/editing_state.h"

#include <string>

namespace editing {

class EditingHost {
public:
    virtual ~EditingHost() = default;

    // A modal message box with the text and an OK button.
    virtual void message(const std::string& text) = 0;
    // A modal message box with the buttons Yes and No; true for Yes.
    virtual bool askYesNo(const std::string& text) = 0;

    // Opens the canvas pop-up menu at the mouse, showing the view options' check marks and the
    // menu state of the PointEditing. Modal: the chosen item's command has run when it returns.
    virtual void popupMenu(CanvasMenu menu) = 0;

    // The document views of the properties tabs (sprite list, path list and point list).
    virtual void updateSpriteList(bool updateList) = 0;
    virtual void updatePathStuff(bool updateList) = 0;

    // Gives the hidden font tester this font name; false when the platform refuses it.
    virtual bool testFont(const std::string& fontName) = 0;

    // The hint "Press the escape (ESC) key to return ..." shown.
    virtual void showEscWarning() = 0;
    // Tabs and tutorial link hidden, the client area the 1024 x 768 canvas.
    virtual void showCanvasLayout() = 0;
    // Tabs and tutorial link shown, the window at its small size.
    virtual void showPropertiesLayout() = 0;
    // Whether the tabs show (the selection marker stays put while they do).
    virtual bool tabsVisible() const = 0;

    // The point-editing mode is on exactly while the window's updateTimer is enabled.
    virtual bool updateTimerEnabled() const = 0;
    virtual void setUpdateTimerEnabled(bool enabled) = 0;

    // The window's inner width and height in pixels (across which guidelines are drawn): the
    // canvas while the point-editing mode shows it.
    virtual int scaleWidth() const { return 1024; }
    virtual int scaleHeight() const { return 768; }
};

}  // namespace editing
