/*
 * Shows a tutorial page from disk, with the page's own folder as the search path so that relative
 * links resolve.
 */
#include "editor/shell/help_window.h"

#include <QUrl>

namespace editor {

HelpWindow::HelpWindow(const std::filesystem::path& page, QWidget* parent) : QTextBrowser(parent) {
    const QString file = QString::fromStdString(page.string());
    setSearchPaths({QString::fromStdString(page.parent_path().string())});
    setSource(QUrl::fromLocalFile(file));
}

}  // namespace editor
