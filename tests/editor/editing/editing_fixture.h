#pragma once
// The canvas commands without a window: a host that answers boxes and menus as a script says
// and records what it was asked, and a session in the point-editing mode that the tests drive
// as a user would, through the calls the editor window makes.

#include "canvas_fixture.h"

#include "editor/editing/point_editing.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace editing_test {

class ScriptedHost : public editing::EditingHost {
public:
    // What a menu showed when it opened.
    struct MenuOpened {
        editing::CanvasMenu menu;
        editing::CanvasMenuState state;
        editing::ViewOptions view;
        canvas::Selection selection;
    };

    editing::PointEditing* e = nullptr;  // read when a menu opens
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;  // empty: No
    std::vector<MenuOpened> menus;
    // The command of the item chosen in the next menu; empty queue or empty function: dismissed.
    std::deque<std::function<void()>> menuChoices;
    int spriteListRefills = 0;
    bool timer = false;
    bool tabs = true;
    int width = 1024;  // the window's inner size
    int height = 768;

    void message(const std::string& text) override { messages.push_back(text); }
    bool askYesNo(const std::string& text) override;
    void popupMenu(editing::CanvasMenu menu) override;
    // As the window's sprite list: refilled, it has no selection.
    void updateSpriteList(bool updateList) override;
    void updatePathStuff(bool) override {}
    bool testFont(const std::string&) override { return true; }
    void showEscWarning() override {}
    void showCanvasLayout() override { tabs = false; }
    void showPropertiesLayout() override { tabs = true; }
    bool tabsVisible() const override { return tabs; }
    bool updateTimerEnabled() const override { return timer; }
    void setUpdateTimerEnabled(bool enabled) override { timer = enabled; }
    int scaleWidth() const override { return width; }
    int scaleHeight() const override { return height; }
};

// A document in the point-editing mode, its canvas drawn once.
struct Session {
    explicit Session(editor::SpriteList document = canvas_test::threeSprites());
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    canvas_test::FakeLabelMetrics metrics;
    editor::SpriteList sprites;
    editor::UndoStack undo;
    ScriptedHost host;
    editing::PointEditing e{sprites, undo, host, metrics};

    // The user's hand: moves, presses and releases at canvas pixels.
    void moveTo(float x, float y);
    void press(bool right = false);
    void release();
    // Move there, press the left button, release.
    void click(float x, float y);
    // Move there and press the right button; the menu runs `choice` (or is dismissed).
    void rightClick(float x, float y, std::function<void()> choice = {});
    // The timers' work between events: the deferred redraw and the selection marker.
    void tick();

    void select(int sprite, int path, int point);
    editor::PointRecord& point(int sprite, int path, int point);
    // Sprite, path and point of the selection.
    std::vector<int> selection() const;
};

}  // namespace editing_test
