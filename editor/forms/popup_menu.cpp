/*
 * Finds menu items by name through all submenu levels and runs only the command of an item the
 * person could really choose.
 */
#include "editor/forms/popup_menu.h"

namespace forms {

namespace {

// Depth first: an item is checked before its submenu, and the first match in that order is
// returned, so a later item of the same name is never reached.
template <class Item>
Item* findIn(std::vector<Item>& items, const std::string& name) {
    for (Item& item : items) {
        if (item.name == name) return &item;
        if (Item* inner = findIn(item.items, name)) return inner;
    }
    return nullptr;
}

template <class Item>
const Item* findIn(const std::vector<Item>& items, const std::string& name) {
    return findIn(const_cast<std::vector<Item>&>(items), name);
}

}  // namespace

MenuItem* PopupMenu::item(const std::string& itemName) { return findIn(items, itemName); }

const MenuItem* PopupMenu::item(const std::string& itemName) const { return findIn(items, itemName); }

std::string popupMenu(PopupMenus& menus, QWidget* owner, const PopupMenu& menu) {
    const std::string chosen = menus.popup(owner, menu);
    if (chosen.empty()) return chosen;
    const MenuItem* item = menu.item(chosen);
    // Only what the person could have chosen runs.
    if (!item || !item->visible || !item->enabled || !item->items.empty()) return {};
    if (item->command) item->command();
    return chosen;
}

}  // namespace forms
