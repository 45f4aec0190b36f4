#pragma once
// Helpers of the editor tests: a Qt application on the offscreen platform, services that
// answer dialogs instead of a person, and a scratch program folder.

#include "editor/forms/form_services.h"
#include "test_files.h"
#include "editor/shell/form1.h"
#include "editor/shell/mainfrm.h"

#include <memory>

#include <QApplication>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Test failures print Qt texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace editor_test {

// The one application object of a test program (offscreen unless the environment says else).
QApplication& qtApp();

// Ends a test process at once (a death test's child), removing what qtApp made for it.
[[noreturn]] void endTestProcess(int status);

// Answers in place of the person at the screen; records what was asked.
class ScriptedServices : public forms::MessageBoxes,
                         public forms::FileDialogs,
                         public forms::ColorDialogs,
                         public forms::FontDialogs,
                         public forms::InputBoxes,
                         public forms::ShellOpen,
                         public forms::Questions,
                         public forms::PopupMenus {
public:
    struct FileAsk {
        bool save = false;
        QString filter;
        QString fileName;
    };

    ScriptedServices();

    forms::FormServices services;

    std::vector<QString> messages;
    std::vector<FileAsk> fileAsks;
    std::deque<std::optional<forms::FileChoice>> fileAnswers;  // empty queue: cancel
    std::vector<std::pair<QString, QString>> opened;           // (file or address, working folder)
    bool desktopOpens = true;                                  // the desktop has a program for it
    std::deque<QString> inputAnswers;
    std::vector<QString> questions;  // Yes/No questions asked
    std::deque<bool> yesNoAnswers;   // empty queue: No
    // Each menu as it was shown (items, visibility, enabled state, check marks); the names of
    // the items to choose, one per menu ("" or an empty queue: closed without a choice).
    std::vector<forms::PopupMenu> popups;
    std::deque<std::string> popupChoices;
    // Runs inside every message box and question, as a modal box's own event loop would.
    std::function<void()> whileBoxOpen;

    // Queues a file choice of this full path (the title is its file name).
    void answerFile(const std::filesystem::path& file);
    void answerCancel();

    void show(QWidget* owner, const QString& text) override;
    std::optional<forms::FileChoice> open(QWidget* owner, const QString& filter, const QString& fileName) override;
    std::optional<forms::FileChoice> save(QWidget* owner, const QString& filter, const QString& fileName) override;
    std::optional<long> choose(QWidget* owner, long color) override;
    std::optional<forms::FontChoice> choose(QWidget* owner, const forms::FontChoice& initial) override;
    QString ask(QWidget* owner, const QString& prompt, const QString& title, const QString& defaultText) override;
    bool open(const QString& fileOrAddress, const QString& workingFolder) override;
    bool askYesNo(QWidget* owner, const QString& text) override;
    std::string popup(QWidget* owner, const forms::PopupMenu& menu) override;
};

// The editor as the program starts it: frame window, welcome window, empty editor window, in a
// scratch program folder holding the shipped files; dialogs answered by `answers`.
struct EditorSession {
    // prepareFolder runs on the scratch program folder before the editor starts.
    explicit EditorSession(const std::function<void(const std::filesystem::path&)>& prepareFolder = {});
    ~EditorSession();

    editor::Form1* editor() const { return frame->editorWindow(); }
    // Writes a script into the program folder and returns its path.
    std::filesystem::path script(const std::string& name, const std::string& bytes) const;

    ProgramFolder folder;
    ScriptedServices answers;
    std::unique_ptr<editor::MainFrm> frame;
    int programEnds = 0;
};

// Lets deleted windows go.
void flushDeletes();

}  // namespace editor_test
