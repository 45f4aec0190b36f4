/*
 * Fills a set of five recent-file menu items from a list's entries, hiding the items that have no
 * entry.
 */
#include "editor/shell/recent_menu.h"

#include "editor/forms/byte_text.h"

namespace editor {

QString menuCaption(const QString& text) {
    QString caption = text;
    // A single "&" would mark a shortcut letter; doubled, it shows as itself, so "A&B" becomes
    // "A&&B".
    return caption.replace("&", "&&");
}

void showRecentItems(const std::array<QAction*, RecentFilesList::kMaxEntries>& items,
                     const std::vector<RecentEntry>& entries) {
    for (QAction* item : items) {
        item->setVisible(false);
        item->setEnabled(false);
    }
    // This is set on every call; when an entry exists, the loop overwrites item 0's text and
    // enables it.
    items[0]->setText("No Recent Files");
    items[0]->setVisible(true);
    for (std::size_t k = 0; k < entries.size() && k < items.size(); ++k) {
        items[k]->setText(menuCaption(forms::textFromBytes(entries[k].title)));
        items[k]->setEnabled(true);
        items[k]->setVisible(true);
    }
}

}  // namespace editor
