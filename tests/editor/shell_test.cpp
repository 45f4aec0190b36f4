// The frame window, its menus and start-up, and the file commands, run as the user would.

#include "editor/shell/about_dialog.h"
#include "editor/shell/help_window.h"
#include "editor/shell/welcome_window.h"

#include "qt_test_support.h"

#include <QAbstractButton>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

#include "editor/shell/script_file.h"
#include "support/sanitizers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace {

using editor_test::EditorSession;
using editor_test::readBytes;
using editor_test::writeBytes;

// The exact text of the load-failure message. Tests compare the recorded message against it byte
// for byte, so the editor's own string and this one must stay identical.
const std::string kLoadFailed =
    "There was a problem loading the file. It is either corrupted or the not a valid *.scc file";

// A script in the editor's own form: loading and saving it must give the same bytes.
const char* kStars =
    "\r\n[scrScript]&Night+Sky&C:\\music\\calm+night.mp3|1&0&64&16&2&"
    "<Sprite>&Star&C:\\img\\star.png&3.5&2&64&64&Bright+star&"
    "<Path>&3&0&Path+1&"
    "<Point>&(0,0)(5,100)&0&100&False&10&20&&"
    "<Point>&&0&100&False&300&40&C:\\snd\\ping.wav|2&"
    "<Point>&(26,16777215)&0&100&True&120&45&&"
    "<Path>&1&0&Loop&"
    "<Point>&(0,0)&0&100&False&500&500&&"
    "<Sprite>&Hello+world&Text&2&1&100&20&Times+New+Roman&"
    "<Path>&1&0&Path+1&"
    "<Point>&(0,0)(99,S:14:255:True:False:True:False)&0&100&False&200&300&&\r\n";

// One row of a menu as the tests see it. The caption is "-" for a separator, and the shortcut is
// in QKeySequence text form, empty when the action has none.
struct MenuLine {
    QString text;
    QString shortcut;
};

// Takes every action in menu order, hidden ones included. Indexes into the expected tables
// therefore match the menu's full action list, not only the rows on screen.
std::vector<MenuLine> lines(QMenu* menu) {
    std::vector<MenuLine> out;
    for (QAction* a : menu->actions())
        out.push_back({a->isSeparator() ? QString("-") : a->text(), a->shortcut().toString()});
    return out;
}

// Keeps only visible top-level titles. The hidden Edit menu still counts in
// menuBar()->actions().size(), which is why tests check that size on its own: 3 while the editor
// window is open, 2 without it.
std::vector<QString> menuTitles(QMenuBar* bar) {
    std::vector<QString> titles;
    for (QAction* a : bar->actions())
        if (a->isVisible()) titles.push_back(a->text());
    return titles;
}

// Captions of the visible recent-file items, and whether each is enabled.
std::vector<std::pair<QString, bool>> recentItems(const std::array<QAction*, 5>& items) {
    std::vector<std::pair<QString, bool>> out;
    // Hidden slots are skipped, so the five fixed items shrink to what the user sees. With no
    // files this leaves the single disabled "No Recent Files" item.
    for (QAction* a : items)
        if (a->isVisible()) out.emplace_back(a->text(), a->isEnabled());
    return out;
}

// Checks what an EditorSession gives right after start-up: a maximized frame, a welcome sub-window
// and an empty editor window with its three tabs.
TEST(EditorStartUp, FrameWelcomeAndEmptyEditorWindow) {
    EditorSession s;
    EXPECT_EQ(s.frame->windowTitle(), "Brel Screensaver Editor Version 1.00");
    EXPECT_TRUE(s.frame->isMaximized());

    ASSERT_FALSE(s.frame->welcome.isNull());
    // The welcome window's title is a single blank, not an empty string.
    EXPECT_EQ(s.frame->welcomeWindow->windowTitle(), " ");
    EXPECT_TRUE(s.frame->welcomeWindow->isVisible());
    EXPECT_EQ(s.frame->welcome->Label1->text(), editor::Form2::kWelcomeText);
    EXPECT_EQ(s.frame->welcome->Label2->text(), "Recent Modifications in this version:");
    ASSERT_EQ(s.frame->welcome->List1->count(), 1);
    EXPECT_EQ(s.frame->welcome->List1->item(0)->text(), "Version 1.0 Release!");
    EXPECT_EQ(s.frame->welcomeWindow->size(), QSize(675, 344));
    const QSize outer = s.frame->frameGeometry().size();
    // The position comes from the frame's outer size, halved and less 200 on each axis. For
    // example, a 1280x800 frame puts the welcome window at (440, 200).
    EXPECT_EQ(s.frame->welcomeWindow->pos(), QPoint(outer.width() / 2 - 200, outer.height() / 2 - 200));

    // s.editor() gives the editor window's form, or nullptr once that window is closed, as the
    // later tests rely on.
    editor::Form1* f = s.editor();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->sprites.count() == 0);
    EXPECT_EQ(f->spr_List->listCount(), 0);
    EXPECT_EQ(f->size(), QSize(464, 318));
    EXPECT_EQ(f->theTab->geometry(), QRect(8, 8, 441, 281));
    EXPECT_EQ(f->theTab->tabCount(), 3);
    EXPECT_EQ(f->theTab->tabCaption(0), "&Screensaver Details");
    EXPECT_EQ(f->theTab->tabCaption(1), "Sprites");
    EXPECT_EQ(f->theTab->tabCaption(2), "Paths");
    EXPECT_EQ(f->theStatus->text(), "Clueless? Need Help? Click here to launch the tutorials");
    EXPECT_EQ(f->theStatus->geometry(), QRect(8, 296, 449, 25));
    // The window shows the whole client area, the status line included.
    auto* window = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(window, nullptr);
    // The streamed width and height print only on failure, to show how far the sub-window falls
    // short of the form.
    EXPECT_TRUE(window->contentsRect().contains(f->geometry())) << window->width() << "x" << window->height();
    EXPECT_FALSE(f->theStatus->visibleRegion().isEmpty());
    EXPECT_TRUE(f->bg_Loop->isChecked());
    // While the editor window is open its menus stand in the menu bar; Edit is hidden.
    EXPECT_EQ(menuTitles(s.frame->menuBar()), (std::vector<QString>{"File", "Help"}));
    // Three actions here: File, the hidden Edit, and Help.
    EXPECT_EQ(s.frame->menuBar()->actions().size(), 3);
}

