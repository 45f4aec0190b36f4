/*
 * Sets up the one Qt application the editor tests share, plus scripted answers for the dialogs and
 * players the editor asks for. qtApp builds a single QApplication on its first call. Before that
 * it picks the offscreen platform unless the environment names one, and gives the process a
 * private runtime folder, which atexit or endTestProcess removes. ScriptedServices points its
 * FormServices slots at itself, so each call records what was asked and takes the next queued
 * answer, or cancel, No or empty text when none is queued. EditorSession calls qtApp before
 * building the frame.
 */
#include "qt_test_support.h"

#include "support/sanitizers.h"

#include <chrono>

#include <QFileInfo>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace editor_test {

namespace {

// Qt wants a runtime folder; without XDG_RUNTIME_DIR it would leave one in the temporary folder
// for good. The test program gets one of its own, removed when it ends.
std::filesystem::path& privateRuntimeFolder() {
    // A function-local static, so the path exists whenever the exit handler runs. It stays empty
    // until usePrivateRuntimeFolder succeeds, and empty means there is nothing to remove.
    static std::filesystem::path folder;
    return folder;
}

void removePrivateRuntimeFolder() {
    // Errors are dropped: this runs at exit or just before _Exit, where nothing could report them.
    // A second call finds nothing left to remove.
    std::error_code ignored;
    if (!privateRuntimeFolder().empty()) std::filesystem::remove_all(privateRuntimeFolder(), ignored);
}

void usePrivateRuntimeFolder() {
    // A runtime folder the environment already names is used as it is; nothing is created, and
    // nothing is removed later.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "brel-qt-runtime-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX inside the buffer, so the pattern must be writable. On
    // failure the variable stays unset and no removal is registered.
    if (!mkdtemp(pattern.data())) return;
    privateRuntimeFolder() = pattern;
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(pattern));
    std::atexit(removePrivateRuntimeFolder);
}

}  // namespace

void endTestProcess(int status) {
    // std::_Exit skips atexit handlers, so the folder must be removed here first.
    removePrivateRuntimeFolder();
    std::_Exit(status);
}

QApplication& qtApp() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        usePrivateRuntimeFolder();
        forms::selectMediaBackend();  // as the program does
        forms::setMediaModuleFolder(BREL_PROGRAM_DIR);
        // QApplication keeps using argc and argv for its whole life, so both live in static
        // storage rather than on the lambda's stack.
        static int argc = 1;
        static char name[] = "editor_test";
        static char* argv[] = {name, nullptr};
        // Never deleted. The application lives until the process ends, and later calls return the
        // same object.
        return new QApplication(argc, argv);
    }();
    return *app;
}

ScriptedServices::ScriptedServices() {
    // Each interface this object implements is pointed at itself, so one object both answers and
    // records what an editor session asks.
    services.messages = this;
    services.files = this;
    services.colors = this;
    services.fonts = this;
    services.input = this;
    services.shell = this;
    services.questions = this;
    services.popups = this;
    services.media = this;
}

FakeMediaPreview::FakeMediaPreview(std::vector<FakeMediaPreview*>& registry) : registry_(registry) {
    registry_.push_back(this);
}

FakeMediaPreview::~FakeMediaPreview() { std::erase(registry_, this); }

void FakeMediaPreview::play(const QString& path) {
    // A new play while one runs ends the old one first, so its onFinished fires before the new
    // path is recorded.
    if (playing) finish();
    played.push_back(path);
    playing = true;
    // Without sound output the playback ends at once: onFinished runs first, then onFailed, the
    // same order fail uses.
    if (soundOutput) return;
    finish();
    if (onFailed) onFailed(failureWithoutSoundOutput(path));
}

void FakeMediaPreview::stop() {
    ++stops;
    finish();
}

void FakeMediaPreview::finish() {
    // This guard keeps onFinished to one call per playback, whatever mix of stop, fail and finish
    // a test uses.
    if (!playing) return;
    playing = false;
    if (onFinished) onFinished();
}

void FakeMediaPreview::fail() {
    if (!playing) return;
    finish();
    if (onFailed) onFailed(cannotPlay(played.back()));
}

std::unique_ptr<forms::MediaPreview> ScriptedServices::create() {
    // Each player adds itself to players and erases itself when destroyed, so the list holds only
    // live players.
    return std::make_unique<FakeMediaPreview>(players);
}

