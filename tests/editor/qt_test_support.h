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

// A player that plays nothing: it records what it was asked to play, and a test ends the
// playback with finish().
class FakeMediaPreview : public forms::MediaPreview {
public:
    explicit FakeMediaPreview(std::vector<FakeMediaPreview*>& registry);
    ~FakeMediaPreview() override;

    void play(const QString& path) override;
    void stop() override;
    bool isPlaying() const override { return playing; }
    // The file ended by itself.
    void finish();
    // The file could not be played: the playback ends and the failure is told, as the real
    // player tells it.
    void fail();

    std::vector<QString> played;
    int stops = 0;
    bool playing = false;
    // False: the machine has no sound output, and play() ends at once and says why, as the
    // real player does there.
    bool soundOutput = true;

private:
    std::vector<FakeMediaPreview*>& registry_;
};

// Answers in place of the person at the screen; records what was asked.
class ScriptedServices : public forms::MessageBoxes,
                         public forms::FileDialogs,
                         public forms::ColorDialogs,
                         public forms::FontDialogs,
                         public forms::InputBoxes,
                         public forms::ShellOpen,
                         public forms::Questions,
                         public forms::PopupMenus,
                         public forms::MediaPreviews {
public:
    struct FileAsk {
        bool save = false;
        QString filter;
        QString fileName;
    };
    struct InputAsk {
        QString prompt;
        QString title;
        QString defaultText;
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
    std::vector<InputAsk> inputAsks;
    // Colour and font dialogs: what each was preset with, and the answers (empty queue: cancel).
    std::vector<long> colorPresets;
    std::deque<std::optional<long>> colorAnswers;
    std::vector<forms::FontChoice> fontPresets;
    std::deque<std::optional<forms::FontChoice>> fontAnswers;
    // The preview players that exist now, in the order they were made.
    std::vector<FakeMediaPreview*> players;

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
    std::unique_ptr<forms::MediaPreview> create() override;
};

// The editor as the program starts it: frame window, welcome window, empty editor window, in a
// scratch program folder holding the shipped files; dialogs answered by `answers`.
struct EditorSession {
    // prepareFolder runs on the scratch program folder before the editor starts; media, when
    // given, plays the previews in place of the recording players.
    explicit EditorSession(const std::function<void(const std::filesystem::path&)>& prepareFolder = {},
                           forms::MediaPreviews* media = nullptr);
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

// The rows of a list box, top to bottom.
std::vector<std::string> listItems(const forms::ListBox* list);

// Lets the windows' events and timers run until the condition holds (at most a few seconds on
// a busy machine); whether it holds.
bool tickUntil(const std::function<bool()>& condition);

// The limit of a Qt wait (milliseconds) for something that must come about: what a quiet
// machine needs, made generous for a loaded one.
int waitLimit(int quietMilliseconds);

}  // namespace editor_test
