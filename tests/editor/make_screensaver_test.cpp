// Make Screensaver, run as the user would: with stand-in compilers that fail, hang or finish
// slowly, and with the real compiler and player core, whose screensaver file is then played on
// an X server of the test's own.

#include "qt_test_support.h"

#include "editor/shell/screensaver_handover.h"
#include "platform/program_folder/build_hold.h"

#include "support/private_x_server.h"
#include "support/run_program.h"
#include "support/sanitizers.h"

#include <QImage>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using editor_test::EditorSession;
using editor_test::readBytes;
using editor_test::ScratchFolder;
using editor_test::writeBytes;

const std::string kCompiled = "Screensaver Compiled!";
const std::string kNotCompiled = "The screensaver could not be compiled.";
const std::string kCoreBytes = "core bytes\n";
const std::string kOldTarget = "the user's old screensaver";

// A small show in the editor's own form.
const char* kScript =
    "\r\n[scrScript]&Night&|1&10&60&20&1&"
    "<Sprite>&Star&No+Image&5&1&64&64&A+star&"
    "<Path>&2&0&Path+1&"
    "<Point>&(0,0)&0&0&False&100&100&&"
    "<Point>&&0&0&False&800&500&&\r\n";

void writeProgram(const fs::path& file, const std::string& text) {
    writeBytes(file, text);
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// Every file of the program folder that the build hands over, in any spelling.
std::vector<std::string> handOverFilesIn(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (editor::handover::isHandOverName(name) || name.starts_with("brelquarnscrtemp_") ||
            editor::handover::isUnfinishedOutputName(name))
            found.push_back(name);
    }
    return found;
}

class MakeScreensaver : public ::testing::Test {
protected:
    // Starts the editor on a program folder with the core "Vantel" and, unless `compiler` is
    // empty, a stand-in compiler running that shell text.
    void start(const std::string& compiler, bool executable = true) {
        session = std::make_unique<EditorSession>([&](const fs::path& folder) {
            writeProgram(folder / "Vantel", kCoreBytes);
            // A later descriptor of the same display name is never the one built with.
            writeProgram(folder / "Other", "another core\n");
            writeBytes(folder / "w.core", "[Screensaver Core]\nVantel Player\nOther\n");
            if (compiler.empty()) return;
            if (executable)
                writeProgram(folder / "Kelbrin", "#!/bin/sh\n" + compiler);
            else
                writeBytes(folder / "Kelbrin", "#!/bin/sh\n" + compiler);
        });
        form = session->editor();
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->coreList->textStd(), "Vantel Player");
    }

    // Loads the user's script, so that Save writes it without asking.
    void loadScript() {
        writeBytes(user / "stars.scc", kScript);
        session->answers.answerFile(user / "stars.scc");
        session->frame->LAS_Click();
        ASSERT_EQ(form->scrFullFilename, (user / "stars.scc").string());
    }

    fs::path program() const { return session->folder.path(); }
    const std::vector<QString>& messages() const { return session->answers.messages; }
    std::string lastMessage() const { return messages().empty() ? "" : messages().back().toStdString(); }

    // Nothing of the build is left in the program folder, the core has its own name and
    // bytes, and the command can run again.
    void expectCleanProgramFolder() {
        EXPECT_EQ(handOverFilesIn(program()), std::vector<std::string>{});
        EXPECT_EQ(readBytes(program() / "Vantel"), kCoreBytes);
        EXPECT_FALSE(form->isBuilding());
        EXPECT_TRUE(form->makeScreensaverItem->isEnabled());
    }

    ScratchFolder user;
    std::unique_ptr<EditorSession> session;
    editor::Form1* form = nullptr;
};

TEST_F(MakeScreensaver, WaitsForASlowCompilerThatGetsNoArgumentsAndTheStagedFiles) {
    // Slower than the one second the build once waited; it reports what it was given.
    ASSERT_NO_FATAL_FAILURE(start("sleep 1.5\n"
                                  "{ echo \"arguments=$#\"; echo \"folder=$(pwd)\";"
                                  "  [ -f Vantel ] && echo 'core kept';"
                                  "  cat Ostrel.scr defaultscript.scc; } > newScreensaver.scr\n"));
    ASSERT_NO_FATAL_FAILURE(loadScript());
    writeBytes(user / "stars.scr", kOldTarget);
    session->answers.answerFile(user / "stars.scr");

    // While the compiler runs the editor handles its events: a timer fires, the command is
    // refused a second time, and the hand-over files stand beside the core.
    struct Seen {
        bool ran = false;
        bool building = false;
        bool itemEnabled = true;
        std::size_t asksBefore = 0;
        std::size_t asksAfter = 0;
        bool staged = false;
        bool coreInPlace = false;
    } seen;
    QTimer::singleShot(400, form, [&] {
        seen.ran = true;
        seen.building = form->isBuilding();
        seen.itemEnabled = form->makeScreensaverItem->isEnabled();
        seen.asksBefore = session->answers.fileAsks.size();
        session->answers.answerFile(user / "second.scr");
        form->makeScreensaver_Click();
        form->makeScreensaverItem->trigger();
        seen.asksAfter = session->answers.fileAsks.size();
        seen.staged = fs::exists(program() / "Ostrel.scr") && fs::exists(program() / "defaultscript.scc");
        seen.coreInPlace = readBytes(program() / "Vantel") == kCoreBytes;
    });
    const auto began = std::chrono::steady_clock::now();
    form->makeScreensaver_Click();
    const auto took = std::chrono::steady_clock::now() - began;

    EXPECT_TRUE(seen.ran);
    EXPECT_TRUE(seen.building);
    EXPECT_FALSE(seen.itemEnabled);
    EXPECT_EQ(seen.asksAfter, seen.asksBefore) << "a second build asked for a file";
    EXPECT_TRUE(seen.staged);
    EXPECT_TRUE(seen.coreInPlace);
    EXPECT_GE(took, 1500ms);

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(lastMessage(), kCompiled);
    const std::string expected = "arguments=0\nfolder=" + program().string() + "\ncore kept\n" + kCoreBytes +
                                 readBytes(user / "stars.scc");
    EXPECT_EQ(readBytes(user / "stars.scr"), expected);
    EXPECT_FALSE(fs::exists(user / "second.scr"));
    ASSERT_EQ(session->answers.fileAsks.size(), 2u);  // the load and the target
    EXPECT_TRUE(session->answers.fileAsks[1].save);
    EXPECT_EQ(session->answers.fileAsks[1].filter, "Screensavers |*.scr|");
    EXPECT_EQ(form->dlg2.filter, "Screensaver Scripts |*.scc|");
    expectCleanProgramFolder();
}

