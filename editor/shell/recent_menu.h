#pragma once
// The five recent-file items at the end of a File menu; the frame window and the editor window
// each carry one set.

#include "editor/shell/recent_files_list.h"

#include <QAction>

#include <array>
#include <vector>

namespace editor {

// Item k shows entry k + 1's title, enabled; the items without an entry are hidden and
// disabled, except item 0, which shows the disabled "No Recent Files" when the list is empty.
void showRecentItems(const std::array<QAction*, RecentFilesList::kMaxEntries>& items,
                     const std::vector<RecentEntry>& entries);

// Menu captions show "&" as itself.
QString menuCaption(const QString& text);

}  // namespace editor