void ScriptedServices::answerFile(const std::filesystem::path& file) {
    fileAnswers.push_back(forms::FileChoice{QString::fromStdString(file.string()),
                                            QString::fromStdString(file.filename().string())});
}

void ScriptedServices::answerCancel() { fileAnswers.push_back(std::nullopt); }

void ScriptedServices::show(QWidget*, const QString& text) {
    messages.push_back(text);
    // whileBoxOpen runs after the text is recorded, so whatever it does can already see the
    // message.
    if (whileBoxOpen) whileBoxOpen();
}

bool ScriptedServices::askYesNo(QWidget*, const QString& text) {
    questions.push_back(text);
    if (whileBoxOpen) whileBoxOpen();
    if (yesNoAnswers.empty()) return false;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

std::optional<forms::FileChoice> ScriptedServices::open(QWidget*, const QString& filter, const QString& fileName) {
    fileAsks.push_back({false, filter, fileName});
    // An empty queue answers as a cancel, and so does a queued nullopt.
    if (fileAnswers.empty()) return std::nullopt;
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<forms::FileChoice> ScriptedServices::save(QWidget*, const QString& filter, const QString& fileName) {
    fileAsks.push_back({true, filter, fileName});
    if (fileAnswers.empty()) return std::nullopt;
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

namespace {

// The next queued answer; cancel when none is left.
template <class T>
std::optional<T> nextAnswer(std::deque<std::optional<T>>& answers) {
    std::optional<T> answer;
    if (!answers.empty()) {
        // swap moves the front answer out before pop_front destroys what is left in the queue
        // slot.
        answer.swap(answers.front());
        answers.pop_front();
    }
    return answer;
}

}  // namespace

std::optional<long> ScriptedServices::choose(QWidget*, long color) {
    colorPresets.push_back(color);
    return nextAnswer(colorAnswers);
}

std::optional<forms::FontChoice> ScriptedServices::choose(QWidget*, const forms::FontChoice& initial) {
    fontPresets.push_back(initial);
    return nextAnswer(fontAnswers);
}

QString ScriptedServices::ask(QWidget*, const QString& prompt, const QString& title, const QString& defaultText) {
    inputAsks.push_back({prompt, title, defaultText});
    if (inputAnswers.empty()) return {};
    QString answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

std::string ScriptedServices::popup(QWidget*, const forms::PopupMenu& menu) {
    popups.push_back(menu);
    if (whileBoxOpen) whileBoxOpen();
    if (popupChoices.empty()) return {};
    std::string choice = popupChoices.front();
    popupChoices.pop_front();
    return choice;
}

bool ScriptedServices::open(const QString& fileOrAddress, const QString& workingFolder) {
    opened.emplace_back(fileOrAddress, workingFolder);
    return desktopOpens;
}

EditorSession::EditorSession(const std::function<void(const std::filesystem::path&)>& prepareFolder,
                             forms::MediaPreviews* media) {
    qtApp();
    // A given media service replaces the fake players; every other dialog is still answered by
    // answers.
    if (media) answers.services.media = media;
    // Runs before MainFrm exists, so the frame sees the prepared folder from its first read.
    if (prepareFolder) prepareFolder(folder.path());
    frame = std::make_unique<editor::MainFrm>(answers.services, folder.path());
    frame->endProgram = [this] { ++programEnds; };
    frame->showMaximized();
    frame->MDIForm_Load();
    frame->openEditorWindow();
}

EditorSession::~EditorSession() {
    // The frame goes first, so windows its teardown queued for deferred deletion are released by
    // flushDeletes.
    frame.reset();
    flushDeletes();
}

std::filesystem::path EditorSession::script(const std::string& name, const std::string& bytes) const {
    writeBytes(folder / name, bytes);
    return folder / name;
}

void flushDeletes() {
    // Deferred deletions are delivered first, then any events those deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

std::vector<std::string> listItems(const forms::ListBox* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->listCount(); ++i) out.push_back(list->list(i).toStdString());
    return out;
}

int waitLimit(int quietMilliseconds) {
    return static_cast<int>(testing_support::generous(std::chrono::milliseconds(quietMilliseconds)).count());
}

bool tickUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + testing_support::generous(std::chrono::seconds(5));
    // Each pass processes events for at most 5 ms, then checks the condition again; the last call
    // reports the state when time runs out.
    while (!condition() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

}  // namespace editor_test