TEST(EditorStartUp, TheFrameForgetsTheWelcomeWindowOnceTheUserClosesIt) {
    EditorSession s;
    ASSERT_FALSE(s.frame->welcomeWindow.isNull());
    s.frame->welcomeWindow->close();
    // Runs the deferred deletions so the frame's guarded pointers can turn null; without it both
    // checks below would see the closing window still alive.
    editor_test::flushDeletes();
    EXPECT_TRUE(s.frame->welcomeWindow.isNull());
    EXPECT_TRUE(s.frame->welcome.isNull());
    // Only the editor window remains in the MDI area.
    EXPECT_EQ(s.frame->mdiArea->subWindowList().size(), 1);  // the editor window
}

TEST(EditorStartUp, EditorMenusCarryTheirCaptionsAndShortcuts) {
    EditorSession s;
    editor::Form1* f = s.editor();
    const std::vector<MenuLine> file = lines(f->fileMenu);
    // Nineteen rows, separators as "-". The five recent slots are "No Recent Files" and four
    // hidden "Recent File" actions, which still count as actions here.
    const std::vector<std::pair<QString, QString>> expected = {
        {"New Animated Screensaver", "Ctrl+N"}, {"Load Animated Screensaver", "Ctrl+O"}, {"-", ""},
        {"Make Screensaver", "Ctrl+M"},         {"-", ""},
        {"Save", "Ctrl+S"},                     {"Save As", ""},                         {"-", ""},
        {"Close Window", ""},                   {"-", ""},
        {"Clear Recent Files", ""},             {"-", ""},
        {"No Recent Files", ""},                {"Recent File", ""},                     {"Recent File", ""},
        {"Recent File", ""},                    {"Recent File", ""},                     {"-", ""},
        {"Exit", ""},
    };
    // Asserting the size first keeps the indexed loop below in range.
    ASSERT_EQ(file.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(file[i].text, expected[i].first) << i;
        EXPECT_EQ(file[i].shortcut, expected[i].second) << i;
    }
    EXPECT_EQ(f->editMenu->title(), "Edit");
    // The Edit menu exists with its items and shortcuts, but its menu-bar action stays hidden.
    EXPECT_FALSE(f->editMenu->menuAction()->isVisible());
    EXPECT_EQ(f->undoItem->text(), "Undo");
    EXPECT_EQ(f->undoItem->shortcut().toString(), "Ctrl+Z");
    EXPECT_EQ(f->tutorialsItem->text(), "Tutorials");
    EXPECT_EQ(f->tutorialsItem->shortcut().toString(), "F1");
    EXPECT_EQ(recentItems(f->RecentFile), (std::vector<std::pair<QString, bool>>{{"No Recent Files", false}}));
}

TEST(EditorStartUp, FrameMenusComeBackWhenTheEditorWindowCloses) {
    EditorSession s;
    // exitItem is the editor's "Close Window". Quitting the program is realexitItem.
    s.editor()->exitItem->trigger();  // "Close Window"
    EXPECT_EQ(s.frame->editorWindow(), nullptr);
    EXPECT_EQ(menuTitles(s.frame->menuBar()), (std::vector<QString>{"File", "Help"}));
    // The frame's own File menu has 15 rows: it lacks Make Screensaver, Close Window and their
    // separators.
    const std::vector<MenuLine> file = lines(s.frame->fileMenu);
    const std::vector<QString> expected = {"New Animated Screensaver", "Load Animated Screensaver", "-", "Save",
                                           "Save As", "-", "Clear Recent Files", "-", "No Recent Files",
                                           "Recent File", "Recent File", "Recent File", "Recent File", "-", "Exit"};
    ASSERT_EQ(file.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(file[i].text, expected[i]) << i;
    const std::vector<MenuLine> help = lines(s.frame->helpMenu);
    // Only the first and last captions of the three help actions are checked.
    ASSERT_EQ(help.size(), 3u);
    EXPECT_EQ(help[0].text, "Tutorials");
    EXPECT_EQ(help[2].text, "About Brel Screensaver Editor...");
    // Two actions, since no hidden editor Edit menu is in the bar any more.
    EXPECT_EQ(s.frame->menuBar()->actions().size(), 2);

    // New opens the window again.
    s.frame->NASItem->trigger();
    ASSERT_NE(s.editor(), nullptr);
    EXPECT_EQ(s.editor()->spr_List->list(0), "Sprite 1");
}

// programEnds counts the requests to end the program. Both Exit items fire one each, even with a
// template document loaded, and no recorded message means no confirmation was asked.
TEST(EditorStartUp, ExitEndsTheProgramFromEitherMenuWithoutAQuestion) {
    EditorSession s;
    s.editor()->NASItem->trigger();
    s.editor()->realexitItem->trigger();
    s.frame->exitItem->trigger();
    EXPECT_EQ(s.programEnds, 2);
    EXPECT_TRUE(s.answers.messages.empty());
}

TEST(EditorStartUp, TutorialsOpenTheShippedPageFromEveryPlace) {
    EditorSession s;
    // Three entry points: the frame's Tutorials item, the editor's F1 item and a click on the
    // status line. Each records one desktop open request.
    s.frame->tutorialsItem->trigger();
    s.editor()->tutorialsItem->trigger();
    QTest::mouseClick(s.editor()->theStatus, Qt::LeftButton);
    ASSERT_EQ(s.answers.opened.size(), 3u);
    const QString folder = QString::fromStdString((s.folder / "Tutorial").string());
    // Every request names tutIndex.html with the Tutorial folder under the program folder as its
    // working folder.
    for (const auto& [file, working] : s.answers.opened) {
        EXPECT_EQ(file, "tutIndex.html");
        EXPECT_EQ(working, folder);
    }
    // The shipped page must really exist in the session's program folder with the expected title,
    // so a missing or renamed page fails here.
    const std::string page = readBytes(s.folder / "Tutorial" / "tutIndex.html");
    EXPECT_NE(page.find("<title>Brel Screensaver Editor"), std::string::npos);
}

// Every canvas menu item's caption and key, the button, panel and window captions of the
// canvas road, as the window has them now; the one item never shown left out.
std::vector<QString> canvasRoadCaptions(editor::Form1* f) {
    // Collects every caption and key the tutorial must mention for the road from a new file to a
    // playing one.
    std::vector<QString> captions;
    // A std::function rather than a plain lambda so the body can call itself for submenus.
    std::function<void(const std::vector<forms::MenuItem>&)> add = [&](const std::vector<forms::MenuItem>& items) {
        for (const forms::MenuItem& item : items) {
            if (item.name == "removePath") continue;
            // "Cut Point                     Ctrl+X": the caption, then the key after the blanks.
            const QStringList parts = item.caption.split(QRegularExpression("\\s{2,}"), Qt::SkipEmptyParts);
            for (const QString& part : parts) captions.push_back(part);
            // Descends into the item's submenu, so nested captions are checked too.
            add(item.items);
        }
    };
    add(f->defaultOptions.items);
    add(f->pointOptions.items);
    // The casts give the braced list one element type, since the buttons are of different classes.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(f->Command11), static_cast<QAbstractButton*>(f->Command9),
                                    static_cast<QAbstractButton*>(f->Command10), static_cast<QAbstractButton*>(f->Command12),
                                    static_cast<QAbstractButton*>(f->launchAniEditor),
                                    static_cast<QAbstractButton*>(f->ef_ColorChooser)})
        captions.push_back(button->text());
    captions.push_back(f->escWarning->text());
    // The undo key is checked as text such as "Ctrl+Z", the form the tutorial would print.
    captions.push_back(f->undoItem->shortcut().toString());
    return captions;
}

