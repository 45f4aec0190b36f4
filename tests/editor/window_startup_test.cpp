// The editor window's start-up: the player cores of the program folder with the first one
// selected, the image-outline lines, the effect catalogue.

#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using editor_test::EditorSession;
using editor_test::writeBytes;

std::vector<std::string> entries(const forms::ListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.listCount(); ++i) out.push_back(list.list(i).toStdString());
    return out;
}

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
    EXPECT_EQ(entries(*f->coreList), (std::vector<std::string>{"Alpha", "Beta", "Vantel Player"}));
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
    EXPECT_EQ(entries(*f->coreList), (std::vector<std::string>{"Alpha", "Beta", "Vantel Player"}));
    EXPECT_EQ(f->loadCores("Late"), "");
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
    const forms::LineControl& lineTemplate = f->imageLine(0);
    EXPECT_FALSE(lineTemplate.isVisible());
    EXPECT_EQ(lineTemplate.borderStyle(), forms::LineControl::BorderStyle::Dot);
    EXPECT_EQ(lineTemplate.borderColor(), f->palette().color(QPalette::Dark));
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(f->imageLine.isLoaded(k));
        const forms::LineControl& line = f->imageLine(k);
        EXPECT_NE(&line, &lineTemplate);
        EXPECT_FALSE(line.isVisible());
        EXPECT_EQ(line.parentWidget(), f);
        EXPECT_EQ(line.borderStyle(), forms::LineControl::BorderStyle::Dot);
        EXPECT_EQ(line.borderColor(), lineTemplate.borderColor());
    }
    EXPECT_FALSE(f->imageLine.isLoaded(5));
    EXPECT_EQ(f->imageLine.ubound(), 4);

    ASSERT_EQ(f->effectCatalogue.count(), 30);
    EXPECT_EQ(f->effectCatalogue.at(1).name, "Visibility");
    EXPECT_EQ(f->effectCatalogue.at(30).name, "Trail");
    EXPECT_EQ(f->effectCatalogue.at(8).fieldLabels.at(1), "Width Percent: ");
}

TEST(EditorWindowStartUp, AnOutlineLineDrawsBetweenItsEnds) {
    EditorSession s;
    editor::Form1* f = s.editor();
    forms::LineControl& top = f->imageLine(1);
    top.setEnds(QPoint(10, 20), QPoint(110, 20));
    EXPECT_EQ(top.from(), QPoint(10, 20));
    EXPECT_EQ(top.to(), QPoint(110, 20));
    EXPECT_TRUE(top.geometry().contains(QPoint(10, 20)));
    EXPECT_TRUE(top.geometry().contains(QPoint(110, 20)));
    EXPECT_LE(top.geometry().height(), 3);
    forms::LineControl& left = f->imageLine(3);
    left.setEnds(QPoint(10, 80), QPoint(10, 20));
    EXPECT_TRUE(left.geometry().contains(QPoint(10, 20)));
    EXPECT_TRUE(left.geometry().contains(QPoint(10, 80)));
    EXPECT_LE(left.geometry().width(), 3);
}

}  // namespace
