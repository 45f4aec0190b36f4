// The editor window's start-up: the player cores of the program folder with the first one
// selected, the image-outline lines, the effect catalogue.

#include "qt_test_support.h"
#include "support/wait_until.h"

#include "editor/forms/media_preview.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using editor_test::EditorSession;
using editor_test::listItems;
using editor_test::writeBytes;

std::string descriptor(const std::string& displayName, const std::string& fileName) {
    return "[Screensaver Core]\r\n" + displayName + "\r\n" + fileName + "\r\n";
}

// The shipped descriptor of Vantel, two more cores and descriptors that do not count.
void programFolderWithCores(const fs::path& folder) {
    writeBytes(folder / "Vantel", "core");
    writeBytes(folder / "Second", "core two");
    writeBytes(folder / "b.core", descriptor("Beta", "Second"));
    writeBytes(folder / "a.player.core", descriptor("Alpha", "Vantel"));
    writeBytes(folder / "c.CORE", descriptor("Capital", "Vantel"));
    writeBytes(folder / "d.core", "[Screensaver core]\r\nLower case\r\nVantel\r\n");
    writeBytes(folder / "e.core", descriptor("Escape", "../Vantel"));
}

TEST(EditorWindowStartUp, ListsTheCoresOfTheProgramFolderAndSelectsTheFirst) {
    EditorSession s(programFolderWithCores);
    editor::Form1* f = s.editor();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(listItems(f->coreList), (std::vector<std::string>{"Alpha", "Beta", "Vantel Player"}));
    EXPECT_EQ(f->coreList->listIndex(), 0);
    EXPECT_EQ(f->coreList->textStd(), "Alpha");
    EXPECT_EQ(f->coreList->parentWidget(), f->Frame7);
    EXPECT_EQ(f->Frame7->title(), "Screensaver Cores");
    EXPECT_TRUE(s.answers.messages.empty());
}

TEST(EditorWindowStartUp, LoadCoresLooksUpWithoutTouchingTheListAndKeepsTheListingOfStartUp) {
    EditorSession s(programFolderWithCores);
    editor::Form1* f = s.editor();
    f->coreList->setListIndex(1);
    EXPECT_EQ(f->loadCores("Beta"), "Second");
    EXPECT_EQ(f->loadCores("Vantel Player"), "Vantel");
    EXPECT_EQ(f->loadCores("beta"), "");
    EXPECT_EQ(f->loadCores("Capital"), "");
    EXPECT_EQ(f->loadCores("Escape"), "");
    EXPECT_EQ(f->coreList->listCount(), 3);
    EXPECT_EQ(f->coreList->listIndex(), 1);
    EXPECT_EQ(f->getExtension("a.player.core"), "core");

    // A descriptor written after start-up is not in the listing taken then.
    writeBytes(s.folder / "0-late.core", descriptor("Late", "Vantel"));
    EXPECT_EQ(f->loadCores(""), "");
    EXPECT_EQ(listItems(f->coreList), (std::vector<std::string>{"Alpha", "Beta", "Vantel Player"}));
    EXPECT_EQ(f->loadCores("Late"), "");
}

TEST(EditorWindowStartUp, TheCoreListKeepsASelectionWhateverTheUserClicks) {
    EditorSession s(programFolderWithCores);
    editor::Form1* f = s.editor();
    f->theTab->setCurrentTab(0);
    QWidget* area = f->coreList->viewport();
    ASSERT_TRUE(area->isVisible());
    const QRect last = f->coreList->visualItemRect(f->coreList->item(2));
    const QPoint empty(last.center().x(), last.bottom() + 10);
    ASSERT_LT(empty.y(), area->height()) << "the list has no empty area below its entries";

    // A click on an entry selects it; a click below the entries, or a Ctrl+click on the
    // selected entry, leaves it selected.
    QTest::mouseClick(area, Qt::LeftButton, {}, f->coreList->visualItemRect(f->coreList->item(1)).center());
    EXPECT_EQ(f->coreList->textStd(), "Beta");
    QTest::mouseClick(area, Qt::LeftButton, {}, empty);
    EXPECT_EQ(f->coreList->listIndex(), 1);
    QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, f->coreList->visualItemRect(f->coreList->item(1)).center());
    EXPECT_EQ(f->coreList->listIndex(), 1);
    QTest::mouseClick(area, Qt::RightButton, {}, empty);
    EXPECT_EQ(f->coreList->listIndex(), 1);
    EXPECT_EQ(f->coreList->textStd(), "Beta");
}