struct HandOverMeanwhileCase {
    const char* name;
    const char* compiler;  // what the stand-in compiler does in the program folder
    bool scriptStays;      // the hand-over script found there afterwards is someone else's
    bool coreStays;
};

void PrintTo(const HandOverMeanwhileCase& c, std::ostream* out) { *out << c.name; }

class MakeScreensaverHandOver : public MakeScreensaver, public ::testing::WithParamInterface<HandOverMeanwhileCase> {};

// The build removes its own hand-over copies and the compiler's rewrite of the script, but a
// script or core that another user hands over meanwhile (renamed into place for a build started
// from the console, which waits for the folder) stays for that build.
TEST_P(MakeScreensaverHandOver, TheBuildRemovesOnlyItsOwnHandOverFiles) {
    const HandOverMeanwhileCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(std::string("cat Ostrel.scr defaultscript.scc > newScreensaver.scr\n") + c.compiler));
    ASSERT_NO_FATAL_FAILURE(loadScript());
    session->answers.answerFile(user / "stars.scr");
    form->makeScreensaver_Click();
    ASSERT_EQ(lastMessage(), kCompiled);
    EXPECT_EQ(readBytes(user / "stars.scr"), kCoreBytes + readBytes(user / "stars.scc"));
    std::vector<std::string> left;
    if (c.scriptStays) left.push_back("defaultscript.scc");
    if (c.coreStays) left.push_back("Ostrel.scr");
    std::sort(left.begin(), left.end());
    std::vector<std::string> found = handOverFilesIn(program());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, left);
    if (c.scriptStays) {
        EXPECT_EQ(readBytes(program() / "defaultscript.scc"), "another user's show");
    }
    if (c.coreStays) {
        EXPECT_EQ(readBytes(program() / "Ostrel.scr"), "another user's core");
    }
    EXPECT_EQ(readBytes(program() / "Vantel"), kCoreBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MakeScreensaverHandOver,
    ::testing::Values(
        HandOverMeanwhileCase{"LeftAsStaged", "", false, false},
        HandOverMeanwhileCase{"ScriptRewrittenByTheCompiler",
                              "printf '&S&\\\\brelquarnscrtemp_star.png&' > .rewrite && mv .rewrite defaultscript.scc\n",
                              false, false},
        HandOverMeanwhileCase{"AnotherUsersScriptAndCore",
                              "printf \"another user's show\" > .next && mv .next defaultscript.scc\n"
                              "printf \"another user's core\" > .core && mv .core Ostrel.scr\n",
                              true, true},
        HandOverMeanwhileCase{"AnotherUsersScriptWrittenInPlace",
                              "printf \"another user's show\" > defaultscript.scc\n", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The compiler writes an empty record for a media file it cannot read and says so: the build
// stands, and the user learns which files were missing.
TEST_F(MakeScreensaver, MissingMediaFilesAreNamedAfterTheBuild) {
    ASSERT_NO_FATAL_FAILURE(start(
        "echo 'Kelbrin: missing media file /gone/sun.png: No such file or directory' >&2\n"
        "echo 'Kelbrin: missing media file /gone/a: b.wav: Permission denied' >&2\n"
        "cat Ostrel.scr defaultscript.scc > newScreensaver.scr\n"));
    ASSERT_NO_FATAL_FAILURE(loadScript());
    session->answers.answerFile(user / "stars.scr");
    form->makeScreensaver_Click();
    ASSERT_EQ(messages().size(), 2u) << lastMessage();
    EXPECT_EQ(messages()[0].toStdString(), kCompiled);
    EXPECT_EQ(messages()[1].toStdString(),
              "These media files were missing; the screensaver shows or plays nothing in their place:\n"
              "/gone/sun.png\n/gone/a: b.wav");
    EXPECT_EQ(readBytes(user / "stars.scr"), kCoreBytes + readBytes(user / "stars.scc"));
    expectCleanProgramFolder();
}

// A picture the screensaver will not be able to read is named after the build with the
// missing ones, in the same message, as the player's loader tells it.
TEST_F(MakeScreensaver, PicturesThatCannotBeReadAsPicturesAreNamedAfterTheBuild) {
    ASSERT_NO_FATAL_FAILURE(start("echo 'Kelbrin: missing media file /gone/sun.png: No such file or directory' >&2\n"
                                  "cat Ostrel.scr defaultscript.scc > newScreensaver.scr\n"));
    struct Picture {
        const char* file;
        std::string bytes;
        bool named;
    };
    const std::string png = readBytes(fs::path(BREL_EDITOR_RESOURCES) / "defaultSprite.png");
    const Picture pictures[] = {
        {"good.png", png, false},
        {"cut.png", png.substr(0, png.size() / 2), true},  // its head whole, the rest gone
        {"text.png", "these are no picture's bytes", true},
        {"empty.jpg", "", true},
        {"animated.png", "GIF89a" + std::string(7, '\1'), true},  // no format the player reads
        {"sun.jpg", png, false},  // misnamed, but read by its bytes
        {"text.png", "", true},                                // used twice, named once
    };
    std::string script = "\r\n[scrScript]&Night&|1&10&60&20&" + std::to_string(std::size(pictures) + 2) + "&";
    int sprites = 0;
    auto sprite = [&](const std::string& image) {
        script += "<Sprite>&S" + std::to_string(++sprites) + "&" + image +
                  "&5&1&64&64&Arial&<Path>&1&0&Path+1&<Point>&(0,0)&0&0&False&100&100&&";
    };
    for (const Picture& p : pictures) {
        if (!p.bytes.empty() || !fs::exists(user / p.file)) writeBytes(user / p.file, p.bytes);
        sprite((user / p.file).string());
    }
    sprite("/gone/sun.png");
    sprite("Text");
    writeBytes(user / "stars.scc", script);
    session->answers.answerFile(user / "stars.scc");
    session->frame->LAS_Click();
    session->answers.answerFile(user / "stars.scr");
    form->makeScreensaver_Click();
    ASSERT_EQ(messages().size(), 2u) << lastMessage();
    EXPECT_EQ(messages()[0].toStdString(), kCompiled);
    std::string unreadable;
    for (const Picture& p : pictures)
        if (p.named && unreadable.find(p.file) == std::string::npos) unreadable += "\n" + (user / p.file).string();
    EXPECT_EQ(messages()[1].toStdString(),
              "These media files were missing; the screensaver shows or plays nothing in their place:\n"
              "/gone/sun.png\n\n"
              "These pictures cannot be read as pictures (damaged, or of another format); the screensaver cannot "
              "show them:" + unreadable);
    expectCleanProgramFolder();
}

struct FailureCase {
    const char* name;
    const char* compiler;  // shell text; empty: no compiler in the program folder
    bool executable;
    bool staleOutput;  // a newScreensaver.scr of an earlier run lies in the program folder
    int limitMs;
    const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class MakeScreensaverFails : public MakeScreensaver, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MakeScreensaverFails, ReportsTheFailureKeepsTheOldTargetAndTheCore) {
    const FailureCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(c.compiler, c.executable));
    ASSERT_NO_FATAL_FAILURE(loadScript());
    if (c.staleOutput) writeBytes(program() / "newScreensaver.scr", "an earlier run's screensaver");
    form->buildTimeLimit = std::chrono::milliseconds(c.limitMs);
    writeBytes(user / "stars.scr", kOldTarget);
    session->answers.answerFile(user / "stars.scr");

    // A compiler that hangs sleeps far longer than the build may take on a loaded machine.
    const auto began = std::chrono::steady_clock::now();
    form->makeScreensaver_Click();
    EXPECT_LT(std::chrono::steady_clock::now() - began, testing_support::generous(10s));

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(lastMessage().starts_with(kNotCompiled + "\n\n")) << lastMessage();
    EXPECT_NE(lastMessage().find(c.reason), std::string::npos) << lastMessage();
    EXPECT_EQ(readBytes(user / "stars.scr"), kOldTarget);
    EXPECT_EQ(readBytes(user / "stars.scc"), kScript) << "the script was saved as it was loaded";
    expectCleanProgramFolder();
    if (c.compiler[0] != '\0') {
        EXPECT_EQ(readBytes(program() / "Kelbrin"), std::string("#!/bin/sh\n") + c.compiler);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Compilers, MakeScreensaverFails,
    ::testing::Values(
        FailureCase{"ExitsWithAnError",
                    "echo media > brelquarnscrtemp_star.png\necho 'Kelbrin: broken on purpose' >&2\nexit 3\n", true,
                    false, 60000,
                    "The compiler reported an error (exit code 3).\nKelbrin: broken on purpose"},
        FailureCase{"LeavesNoOutput", "exit 0\n", true, true, 60000, "The compiler left no screensaver file."},
        FailureCase{"WritesOutputButFails", "echo partial > newScreensaver.scr\nexit 1\n", true, false, 60000,
                    "The compiler reported an error (exit code 1)."},
        FailureCase{"Crashes", "echo media > brelquarnscrtemp_star.png\nkill -SEGV $$\n", true, false, 60000,
                    "The compiler stopped unexpectedly."},
        FailureCase{"Hangs",
                    "echo media > brelquarnscrtemp_star.png\necho half > .newScreensaver.scr-Ab12Cd.part\n"
                    "echo 'still working' >&2\nexec sleep 290\n",
                    true,
                    false, 5000,
                    "The compiler did not finish within 5 seconds and was stopped.\nstill working"},
        FailureCase{"IsMissing", "", true, false, 60000,
                    "The compiler \"Kelbrin\" cannot be started from the program folder."},
        FailureCase{"IsNotAProgram", "exit 0\n", false, false, 60000,
                    "The compiler \"Kelbrin\" cannot be started from the program folder."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MakeScreensaver, AHangingCompilerIsStoppedAtTheTimeLimit) {
    ASSERT_NO_FATAL_FAILURE(start("echo $$ > \"" + (user / "pid").string() + "\"\nexec sleep 290\n"));
    ASSERT_NO_FATAL_FAILURE(loadScript());
    // Long enough for the compiler to start and leave its number on a loaded machine.
    form->buildTimeLimit = 5s;
    session->answers.answerFile(user / "stars.scr");
    form->makeScreensaver_Click();
    const pid_t pid = static_cast<pid_t>(std::stol(readBytes(user / "pid")));
    EXPECT_NE(::kill(pid, 0), 0) << "the compiler still runs";
    EXPECT_FALSE(fs::exists(user / "stars.scr"));
    expectCleanProgramFolder();
}

// Ways of closing the editor window while the compiler runs.
struct CloseCase {
    const char* name;
    std::function<void(editor::Form1*)> close;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class MakeScreensaverClosed : public MakeScreensaver, public ::testing::WithParamInterface<CloseCase> {};

// The window goes, but only after the compiler was stopped and the build cleaned up: nothing
// of the closed window is used afterwards.
TEST_P(MakeScreensaverClosed, StopsTheCompilerCleansUpAndThenCloses) {
    ASSERT_NO_FATAL_FAILURE(start("echo media > brelquarnscrtemp_star.png\necho half > .newScreensaver.scr-Ab12Cd.part\n"
                                  "echo $$ > \"" + (user / "pid").string() + "\"\nexec sleep 290\n"));
    ASSERT_NO_FATAL_FAILURE(loadScript());
    // Far beyond the close: a build that waited for the compiler or its time limit shows,
    // however busy the machine.
    form->buildTimeLimit = 280s;
    writeBytes(user / "stars.scr", kOldTarget);
    session->answers.answerFile(user / "stars.scr");

    QPointer<editor::Form1> window(form);
    bool stillOpenAfterClose = false;
    // Closed once the compiler runs (it has left its number, after its files), however long a
    // loaded machine takes to start it.
    QTimer compilerStarted;
    compilerStarted.setInterval(20);
    QObject::connect(&compilerStarted, &QTimer::timeout, form, [&] {
        if (!readBytes(user / "pid").ends_with('\n')) return;
        compilerStarted.stop();
        GetParam().close(form);
        stillOpenAfterClose = window && !window->isClosed();
    });
    compilerStarted.start();
    const auto began = std::chrono::steady_clock::now();
    form->makeScreensaver_Click();
    EXPECT_LT(std::chrono::steady_clock::now() - began, testing_support::generous(10s))
        << "the build waited for the compiler";
    editor_test::flushDeletes();

    EXPECT_TRUE(stillOpenAfterClose) << "the window went while the build still ran";
    EXPECT_TRUE(window.isNull()) << "the window stayed open";
    EXPECT_EQ(session->editor(), nullptr);
    EXPECT_TRUE(messages().empty()) << lastMessage();
    EXPECT_EQ(readBytes(user / "stars.scr"), kOldTarget);
    EXPECT_EQ(handOverFilesIn(program()), std::vector<std::string>{});
    EXPECT_EQ(readBytes(program() / "Vantel"), kCoreBytes);
    const std::string pid = readBytes(user / "pid");
    ASSERT_FALSE(pid.empty());
    EXPECT_NE(::kill(static_cast<pid_t>(std::stol(pid)), 0), 0) << "the compiler still runs";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MakeScreensaverClosed,
    ::testing::Values(CloseCase{"CloseWindowCommand", [](editor::Form1* f) { f->exit_Click(); }},
                      CloseCase{"CloseWindowMenuItem", [](editor::Form1* f) { f->exitItem->trigger(); }},
                      CloseCase{"CloseButton", [](editor::Form1* f) { f->parentWidget()->close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Exit while the compiler runs: the program's event loops end, and so does the wait. Run in a
// fresh process of its own, since an application that was told to exit runs no event loop again.
TEST(MakeScreensaverDeathTest, EndingTheProgramDuringTheBuildStopsTheCompilerAndCleansUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ScratchFolder user;
            EditorSession s([&](const fs::path& folder) {
                writeProgram(folder / "Vantel", kCoreBytes);
                writeProgram(folder / "Kelbrin", "#!/bin/sh\necho media > brelquarnscrtemp_star.png\necho $$ > \"" +
                                                     (user / "pid").string() + "\"\nexec sleep 290\n");
            });
            editor::Form1* f = s.editor();
            writeBytes(user / "stars.scc", kScript);
            s.answers.answerFile(user / "stars.scc");
            s.frame->LAS_Click();
            writeBytes(user / "stars.scr", kOldTarget);
            s.answers.answerFile(user / "stars.scr");
            QTimer::singleShot(500, [] { QCoreApplication::exit(0); });
            const auto began = std::chrono::steady_clock::now();
            f->makeScreensaver_Click();
            bool ok = std::chrono::steady_clock::now() - began < 10s;
            ok = ok && s.answers.messages.empty();
            ok = ok && readBytes(user / "stars.scr") == kOldTarget;
            ok = ok && handOverFilesIn(s.folder.path()).empty();
            ok = ok && readBytes(s.folder / "Vantel") == kCoreBytes;
            const std::string pid = readBytes(user / "pid");
            ok = ok && !pid.empty() && ::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0;
            std::fprintf(stderr, ok ? "cleaned up\n" : "left behind\n");
            // Ending at once runs no destructor: the scratch folders go by hand.
            std::error_code ignored;
            fs::remove_all(s.folder.path(), ignored);
            fs::remove_all(user.path(), ignored);
            editor_test::endTestProcess(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "cleaned up");
}

// Whether a process runs (a zombie, waiting for whoever adopted it to reap it, has ended).
bool processRuns(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// The editor killed outright during a build: the compiler it started does not live on in the
// program folder. Run in a process of its own, which kills itself.
TEST(MakeScreensaverDeathTest, TheCompilerDiesWithAKilledEditor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Where the compiler of the child process (the only one of this process) leaves its number.
    auto pidFile = [](pid_t editorTest) {
        return fs::temp_directory_path() / ("brel-compiler-of-" + std::to_string(editorTest));
    };
    fs::remove(pidFile(::getpid()));
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            const fs::path mark = pidFile(::getppid());
            auto user = std::make_unique<ScratchFolder>();
            auto s = std::make_unique<EditorSession>([&](const fs::path& folder) {
                writeProgram(folder / "Vantel", kCoreBytes);
                writeProgram(folder / "Kelbrin", "#!/bin/sh\necho $$ > \"" + mark.string() + ".part\"\nmv \"" +
                                                     mark.string() + ".part\" \"" + mark.string() +
                                                     "\"\nexec sleep 290\n");
            });
            writeBytes(*user / "stars.scc", kScript);
            s->answers.answerFile(*user / "stars.scc");
            s->frame->LAS_Click();
            s->answers.answerFile(*user / "stars.scr");
            QTimer::singleShot(300, [&] {
                while (!fs::exists(mark)) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                // Dying by a signal runs no destructor: the scratch folders go by hand.
                std::error_code ignored;
                fs::remove_all(s->folder.path(), ignored);
                fs::remove_all(user->path(), ignored);
                std::raise(SIGKILL);
            });
            s->editor()->makeScreensaver_Click();
            editor_test::endTestProcess(1);  // the build ended before the kill
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // A compiler that lives on keeps the dead child's output open, and the wait for it, up to
    // its 290 s: far beyond what the editor's start and build take on a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - began, testing_support::generous(15s))
        << "the compiler outlived the editor";
    const std::string pid = readBytes(pidFile(::getpid()));
    fs::remove(pidFile(::getpid()));
    ASSERT_FALSE(pid.empty()) << "the compiler never ran";
    const pid_t compiler = static_cast<pid_t>(std::stol(pid));
    const auto deadline = std::chrono::steady_clock::now() + testing_support::generous(5s);
    while (processRuns(compiler) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(processRuns(compiler)) << "the compiler outlived the editor";
    if (processRuns(compiler)) ::kill(compiler, SIGKILL);
}

// A stand-in that leaves a mark when it runs.
std::string markingCompiler(const fs::path& mark) { return "touch \"" + mark.string() + "\"\nexit 0\n"; }

TEST_F(MakeScreensaver, ACancelledTargetDialogEndsTheBuildAfterTheSave) {
    ASSERT_NO_FATAL_FAILURE(start(markingCompiler(user / "ran")));
    ASSERT_NO_FATAL_FAILURE(loadScript());
    writeBytes(user / "stars.scc", "to be saved over");
    session->answers.answerCancel();
    form->makeScreensaver_Click();
    EXPECT_EQ(readBytes(user / "stars.scc"), kScript) << "the save step ran";
    EXPECT_FALSE(fs::exists(user / "ran"));
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(session->answers.fileAsks.size(), 2u);
    EXPECT_EQ(session->answers.fileAsks[1].filter, "Screensavers |*.scr|");
    EXPECT_EQ(form->dlg2.filter, "Screensaver Scripts |*.scc|");
    expectCleanProgramFolder();
}

TEST_F(MakeScreensaver, ACancelledSaveEndsTheBuild) {
    ASSERT_NO_FATAL_FAILURE(start(markingCompiler(user / "ran")));
    session->frame->NAS_Click();  // an unnamed document: Save asks for a name
    session->answers.answerCancel();
    form->makeScreensaver_Click();
    ASSERT_EQ(session->answers.fileAsks.size(), 1u) << "no target was asked for";
    EXPECT_EQ(session->answers.fileAsks[0].filter, "Screensaver Scripts |*.scc|");
    EXPECT_FALSE(fs::exists(user / "ran"));
    EXPECT_TRUE(messages().empty());
    expectCleanProgramFolder();
}

TEST_F(MakeScreensaver, AFailedSaveEndsTheBuild) {
    ASSERT_NO_FATAL_FAILURE(start(markingCompiler(user / "ran")));
    ASSERT_NO_FATAL_FAILURE(loadScript());
    form->scrFullFilename = (user / "gone" / "stars.scc").string();
    session->answers.answerFile(user / "stars.scr");
    form->makeScreensaver_Click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(lastMessage().find("could not be written"), std::string::npos) << lastMessage();
    EXPECT_EQ(session->answers.fileAsks.size(), 1u) << "no target was asked for";
    EXPECT_FALSE(fs::exists(user / "ran"));
    expectCleanProgramFolder();
}

TEST_F(MakeScreensaver, ProposesTheScreensaverBesideTheScript) {
    ASSERT_NO_FATAL_FAILURE(start(markingCompiler(user / "ran")));
    ASSERT_NO_FATAL_FAILURE(loadScript());
    struct Case {
        QString fileName;
        QString fileTitle;
        QString proposed;
    };
    const Case cases[] = {
        {"/some/folder/stars.scc", "stars.scc", "/some/folder/stars.scr"},
        {"/some/folder/night.scr", "night.scr", "/some/folder/night.scr"},
        {"C:\\shows\\stars.scc", "stars.scc", "C:\\shows\\stars.scr"},
        {"stars.scc", "stars.scc", "stars.scr"},
        {"/f/ab", "ab", "/f/ab.scr"},
        // A title typed without an extension, or with another one, keeps all its characters.
        {"/f/stars", "stars", "/f/stars.scr"},
        {"/f/my.show", "my.show", "/f/my.show.scr"},
        {"/f/NIGHT.SCC", "NIGHT.SCC", "/f/NIGHT.scr"},
        {"/f/a.scc", "a.scc", "/f/a.scr"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        form->dlg2.fileName = c.fileName;
        form->dlg2.fileTitle = c.fileTitle;
        session->answers.answerCancel();
        form->makeScreensaver_Click();
        EXPECT_EQ(session->answers.fileAsks.back().fileName, c.proposed) << c.fileName.toStdString();
    }
    EXPECT_FALSE(fs::exists(user / "ran"));
}

TEST_F(MakeScreensaver, AScriptSavedAsANameWithoutExtensionProposesThatWholeNameAsTheScreensaver) {
    ASSERT_NO_FATAL_FAILURE(start(markingCompiler(user / "ran")));
    ASSERT_NO_FATAL_FAILURE(loadScript());
    session->answers.answerFile(user / "stars");
    form->saveas_Click();
    ASSERT_TRUE(fs::exists(user / "stars"));
    session->answers.answerCancel();
    form->makeScreensaver_Click();
    EXPECT_EQ(session->answers.fileAsks.back().fileName.toStdString(), (user / "stars.scr").string());
}

TEST_F(MakeScreensaver, AnUnnamedScriptSavedFirstProposesTheScreensaverBesideIt) {
    ASSERT_NO_FATAL_FAILURE(start(markingCompiler(user / "ran")));
    session->frame->NAS_Click();
    session->answers.answerFile(user / "new.scc");
    session->answers.answerCancel();
    form->makeScreensaver_Click();
    ASSERT_EQ(session->answers.fileAsks.size(), 2u);
    EXPECT_TRUE(fs::exists(user / "new.scc"));
    EXPECT_EQ(session->answers.fileAsks[1].fileName.toStdString(), (user / "new.scr").string());
}

TEST_F(MakeScreensaver, RefusesTargetsAndScriptsThatTheProgramFolderNeeds) {
    ASSERT_NO_FATAL_FAILURE(start(markingCompiler(user / "ran")));
    ASSERT_NO_FATAL_FAILURE(loadScript());
    // The kit's own files: programs, hand-over names, descriptors, the template and its
    // picture, the recent-files list, the tutorial and the debug information.
    writeBytes(program() / "Brel Screensaver Editor", "the editor");
    writeBytes(program() / "recentFiles.txt", "");
    fs::create_directory(program() / ".debug");
    writeBytes(program() / ".debug" / "Vantel.debug", "the core's debug information");
    for (const char* name : {"Vantel", "Kelbrin", "Ostrel.scr", "newscreensaver.scr", "defaultScript.scc",
                             "Brel Screensaver Editor", "defaultAnimated.scc", "defaultSprite.png", "vantel.core",
                             "w.core", "new.core", "recentFiles.txt", "Tutorial", "Tutorial/tutIndex.html",
                             "Tutorial/new.scr", ".debug", ".debug/Vantel.debug", ".debug/new.scr"}) {
        const bool existed = fs::exists(program() / name);
        const std::string before = fs::is_regular_file(program() / name) ? readBytes(program() / name) : "";
        session->answers.messages.clear();
        session->answers.answerFile(program() / name);
        form->makeScreensaver_Click();
        ASSERT_EQ(messages().size(), 1u) << name;
        EXPECT_NE(lastMessage().find("the program folder needs that file"), std::string::npos) << lastMessage();
        EXPECT_NE(lastMessage().find((program() / name).string()), std::string::npos) << lastMessage();
        EXPECT_EQ(fs::exists(program() / name), existed) << name;
        if (fs::is_regular_file(program() / name)) {
            EXPECT_EQ(readBytes(program() / name), before) << name;
        }
    }
    EXPECT_FALSE(fs::exists(user / "ran"));
    EXPECT_EQ(readBytes(program() / "Kelbrin"), "#!/bin/sh\n" + markingCompiler(user / "ran"));

    // A script saved under the hand-over name would be removed with the hand-over files.
    writeBytes(program() / "defaultScript.scc", kScript);
    session->answers.answerFile(program() / "defaultScript.scc");
    session->frame->LAS_Click();
    session->answers.messages.clear();
    session->answers.answerFile(user / "stars.scr");
    form->makeScreensaver_Click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(lastMessage().find("Please save it under another name"), std::string::npos) << lastMessage();
    EXPECT_EQ(readBytes(program() / "defaultScript.scc"), kScript);
    EXPECT_FALSE(fs::exists(user / "ran"));
    EXPECT_FALSE(fs::exists(user / "stars.scr"));
}

// A name in the way of the script's copy (a folder that cannot be removed) is what the message
// names, not the user's script, which is fine.
TEST_F(MakeScreensaver, ANameInTheWayOfTheScriptCopyIsNamed) {
    ASSERT_NO_FATAL_FAILURE(start(markingCompiler(user / "ran")));
    ASSERT_NO_FATAL_FAILURE(loadScript());
    fs::create_directory(program() / "defaultscript.scc");
    writeBytes(program() / "defaultscript.scc" / "inside", "x");
    session->answers.answerFile(user / "stars.scr");
    form->makeScreensaver_Click();
    EXPECT_EQ(lastMessage(), kNotCompiled + "\n\nThe script \"" + (user / "stars.scc").string() +
                                 "\" cannot be copied into the program folder: \"" +
                                 (program() / "defaultscript.scc").string() + "\": File exists.");
    EXPECT_FALSE(fs::exists(user / "ran"));
    EXPECT_FALSE(fs::exists(user / "stars.scr"));
}

TEST_F(MakeScreensaver, WithoutACoreOrWhileTheFolderIsBusyNothingIsStaged) {
    ASSERT_NO_FATAL_FAILURE(start(markingCompiler(user / "ran")));
    ASSERT_NO_FATAL_FAILURE(loadScript());
    {
        program_folder::BuildHold otherEditor(program());
        ASSERT_TRUE(otherEditor.held());
        session->answers.answerFile(user / "stars.scr");
        form->makeScreensaver_Click();
        EXPECT_NE(lastMessage().find("Another screensaver is being compiled"), std::string::npos) << lastMessage();
    }
    fs::remove(program() / "Vantel");
    fs::remove(program() / "Other");
    session->answers.answerFile(user / "stars.scr");
    form->makeScreensaver_Click();
    EXPECT_NE(lastMessage().find("The screensaver core \"Vantel Player\" cannot be found"), std::string::npos)
        << lastMessage();
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_FALSE(fs::exists(user / "ran"));
    EXPECT_FALSE(fs::exists(user / "stars.scr"));
    EXPECT_EQ(handOverFilesIn(program()), std::vector<std::string>{});
}

TEST_F(MakeScreensaver, WithoutACoreItSaysSoBeforeAskingForAnyFileName) {
    ASSERT_NO_FATAL_FAILURE(start(markingCompiler(user / "ran")));
    // An unnamed document: the save would ask for a script name first.
    form->NASItem->trigger();
    ASSERT_EQ(form->scrFilename, "");
    form->coreList->setListIndex(-1);
    form->makeScreensaver_Click();
    EXPECT_EQ(lastMessage(), kNotCompiled + "\n\nNo screensaver core is selected.");
    form->coreList->clearList();
    form->makeScreensaver_Click();
    EXPECT_EQ(lastMessage(), kNotCompiled + "\n\nThere is no screensaver core in the program folder.");
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_TRUE(session->answers.fileAsks.empty());
    EXPECT_FALSE(fs::exists(user / "ran"));
    EXPECT_EQ(handOverFilesIn(program()), std::vector<std::string>{});
}

// A screensaver file played on an X server of its own.
struct Show {
    int width = 0, height = 0;
    std::vector<std::uint32_t> screen;  // the last picture taken, 0xRRGGBB from the top left
    bool shown = false;                 // the picture that was waited for came
    std::optional<int> status;          // exit status after a key; nothing when it did not end
    std::string messages;               // what it wrote to standard error (its messages go there too)
};

// Plays until `shown` finds the picture it waits for (15 s at most), then presses a key.
Show playScreensaver(const fs::path& saver, const std::function<bool(const std::vector<std::uint32_t>&)>& shown) {
    Show show;
    ScratchFolder temporary;
    testx::PrivateXServer x;
    if (!x.start(1024, 768)) return show;
    show.width = x.width();
    show.height = x.height();
    const fs::path errors = temporary / "errors.txt";
    const pid_t pid = fork();
    if (pid < 0) return show;
    if (pid == 0) {
        if (chdir(temporary.path().c_str()) != 0) _exit(126);
        setenv("DISPLAY", x.display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("TMPDIR", temporary.path().c_str(), 1);
        // A message box would wait for a person: the player writes its messages to standard
        // error alone.
        setenv("BREL_MESSAGE_BOX", "stderr", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) dup2(err, 2);
        execl(saver.c_str(), saver.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    for (const auto until = std::chrono::steady_clock::now() + testing_support::generous(15s);
         std::chrono::steady_clock::now() < until;) {
        show.screen = x.capture();
        if (!show.screen.empty() && shown(show.screen)) {
            show.shown = true;
            break;
        }
        std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(testing_support::stretched(800ms));
    x.xdotool("key space");
    show.status = testing_support::waitForExit(pid, 5s);
    show.messages = readBytes(errors);
    return show;
}

void saveScreen(const Show& show, const fs::path& file) {
    QImage picture(show.width, show.height, QImage::Format_RGB32);
    for (int y = 0; y < show.height; ++y)
        for (int x = 0; x < show.width; ++x)
            picture.setPixel(x, y, show.screen[static_cast<std::size_t>(y) * show.width + x]);
    picture.save(QString::fromStdString(file.string()));
}

// The real compiler and player core: the screensaver file plays.
TEST(MakeScreensaverRealCompiler, BuildsAScreensaverThatPlays) {
    const fs::path built = BREL_PROGRAM_DIR;
    ScratchFolder user;
    fs::copy_file(fs::path(BREL_SAMPLES) / "media" / "star.png", user / "star.png");
    const std::string script = "\r\n[scrScript]&Night&|1&10&60&20&1&"
                               "<Sprite>&Star&" + (user / "star.png").string() + "&5&1&128&128&A+star&"
                               "<Path>&2&0&Path+1&"
                               "<Point>&(0,0)&0&0&False&300&200&&"
                               "<Point>&&0&0&False&600&400&&\r\n";
    writeBytes(user / "night.scc", script);
    writeBytes(user / "night.scr", kOldTarget);

    EditorSession s([&](const fs::path& folder) {
        fs::copy_file(built / "Kelbrin", folder / "Kelbrin");
        fs::copy_file(built / "Vantel", folder / "Vantel");
    });
    editor::Form1* f = s.editor();
    ASSERT_EQ(f->coreList->textStd(), "Vantel Player");
    s.answers.answerFile(user / "night.scc");
    s.frame->LAS_Click();
    s.answers.answerFile(user / "night.scr");
    f->makeScreensaver_Click();
    ASSERT_EQ(s.answers.messages.size(), 1u);
    ASSERT_EQ(s.answers.messages[0].toStdString(), kCompiled);

    const fs::path saver = user / "night.scr";
    const std::string core = readBytes(built / "Vantel");
    const std::string bytes = readBytes(saver);
    ASSERT_GT(bytes.size(), core.size());
    EXPECT_TRUE(bytes.starts_with(core));
    EXPECT_NE(bytes.find("star.png"), std::string::npos);
    EXPECT_EQ(handOverFilesIn(s.folder.path()), std::vector<std::string>{});
    EXPECT_EQ(readBytes(s.folder / "Vantel"), core);

    // The background fills the screen and the star stands out from it.
    constexpr std::uint32_t kBackground = 0x0A143C;  // red 10, green 20, blue 60
    const Show show = playScreensaver(saver, [](const std::vector<std::uint32_t>& screen) {
        return screen.front() == kBackground && screen.back() == kBackground &&
               std::count_if(screen.begin(), screen.end(), [](std::uint32_t p) { return p != kBackground; }) > 500;
    });
    EXPECT_TRUE(show.shown) << "the show did not play";
    ASSERT_TRUE(show.status.has_value()) << "a key did not end the show";
    EXPECT_EQ(*show.status, 0);
}

// The real compiler builds a show whose picture is gone, and the user is told which one.
TEST(MakeScreensaverRealCompiler, AMissingPictureIsNamedAfterTheBuild) {
    const fs::path built = BREL_PROGRAM_DIR;
    ScratchFolder user;
    const fs::path gone = user / "gone star.png";
    writeBytes(user / "night.scc", "\r\n[scrScript]&Night&|1&10&60&20&1&<Sprite>&Star&" +
                                       (user / "gone+star.png").string() +
                                       "&5&1&128&128&A+star&<Path>&1&0&Path+1&<Point>&(0,0)&0&0&False&300&200&&\r\n");
    EditorSession s([&](const fs::path& folder) {
        fs::copy_file(built / "Kelbrin", folder / "Kelbrin");
        fs::copy_file(built / "Vantel", folder / "Vantel");
    });
    s.answers.answerFile(user / "night.scc");
    s.frame->LAS_Click();
    s.answers.answerFile(user / "night.scr");
    s.editor()->makeScreensaver_Click();
    ASSERT_EQ(s.answers.messages.size(), 2u) << s.answers.messages.back().toStdString();
    EXPECT_EQ(s.answers.messages[0].toStdString(), kCompiled);
    EXPECT_EQ(s.answers.messages[1].toStdString(),
              "These media files were missing; the screensaver shows or plays nothing in their place:\n" +
                  gone.string());
    EXPECT_TRUE(fs::is_regular_file(user / "night.scr"));
    EXPECT_EQ(handOverFilesIn(s.folder.path()), std::vector<std::string>{});
}

// What a first-time user does: New, then Make Screensaver. The template's picture ships in the
// program folder, so the screensaver plays its sprite and shows no message.
TEST(MakeScreensaverRealCompiler, TheTemplateBuildsIntoAScreensaverThatPlaysWithoutAMessage) {
    const fs::path built = BREL_PROGRAM_DIR;
    ScratchFolder user;
    EditorSession s([&](const fs::path& folder) {
        fs::copy_file(built / "Kelbrin", folder / "Kelbrin");
        fs::copy_file(built / "Vantel", folder / "Vantel");
    });
    editor::Form1* f = s.editor();
    f->NASItem->trigger();
    ASSERT_EQ(f->sprites.count(), 1);
    EXPECT_TRUE(fs::is_regular_file(s.folder / f->sprites.at(1).image)) << f->sprites.at(1).image;
    s.answers.answerFile(user / "first.scc");  // the unnamed document is saved first
    s.answers.answerFile(user / "first.scr");
    f->makeScreensaver_Click();
    ASSERT_EQ(s.answers.messages.size(), 1u);
    ASSERT_EQ(s.answers.messages[0].toStdString(), kCompiled);

    // The sun of the template: a disc of orange and yellow on the black background.
    auto sunPixels = [](const std::vector<std::uint32_t>& screen) {
        return std::count_if(screen.begin(), screen.end(), [](std::uint32_t p) {
            const int red = static_cast<int>(p >> 16), green = static_cast<int>((p >> 8) & 0xFF),
                      blue = static_cast<int>(p & 0xFF);
            return red > 200 && green > 100 && blue < 200;
        });
    };
    const Show show = playScreensaver(user / "first.scr", [&](const std::vector<std::uint32_t>& screen) {
        return screen.front() == 0 && sunPixels(screen) > 1000;
    });
    EXPECT_TRUE(show.shown) << "the template's sprite was not shown";
    if (const char* folder = std::getenv("BREL_SCREENSHOT_DIR")) saveScreen(show, fs::path(folder) / "template-show.png");
    ASSERT_TRUE(show.status.has_value()) << "a key did not end the show";
    EXPECT_EQ(*show.status, 0);
    EXPECT_EQ(show.messages, "") << "the player said something";
}

}  // namespace
