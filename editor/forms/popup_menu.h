#pragma once
// Pop-up menus of a window: items with a name, a caption, visibility, enabled state, check mark
// and a command, possibly a submenu. A menu is shown through the PopupMenus service, which
// waits for the choice; popupMenu runs the chosen item's command before it returns, so the
// code that opened the menu goes on after the command has done its work.

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace forms {

struct MenuItem {
    std::string name;  // how the window and its tests name the item ("createPoint")
    QString caption;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    std::vector<MenuItem> items;  // a submenu when not empty
    std::function<void()> command;
};

struct PopupMenu {
    std::string name;
    std::vector<MenuItem> items;

    // The item of that name, in the menu or one of its submenus; nullptr when there is none.
    MenuItem* item(const std::string& itemName);
    const MenuItem* item(const std::string& itemName) const;
};

class PopupMenus {
public:
    virtual ~PopupMenus() = default;
    // Shows the menu at the mouse and waits; the name of the chosen item, or "" when the menu
    // was closed without a choice. Hidden and disabled items cannot be chosen.
    virtual std::string popup(QWidget* owner, const PopupMenu& menu) = 0;
};

// Shows the menu and runs the chosen item's command; the name of the chosen item or "".
std::string popupMenu(PopupMenus& menus, QWidget* owner, const PopupMenu& menu);

}  // namespace forms