TEST(EditorStartUp, TheTutorialWalksFromNewToAPlayingFileThroughTheCanvasInTheCaptionsWords) {
    EditorSession s;
    QTextDocument page;
    page.setHtml(QString::fromStdString(readBytes(s.folder / "Tutorial" / "tutIndex.html")));
    // simplified() collapses line breaks and repeated blanks from the HTML, so a caption that
    // wraps in the page still matches.
    const QString text = page.toPlainText().simplified();
    for (const QString& caption : canvasRoadCaptions(s.editor())) EXPECT_TRUE(text.contains(caption)) << caption.toStdString();
    // In the order of the road.
    qsizetype at = 0;
    // Each step is searched from where the previous one was found, so the page must name them in
    // this order.
    for (const QString& step : {s.editor()->NASItem->text(), s.editor()->Command11->text(), QString("Effects"),
                                QString("Select Sound"), s.editor()->theSaveItem->text(),
                                s.editor()->makeScreensaverItem->text(), QString("Screensaver Compiled!")}) {
        // indexOf from at returns either a position at or after at, or -1. EXPECT_GE therefore
        // fails only when a step is missing from the rest of the page.
        const qsizetype next = text.indexOf(step, at);
        EXPECT_GE(next, at) << step.toStdString();
        // On a miss, at stays put, so later steps are still checked from the last step found.
        if (next >= 0) at = next;
    }
}

TEST(EditorStartUp, WithoutADesktopProgramForThePageTheTutorialOpensInAWindowOfItsOwn) {
    EditorSession s;
    // Makes the scripted desktop service report failure, so the frame falls back to its own help
    // window.
    s.answers.desktopOpens = false;
    s.frame->tutorialsItem->trigger();
    ASSERT_EQ(s.answers.opened.size(), 1u);  // the desktop was asked first
    ASSERT_NE(s.frame->helpWindow, nullptr);
    EXPECT_TRUE(s.frame->helpWindow->isVisible());
    // The fallback window lives in the frame's MDI area, beside the editor window.
    EXPECT_EQ(s.frame->helpWindow->mdiArea(), s.frame->mdiArea);
    EXPECT_EQ(s.frame->helpWindow->windowTitle(), "Brel Screensaver Editor - Tutorial");
    const QString text = s.frame->helpPage->toPlainText();
    EXPECT_TRUE(text.contains("your first animated screensaver")) << text.toStdString();
    EXPECT_TRUE(text.contains("moves the sprite at the whole part of its speed")) << text.toStdString();

    // F1 and the status line bring the same window back, also after it was closed.
    QPointer<QMdiSubWindow> first = s.frame->helpWindow;
    s.editor()->tutorialsItem->trigger();
    // A second request while the help window is open shows the same window rather than making a
    // new one.
    EXPECT_EQ(s.frame->helpWindow, first);
    first->close();
    editor_test::flushDeletes();
    // After the close and deferred deletion, the status-line click must build and show a help
    // window again.
    QTest::mouseClick(s.editor()->theStatus, Qt::LeftButton);
    ASSERT_NE(s.frame->helpWindow, nullptr);
    EXPECT_TRUE(s.frame->helpWindow->isVisible());
    // Each of the three requests asked the desktop first, so there are three recorded opens even
    // though none succeeded. The fallback shows no message.
    EXPECT_EQ(s.answers.opened.size(), 3u);
    EXPECT_TRUE(s.answers.messages.empty());
}