TEST(EditorWindowStartUp, AProgramFolderWithoutUsableCoresGivesAnEmptyListAndAWorkingWindow) {
    // The shipped descriptor names "Vantel", which this folder lacks.
    EditorSession s;
    editor::Form1* f = s.editor();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(fs::exists(s.folder / "vantel.core"));
    EXPECT_EQ(f->coreList->listCount(), 0);
    EXPECT_EQ(f->coreList->listIndex(), -1);
    EXPECT_EQ(f->effectCatalogue.count(), 30);
    EXPECT_TRUE(f->imageLine.isLoaded(4));
    EXPECT_EQ(f->RecentFile[0]->text(), "No Recent Files");
}

TEST(EditorWindowStartUp, PreparesFourHiddenDottedImageOutlineLinesAndTheCatalogue) {
    EditorSession s;
    editor::Form1* f = s.editor();
    const canvas::CanvasLine& lineTemplate = f->imageLine(0);
    EXPECT_FALSE(lineTemplate.visible());
    EXPECT_EQ(lineTemplate.borderStyle(), canvas::BorderStyle::Dot);
    EXPECT_EQ(lineTemplate.borderColor(), canvas::kApplicationWorkspace);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(f->imageLine.isLoaded(k));
        const canvas::CanvasLine& line = f->imageLine(k);
        EXPECT_NE(&line, &lineTemplate);
        EXPECT_FALSE(line.visible());
        EXPECT_EQ(line.borderStyle(), canvas::BorderStyle::Dot);
        EXPECT_EQ(line.borderColor(), lineTemplate.borderColor());
    }
    EXPECT_FALSE(f->imageLine.isLoaded(5));
    EXPECT_EQ(f->imageLine.ubound(), 4);

    ASSERT_EQ(f->effectCatalogue.count(), 30);
    EXPECT_EQ(f->effectCatalogue.at(1).name, "Visibility");
    EXPECT_EQ(f->effectCatalogue.at(30).name, "Trail");
    EXPECT_EQ(f->effectCatalogue.at(8).fieldLabels.at(1), "Width Percent: ");
}

TEST(EditorWindowStartUp, AnOutlineLineIsPaintedBetweenItsEndsInTheWorkspaceColour) {
    EditorSession s;
    editor::Form1* f = s.editor();
    // The tabs hidden, as in the point-editing mode: the window shows its own background.
    f->theTab->hide();
    f->theStatus->hide();
    canvas::CanvasLine& top = f->imageLine(1);
    top.setX1(10);
    top.setY1(100);
    top.setX2(110);
    top.setY2(100);
    top.setVisible(true);
    const QImage picture = f->grab().toImage();
    const QRgb workspace = f->palette().color(QPalette::Dark).rgb();
    int onLine = 0;
    int elsewhere = 0;
    for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixel(x, 100) == workspace) ++(x >= 10 && x <= 110 ? onLine : elsewhere);
        if (picture.pixel(x, 105) == workspace) ++elsewhere;
    }
    EXPECT_GT(onLine, 20);  // dotted
    EXPECT_LT(onLine, 101);
    EXPECT_EQ(elsewhere, 0);
}

}  // namespace

namespace {

std::string mapsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The program starts without Qt Multimedia and its sound libraries: the previews' player module
// is loaded at the first preview only, so a window that never previews does not wait for them.
TEST(EditorProgramStartUp, MapsNoMediaLibrariesUntilAPreviewIsAskedFor) {
    const fs::path program = fs::path(BREL_PROGRAM_DIR) / "Brel Screensaver Editor";
    ASSERT_TRUE(fs::exists(fs::path(BREL_PROGRAM_DIR) / forms::kMediaModuleName));
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Up once the window system is: its plugin is mapped; then give the start-up time to end.
    const bool up = testing_support::waitUntil(
        [&] { return mapsOf(pid).find("libqoffscreen") != std::string::npos; }, std::chrono::seconds(20));
    std::this_thread::sleep_for(testing_support::stretched(std::chrono::milliseconds(1000)));
    const std::string maps = mapsOf(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(up);
    EXPECT_NE(maps.find("libQt6Widgets"), std::string::npos);
    EXPECT_EQ(maps.find("libQt6Multimedia"), std::string::npos);
    EXPECT_EQ(maps.find(forms::kMediaModuleName), std::string::npos);
    EXPECT_EQ(maps.find("libpulse"), std::string::npos);
}
