#pragma once
// The tutorial shown by the editor itself, in a child window of the frame window, for a
// desktop that has no program for web pages.

#include <QTextBrowser>

#include <filesystem>

namespace editor {

class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    // Shows the page; links to the other pages of its folder open in the same window.
    explicit HelpWindow(const std::filesystem::path& page, QWidget* parent = nullptr);
};

}  // namespace editor