TEST(EditorStartUp, AboutWindowShowsHidesAndOpensItsAddresses) {
    EditorSession s;
    s.frame->aboutItem->trigger();
    ASSERT_NE(s.frame->aboutWindow, nullptr);
    EXPECT_TRUE(s.frame->aboutWindow->isVisible());
    EXPECT_EQ(s.frame->aboutWindow->windowTitle(), "About Brel Screensaver Editor...");
    EXPECT_EQ(s.frame->aboutWindow->size(), QSize(312, 235));
    EXPECT_EQ(s.frame->aboutDialog->Label1->text(), "Brel Screensaver Editor v1.0");
    EXPECT_EQ(s.frame->aboutDialog->Command1->text(), "&Ok");
    // Label5 and Label4 are clicked in that order, so the recorded opens hold the maker address
    // first and then the installer address.
    QTest::mouseClick(s.frame->aboutDialog->Label5, Qt::LeftButton);
    QTest::mouseClick(s.frame->aboutDialog->Label4, Qt::LeftButton);
    ASSERT_EQ(s.answers.opened.size(), 2u);
    EXPECT_EQ(s.answers.opened[0].first, editor::AboutDialog::kMakerAddress);
    EXPECT_EQ(s.answers.opened[1].first, editor::AboutDialog::kInstallerAddress);
    QTest::mouseClick(s.frame->aboutDialog->Command1, Qt::LeftButton);
    // Ok only hides the window. The same aboutWindow pointer is used again below, and the menu
    // item shows it once more.
    EXPECT_FALSE(s.frame->aboutWindow->isVisible());
    s.frame->aboutItem->trigger();
    EXPECT_TRUE(s.frame->aboutWindow->isVisible());
}

// New loads defaultAnimated.scc from the program folder. An empty scrFilename marks the document
// as unnamed, while scrFullFilename and the title hold the template's path. No file dialog opens
// and no recent entry is added.
TEST(EditorFiles, NewLoadsTheTemplateUnnamed) {
    EditorSession s;
    s.editor()->NASItem->trigger();
    editor::Form1* f = s.editor();
    const std::string templatePath = (s.folder / "defaultAnimated.scc").string();
    EXPECT_EQ(f->scrFilename, "");
    EXPECT_EQ(f->scrFullFilename, templatePath);
    EXPECT_EQ(f->windowTitle().toStdString(), templatePath);
    EXPECT_EQ(f->sprites.count(), 1);
    EXPECT_EQ(f->spr_List->text(), "Sprite 1");
    EXPECT_EQ(f->pointList->listCount(), 4);
    EXPECT_TRUE(s.answers.fileAsks.empty());
    EXPECT_TRUE(s.answers.messages.empty());
    EXPECT_TRUE(s.frame->recentFiles().entries().empty());
}

TEST(EditorFiles, LoadAddsARecentEntryAndCancelChangesNothing) {
    EditorSession s;
    const auto stars = s.script("stars.scc", kStars);
    // With a cancelled dialog, Load leaves the empty editor as it was and writes no recent entry.
    s.answers.answerCancel();
    s.editor()->LASItem->trigger();
    ASSERT_EQ(s.answers.fileAsks.size(), 1u);
    EXPECT_FALSE(s.answers.fileAsks[0].save);
    // The load filter is singular, "Script"; the unnamed-save filter is plural.
    EXPECT_EQ(s.answers.fileAsks[0].filter, "Screensaver Script |*.scc|");
    EXPECT_EQ(s.editor()->sprites.count(), 0);
    EXPECT_EQ(readBytes(s.folder / "recentFiles.txt"), "");

    s.answers.answerFile(stars);
    s.editor()->LASItem->trigger();
    editor::Form1* f = s.editor();
    EXPECT_EQ(f->scrFilename, "stars.scc");
    EXPECT_EQ(f->scrFullFilename, stars.string());
    EXPECT_EQ(f->scrName, "Night Sky");
    EXPECT_EQ(f->sprites.count(), 2);
    // recentFiles.txt holds each entry as two CRLF-ended lines, the title and then the full path.
    EXPECT_EQ(readBytes(s.folder / "recentFiles.txt"), "stars.scc\r\n" + stars.string() + "\r\n");
    EXPECT_EQ(recentItems(f->RecentFile), (std::vector<std::pair<QString, bool>>{{"stars.scc", true}}));
    // Both the editor's and the frame's recent items show the new entry.
    EXPECT_EQ(recentItems(s.frame->RecentFile), (std::vector<std::pair<QString, bool>>{{"stars.scc", true}}));
}

TEST(EditorFiles, LoadThenSaveGivesTheSameBytes) {
    EditorSession s;
    const auto stars = s.script("stars.scc", kStars);
    s.answers.answerFile(stars);
    s.editor()->LASItem->trigger();
    // Overwriting the file between load and save proves that Save writes from the document in
    // memory, not by copying the old file.
    writeBytes(stars, "overwritten below");
    s.editor()->theSaveItem->trigger();
    EXPECT_TRUE(s.answers.messages.empty());
    EXPECT_EQ(s.answers.fileAsks.size(), 1u);  // Save of a named document asks nothing
    EXPECT_EQ(readBytes(stars), kStars);
}

TEST(EditorFiles, ScriptsInASingleByteCodePageKeepTheirBytes) {
    EditorSession s;
    std::string latin = kStars;
    latin.replace(latin.find("Bright+star"), 11, "\xc9toile+brillante");  // "Etoile" with E acute in Latin-1
    latin.replace(latin.find("Night+Sky"), 9, "Nuit+\xe9toil\xe9" "e");
    const auto file = s.script("latin.scc", latin);
    s.answers.answerFile(file);
    s.editor()->LASItem->trigger();
    // In the script a "+" stands for a blank: "+" is read back as a space, and the Latin-1 byte
    // passes through unchanged.
    EXPECT_EQ(s.editor()->sprites.at(1).description, "\xc9toile brillante");
    s.editor()->theSaveItem->trigger();
    // The round trip is byte for byte, so no re-encoding of the single-byte text happens on load
    // or save.
    EXPECT_EQ(readBytes(file), latin);
}

TEST(EditorFiles, LoadThenNewThenSaveAsksForANameAndLeavesTheTemplate) {
    EditorSession s;
    s.answers.answerFile(s.script("stars.scc", kStars));
    s.editor()->LASItem->trigger();
    // New after a load must drop the loaded name, so the next Save asks for a file again.
    s.editor()->NASItem->trigger();
    const std::string templateBytes = readBytes(s.folder / "defaultAnimated.scc");
    s.editor()->dscr_Name->setText(std::string("Changed"));
    s.answers.answerCancel();
    s.editor()->theSaveItem->trigger();
    // Two asks: one from the load, one from this Save.
    ASSERT_EQ(s.answers.fileAsks.size(), 2u);
    EXPECT_TRUE(s.answers.fileAsks[1].save);
    // Cancelling writes neither to the template nor to the file loaded earlier.
    EXPECT_EQ(readBytes(s.folder / "defaultAnimated.scc"), templateBytes);
    EXPECT_EQ(readBytes(s.folder / "stars.scc"), kStars);
}

TEST(EditorFiles, SaveOfAnUnnamedDocumentAsksAndCancelWritesNothing) {
    EditorSession s;
    s.editor()->NASItem->trigger();
    const std::string templateBytes = readBytes(s.folder / "defaultAnimated.scc");

    s.answers.answerCancel();
    s.editor()->theSaveItem->trigger();
    ASSERT_EQ(s.answers.fileAsks.size(), 1u);
    EXPECT_TRUE(s.answers.fileAsks[0].save);
    // This is the plural filter, unlike Load and Save As.
    EXPECT_EQ(s.answers.fileAsks[0].filter, "Screensaver Scripts |*.scc|");
    EXPECT_EQ(s.editor()->scrFilename, "");
    EXPECT_EQ(readBytes(s.folder / "defaultAnimated.scc"), templateBytes);
    // A cancelled first Save leaves the document unnamed and writes no recent entry.
    EXPECT_EQ(readBytes(s.folder / "recentFiles.txt"), "");

    const auto target = s.folder / "mine.scc";
    s.answers.answerFile(target);
    s.editor()->theSaveItem->trigger();
    EXPECT_EQ(s.editor()->scrFilename, "mine.scc");
    EXPECT_EQ(s.editor()->scrFullFilename, target.string());
    EXPECT_EQ(readBytes(target), templateBytes);  // the template is already in the editor's own form
    EXPECT_EQ(readBytes(s.folder / "defaultAnimated.scc"), templateBytes);
    // The first named save adds the file to the recent list.
    EXPECT_EQ(s.frame->recentFiles().entries().at(0).title, "mine.scc");

    // Now named: the next Save writes without asking.
    s.editor()->dscr_Name->setText(std::string("Renamed"));
    s.editor()->theSaveItem->trigger();
    EXPECT_EQ(s.answers.fileAsks.size(), 2u);
    // The name field is written between "&" separators right after the "[scrScript]" tag.
    EXPECT_NE(readBytes(target).find("[scrScript]&Renamed&"), std::string::npos);
}

TEST(EditorFiles, ADocumentTitledLikeTheTemplateCountsAsUnnamed) {
    EditorSession s;
    const auto copy = s.script("defaultAnimated.scc", kStars);  // in the program folder itself
    s.answers.answerFile(copy);
    s.editor()->LASItem->trigger();
    EXPECT_EQ(s.editor()->scrFilename, "defaultAnimated.scc");
    s.answers.answerCancel();
    s.editor()->theSaveItem->trigger();
    // Two asks: the load and this Save, which treats the template's file name as unnamed.
    ASSERT_EQ(s.answers.fileAsks.size(), 2u);
    EXPECT_TRUE(s.answers.fileAsks[1].save);
}

TEST(EditorFiles, SaveAsWritesUnderTheNewNameAndCancelWritesNothing) {
    EditorSession s;
    const auto stars = s.script("stars.scc", kStars);
    s.answers.answerFile(stars);
    s.editor()->LASItem->trigger();

    s.answers.answerCancel();
    s.editor()->saveasItem->trigger();
    ASSERT_EQ(s.answers.fileAsks.size(), 2u);
    // Save As uses the singular filter, like Load.
    EXPECT_EQ(s.answers.fileAsks[1].filter, "Screensaver Script |*.scc|");
    EXPECT_EQ(s.editor()->scrFilename, "stars.scc");
    // The cancelled Save As leaves the name and the one recent entry as they were.
    EXPECT_EQ(s.frame->recentFiles().entries().size(), 1u);

    const auto copy = s.folder / "copy.scc";
    s.answers.answerFile(copy);
    s.editor()->saveasItem->trigger();
    EXPECT_EQ(readBytes(copy), kStars);
    EXPECT_EQ(s.editor()->scrFilename, "copy.scc");
    EXPECT_EQ(s.editor()->scrFullFilename, copy.string());
    EXPECT_EQ(s.editor()->windowTitle().toStdString(), copy.string());
    // The newest entry comes first.
    EXPECT_EQ(recentItems(s.editor()->RecentFile),
              (std::vector<std::pair<QString, bool>>{{"copy.scc", true}, {"stars.scc", true}}));
}

TEST(EditorFiles, MusicValueAndLoopBox) {
    // Each case gives the music field of a script, the loop box state before loading, the path the
    // editor should show, and the box state after loading.
    struct Case {
        std::string music;
        bool loopBefore;
        std::string shownMusic;
        bool loopAfter;
    };
    // A field "path|1" checks the box and "path|0" clears it; "|0" gives an empty path. A field
    // with no "|" leaves the box as it was before the load.
    const std::vector<Case> cases = {
        {"C:\\m\\song.mp3|1", false, "C:\\m\\song.mp3", true},
        {"C:\\m\\song.mp3|0", true, "C:\\m\\song.mp3", false},
        {"|0", true, "", false},
        {"C:\\m\\plain.mp3", false, "C:\\m\\plain.mp3", false},
        {"C:\\m\\plain.mp3", true, "C:\\m\\plain.mp3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.music);
        EditorSession s;
        editor::Form1* f = s.editor();
        f->bg_Loop->setChecked(c.loopBefore);
        // The smallest script the loader accepts here: name "n", the music field, four zero
        // fields, and no sprites.
        std::string script = "\r\n[scrScript]&n&" + c.music + "&0&0&0&0&\r\n";
        // A return of 0 means the load succeeded.
        ASSERT_EQ(f->loadAnimatedScreensaver(s.script("m.scc", script).string()), 0);
        EXPECT_EQ(f->dscr_Description->textStd(), c.shownMusic);
        EXPECT_EQ(f->scrMusic, c.shownMusic);
        EXPECT_EQ(f->bg_Loop->isChecked(), c.loopAfter);
        // A script with no sprites: lists stay empty and nothing is selected.
        EXPECT_EQ(f->spr_List->listCount(), 0);
        EXPECT_EQ(f->currentSprite, -1);
        f->scrFilename = "m.scc";
        // With the box checked, the saved field becomes the shown path followed by "|1", whatever
        // the loaded flag was.
        f->bg_Loop->setChecked(true);
        f->theSave_Click();
        EXPECT_NE(readBytes(s.folder / "m.scc").find("&" + c.shownMusic + "|1&"), std::string::npos);
    }
}

TEST(EditorFiles, NoMusicValueStopsALoadHalfway) {
    // The flag part is read as its leading number rounded to a whole value, of any size; the
    // music may have any number of "|" parts.
    std::string manyParts = "x.mp3";
    // Builds "x.mp3|1|2|...|20". Only the part right after the path counts; here it is 1, so the
    // box ends checked.
    for (int i = 1; i <= 20; ++i) manyParts += "|" + std::to_string(i);
    struct Case {
        std::string music;
        std::string shownMusic;
        bool loop;
    };
    // Worked values: 0.4 rounds to 0 and clears the box, -0.6 rounds to -1 and checks it, and
    // "yes" has no leading number and clears it. 70000, -40000 and 1e999 are nonzero and check it.
    const std::vector<Case> cases = {
        {"x.mp3|70000", "x.mp3", true},      {"x.mp3|-40000", "x.mp3", true}, {"x.mp3|1e999", "x.mp3", true},
        {"x.mp3|0.4", "x.mp3", false},        {"x.mp3|-0.6", "x.mp3", true},   {"x.mp3|yes", "x.mp3", false},
        {manyParts, "x.mp3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.music);
        EditorSession s;
        // Loading a first script means the tested load replaces an open document.
        s.answers.answerFile(s.script("old.scc", kStars));
        s.editor()->LASItem->trigger();
        // Setting the box opposite to the expected result proves the load really sets it.
        s.editor()->bg_Loop->setChecked(!c.loop);
        std::string script = kStars;
        const std::string music = "C:\\music\\calm+night.mp3|1";
        // Swaps only the music field of kStars; the rest of the script stays valid.
        script.replace(script.find(music), music.size(), c.music);
        const auto file = s.script("music.scc", script);
        s.answers.answerFile(file);
        s.editor()->LASItem->trigger();
        editor::Form1* f = s.editor();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(s.answers.messages.empty());
        EXPECT_EQ(f->scrMusic, c.shownMusic);
        EXPECT_EQ(f->dscr_Description->textStd(), c.shownMusic);
        EXPECT_EQ(f->bg_Loop->isChecked(), c.loop);
        // The load went to its end: first sprite and path selected, named, listed.
        EXPECT_EQ(f->spr_List->listIndex(), 0);
        EXPECT_EQ(f->pathList->listIndex(), 0);
        EXPECT_EQ(f->pointList->listCount(), 3);
        EXPECT_EQ(f->scrFilename, "music.scc");
        EXPECT_EQ(f->scrFullFilename, file.string());
        // A recent entry with the new title and path shows the load finished.
        EXPECT_EQ(s.frame->recentFiles().entries().at(0), (editor::RecentEntry{"music.scc", file.string()}));
    }
}

TEST(EditorFiles, ACorruptFileShowsTheMessageClosesTheWindowAndLeavesNoRecentEntry) {
    EditorSession s;
    const auto bad = s.script("bad.scc", "this is no screensaver script\r\n");
    s.answers.answerFile(bad);
    // This goes through the frame's Load while the editor window is open.
    s.frame->LASItem->trigger();
    ASSERT_EQ(s.answers.messages.size(), 1u);
    EXPECT_EQ(s.answers.messages[0].toStdString(), kLoadFailed);
    // A failed load closes the editor window, and the frame's menus return.
    EXPECT_EQ(s.frame->editorWindow(), nullptr);
    EXPECT_EQ(menuTitles(s.frame->menuBar()), (std::vector<QString>{"File", "Help"}));
    EXPECT_TRUE(s.frame->recentFiles().entries().empty());
    EXPECT_EQ(readBytes(s.folder / "recentFiles.txt"), "");
    editor_test::flushDeletes();
    // After deferred deletion, only the welcome sub-window remains.
    EXPECT_EQ(s.frame->mdiArea->subWindowList().size(), 1);  // only the welcome window is left
}

// Load and the recent files read only regular files of a script's size: a FIFO does not hang
// the window, and a file larger than any script is not taken in; both give the load-failure
// message, and the recent entry goes.
TEST(EditorFiles, AFifoOrAnOversizedFileGivesTheLoadFailureMessage) {
    // Each entry pairs a label with a maker that builds the bad file in the session folder and
    // returns its path.
    const std::pair<const char*, std::function<std::filesystem::path(const EditorSession&)>> files[] = {
        {"FIFO", [](const EditorSession& s) {
             editor_test::makeFifo(s.folder / "pipe.scc");
             return s.folder / "pipe.scc";
         }},
        {"oversized", [](const EditorSession& s) {
             const auto big = s.script("big.scc", kStars);
             // One byte over the largest size a script may have.
             std::filesystem::resize_file(big, editor::Module1::kLargestScriptBytes + 1);
             return big;
         }},
    };
    for (const auto& [name, make] : files) {
        for (const bool recent : {false, true}) {
            SCOPED_TRACE(std::string(name) + (recent ? " from the recent files" : " by Load"));
            EditorSession s;
            const std::filesystem::path file = make(s);
            // A load that waited for a writer would wait until the pipe is opened, long after.
            const editor_test::FifoRelease release(s.folder / "pipe.scc", std::chrono::seconds(120));
            const auto began = std::chrono::steady_clock::now();
            if (recent) {
                // Seeds the list with (full path, title) so that RecentFile[0] names the bad file.
                s.frame->addRecentFile(file.string(), file.filename().string());
                s.frame->RecentFile[0]->trigger();
            } else {
                s.answers.answerFile(file);
                s.frame->LASItem->trigger();
            }
            // The load must fail fast: within two seconds, as widened by generous().
            EXPECT_LT(std::chrono::steady_clock::now() - began, testing_support::generous(std::chrono::seconds(2)));
            ASSERT_EQ(s.answers.messages.size(), 1u);
            EXPECT_EQ(s.answers.messages[0].toStdString(), kLoadFailed);
            EXPECT_EQ(s.frame->editorWindow(), nullptr);
            // The failed entry is dropped from the recent list.
            EXPECT_TRUE(s.frame->recentFiles().entries().empty());
        }
    }
}

TEST(EditorFiles, SaveRefusesValuesTheScriptCannotCarry) {
    EditorSession s;
    const auto stars = s.script("stars.scc", kStars);
    s.answers.answerFile(stars);
    s.editor()->LASItem->trigger();
    // Puts a "+" into a sprite name. Since "+" in the script stands for a blank, the name could
    // not be written back as it is.
    s.editor()->sprites.at(1).name = "Star+1";
    s.editor()->theSaveItem->trigger();
    s.editor()->saveasItem->trigger();
    // Save and Save As each refuse with the same message, naming the sprite and the character.
    ASSERT_EQ(s.answers.messages.size(), 2u);
    EXPECT_TRUE(s.answers.messages[0].startsWith("The sprite \"Star+1\": its name holds \"+\"."));
    EXPECT_EQ(s.answers.messages[1], s.answers.messages[0]);
    EXPECT_EQ(s.answers.fileAsks.size(), 1u);  // Save As did not even ask
    // The file on disk is untouched.
    EXPECT_EQ(readBytes(stars), kStars);
}

TEST(EditorFiles, AFailedWriteTellsTheUserAndKeepsTheOldFile) {
    EditorSession s;
    const auto stars = s.script("stars.scc", kStars);
    s.answers.answerFile(stars);
    s.editor()->LASItem->trigger();
    // The target folder does not exist, so the write fails.
    s.answers.answerFile(s.folder / "no such folder" / "x.scc");
    s.editor()->saveasItem->trigger();
    ASSERT_EQ(s.answers.messages.size(), 1u);
    EXPECT_TRUE(s.answers.messages[0].contains("could not be written")) << s.answers.messages[0].toStdString();
    // The failed Save As keeps the old name and the old file.
    EXPECT_EQ(s.editor()->scrFilename, "stars.scc");  // Save As changed nothing

    s.editor()->scrFullFilename = (s.folder / "Tutorial").string();  // a folder cannot be replaced
    s.editor()->theSaveItem->trigger();
    ASSERT_EQ(s.answers.messages.size(), 2u);
    // The failed Save leaves the folder standing and adds one more message.
    EXPECT_TRUE(std::filesystem::is_directory(s.folder / "Tutorial"));
}

TEST(EditorRecentFiles, SixOpenedFilesLeaveFiveNewestFirstInBothMenus) {
    EditorSession s;
    // Six different files are loaded in order; only five slots exist, so show1 drops out.
    for (int i = 1; i <= 6; ++i) {
        s.answers.answerFile(s.script("show" + std::to_string(i) + ".scc", kStars));
        s.editor()->LASItem->trigger();
    }
    const std::vector<std::pair<QString, bool>> expected = {
        {"show6.scc", true}, {"show5.scc", true}, {"show4.scc", true}, {"show3.scc", true}, {"show2.scc", true}};
    EXPECT_EQ(recentItems(s.frame->RecentFile), expected);
    EXPECT_EQ(recentItems(s.editor()->RecentFile), expected);  // without waiting for the timer
    const std::string file = readBytes(s.folder / "recentFiles.txt");
    EXPECT_EQ(file.find("show1"), std::string::npos);
    // The newest entry heads the file.
    EXPECT_EQ(file.find("show6.scc\r\n"), 0u);
}

TEST(EditorRecentFiles, EachItemOpensTheFileItShows) {
    EditorSession s;
    for (const char* name : {"a.scc", "b.scc", "c.scc"}) {
        std::string script = kStars;
        // Each copy gets its own script name, "Show a" and so on, so the test can tell which file
        // opened.
        script.replace(script.find("Night+Sky"), 9, std::string("Show+") + name[0]);
        s.answers.answerFile(s.script(name, script));
        s.editor()->LASItem->trigger();
    }
    // Items: c, b, a. Clicking the editor window's item 2 opens a.scc.
    s.editor()->RecentFile[2]->trigger();
    // The script's "+" is read as a blank in the name.
    EXPECT_EQ(s.editor()->scrName, "Show a");
    EXPECT_EQ(s.editor()->scrFilename, "a.scc");
    s.editor()->RecentFile[0]->trigger();
    EXPECT_EQ(s.editor()->scrName, "Show c");
    // Opening again a listed title does not reorder the list.
    EXPECT_EQ(recentItems(s.editor()->RecentFile).front().first, "c.scc");
}

TEST(EditorRecentFiles, AnEntryWhoseFileIsGoneIsDroppedFromBothMenus) {
    EditorSession s;
    const auto a = s.script("a.scc", kStars);
    const auto b = s.script("b.scc", kStars);
    s.answers.answerFile(a);
    s.editor()->LASItem->trigger();
    s.answers.answerFile(b);
    s.editor()->LASItem->trigger();
    // Deleting a.scc makes RecentFile[1] name a missing file, because b.scc is newest and stands
    // at 0.
    std::filesystem::remove(a);
    s.editor()->RecentFile[1]->trigger();
    ASSERT_EQ(s.answers.messages.size(), 1u);
    EXPECT_EQ(s.answers.messages[0].toStdString(), kLoadFailed);
    EXPECT_EQ(s.frame->editorWindow(), nullptr);
    EXPECT_EQ(recentItems(s.frame->RecentFile), (std::vector<std::pair<QString, bool>>{{"b.scc", true}}));
    // The dropped entry is gone from recentFiles.txt too, and the other stays in the two-line
    // form.
    EXPECT_EQ(readBytes(s.folder / "recentFiles.txt"), "b.scc\r\n" + b.string() + "\r\n");
    s.frame->RecentFile[0]->trigger();
    ASSERT_NE(s.editor(), nullptr);
    EXPECT_EQ(s.editor()->scrFilename, "b.scc");
    // The remaining entry still opens, and the new editor window's menu shows only that entry.
    EXPECT_EQ(recentItems(s.editor()->RecentFile), (std::vector<std::pair<QString, bool>>{{"b.scc", true}}));
}

TEST(EditorRecentFiles, AFileNameWithALineBreakOpensButIsNotListed) {
    EditorSession s;
    const auto a = s.script("a.scc", kStars);
    s.answers.answerFile(a);
    s.editor()->LASItem->trigger();
    // A name holding a line break would split an entry across the line-based recentFiles.txt. Such
    // a name loads normally but is never added to the list.
    const auto odd = s.script("two\nlines.scc", kStars);
    s.answers.answerFile(odd);
    s.editor()->LASItem->trigger();
    EXPECT_EQ(s.editor()->scrFilename, "two\nlines.scc");
    EXPECT_EQ(s.editor()->sprites.count(), 2);
    // Save As under such a name writes the file and leaves the list as it was.
    const auto copy = s.folder / "copy\r.scc";
    s.answers.answerFile(copy);
    s.editor()->saveasItem->trigger();
    EXPECT_EQ(readBytes(copy), kStars);
    const std::string listed = "a.scc\r\n" + a.string() + "\r\n";
    EXPECT_EQ(readBytes(s.folder / "recentFiles.txt"), listed);
    EXPECT_EQ(recentItems(s.frame->RecentFile), (std::vector<std::pair<QString, bool>>{{"a.scc", true}}));
    EXPECT_EQ(recentItems(s.editor()->RecentFile), (std::vector<std::pair<QString, bool>>{{"a.scc", true}}));
    // The first visible item is still a.scc, and it opens that file.
    s.editor()->RecentFile[0]->trigger();
    EXPECT_EQ(s.editor()->scrFullFilename, a.string());
}

TEST(EditorRecentFiles, ClearEmptiesTheFileAndBothMenus) {
    EditorSession s;
    s.answers.answerFile(s.script("a.scc", kStars));
    s.editor()->LASItem->trigger();
    // The item's name is spelled clearRecetItem as declared.
    s.editor()->clearRecetItem->trigger();
    EXPECT_EQ(readBytes(s.folder / "recentFiles.txt"), "");
    const std::vector<std::pair<QString, bool>> none = {{"No Recent Files", false}};
    EXPECT_EQ(recentItems(s.frame->RecentFile), none);
    EXPECT_EQ(recentItems(s.editor()->RecentFile), none);
    // Clearing sets fileUpdate and starts Timer1. Calling Timer1_Timer directly runs the timer's
    // work without waiting and resets the flag.
    EXPECT_TRUE(s.frame->fileUpdate);
    EXPECT_TRUE(s.frame->Timer1.isActive());
    s.frame->Timer1_Timer();
    EXPECT_FALSE(s.frame->fileUpdate);
}

TEST(EditorRecentFiles, TitlesShowAmpersandsAsThemselves) {
    EditorSession s;
    s.answers.answerFile(s.script("rock&roll.scc", kStars));
    s.editor()->LASItem->trigger();
    // The caption doubles "&" so Qt does not take it as a mnemonic marker. text() returns the
    // doubled form.
    EXPECT_EQ(s.editor()->RecentFile[0]->text(), "rock&&roll.scc");
    EXPECT_EQ(s.frame->RecentFile[0]->text(), "rock&&roll.scc");
    s.editor()->RecentFile[0]->trigger();
    EXPECT_TRUE(s.answers.messages.empty());
    // Opening from the item uses the real name with a single "&".
    EXPECT_EQ(s.editor()->scrFilename, "rock&roll.scc");
}

TEST(EditorRecentFiles, ThreeEntriesShowThreeItems) {
    // Builds a frame by hand, not through EditorSession, so recentFiles.txt can be seeded before
    // MDIForm_Load reads it.
    editor_test::ProgramFolder folder;
    writeBytes(folder / "recentFiles.txt", "a.scc\r\n/x/a.scc\r\nb.scc\r\n/x/b.scc\r\nc.scc\r\n/x/c.scc\r\n");
    // The Qt application must exist before any widget is made.
    editor_test::qtApp();
    editor_test::ScriptedServices answers;
    editor::MainFrm frame(answers.services, folder.path());
    frame.MDIForm_Load();
    // Entries keep the file's order, oldest line first.
    EXPECT_EQ(recentItems(frame.RecentFile),
              (std::vector<std::pair<QString, bool>>{{"a.scc", true}, {"b.scc", true}, {"c.scc", true}}));
    EXPECT_EQ(frame.recentFiles().entries().at(1).path, "/x/b.scc");
    // Slots beyond the three entries stay hidden.
    EXPECT_FALSE(frame.RecentFile[3]->isVisible());
    EXPECT_FALSE(frame.RecentFile[4]->isVisible());
}

}  // namespace
