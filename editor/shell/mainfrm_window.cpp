/*
 * Builds the frame window and manages the child windows in its workspace. The constructor sets up
 * the scrolling client area, the Load dialog's filter, the timer and the frame's own File and Help
 * menus. MDIForm_Load then adds the welcome window, sets the caption and fills the recent items.
 * openEditorWindow keeps at most one editor window open and puts the editor's menus in the bar;
 * editorWindowClosed puts the frame's menus back. About and the tutorial window are created once
 * and shown again on later clicks.
 */
#include "editor/shell/about_dialog.h"
#include "editor/shell/form1.h"
#include "editor/shell/help_window.h"
#include "editor/shell/mainfrm.h"
#include "editor/shell/welcome_window.h"

#include "editor/forms/font_check.h"
#include "editor/forms/menu_command.h"
#include "editor/forms/twips.h"
#include "editor/forms/vb_errors.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QMdiSubWindow>

#include <algorithm>

namespace editor {

MainFrm::MainFrm(forms::FormServices& services, std::filesystem::path programFolder)
    : services(services),
      programFolder(std::move(programFolder)),
      recent_(this->programFolder / RecentFilesList::kFileName) {
    forms::installFontStandIns();
    // A child window that reaches past the frame's area (the 1024 x 768 canvas on a laptop
    // screen) is brought into view with the scroll bars or the wheel; the child keeps its own
    // coordinates.
    frameArea = new forms::FrameArea(this);
    mdiArea = frameArea->workspace();
    // The application workspace colour of the system.
    mdiArea->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(frameArea);
    // The editor's Form_GotFocus runs each time its sub-window becomes active. The checks skip the
    // welcome, About and help windows, and an editor that has been deleted.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (window && editorWindow_ && window == editorWindow_.data() && editor_)
            forms::guardEvent("Form1.Form_GotFocus", [this] { editor_->Form_GotFocus(); });
    });

    dlg.filter = "Screensaver Script |*.scc|";
    Timer1.setInterval(10000);
    connect(&Timer1, &QTimer::timeout, this, [this] { forms::guardEvent("mainFrm.Timer1_Timer", [this] { Timer1_Timer(); }); });

    endProgram = [] { QCoreApplication::exit(0); };
    buildMenus();
    showMenus({fileMenu, helpMenu});
}

MainFrm::~MainFrm() = default;

void MainFrm::buildMenus() {
    fileMenu = new QMenu("File", this);
    NASItem = fileMenu->addAction("New Animated Screensaver");
    forms::connectCommand(NASItem, "mainFrm.NAS_Click", [this] { NAS_Click(); });
    LASItem = fileMenu->addAction("Load Animated Screensaver");
    forms::connectCommand(LASItem, "mainFrm.LAS_Click", [this] { LAS_Click(); });
    fileMenu->addSeparator();
    saveItem = fileMenu->addAction("Save");
    saveAsItem = fileMenu->addAction("Save As");
    fileMenu->addSeparator();
    clearrecentItem = fileMenu->addAction("Clear Recent Files");
    forms::connectCommand(clearrecentItem, "mainFrm.clearrecent_Click", [this] { clearrecent_Click(); });
    fileMenu->addSeparator();
    // There are five items, one per list entry. Each starts hidden and disabled until
    // showRecentItems fills it, and its lambda captures its own index i.
    for (int i = 0; i < 5; ++i) {
        RecentFile[i] = fileMenu->addAction("Recent File");
        RecentFile[i]->setVisible(false);
        RecentFile[i]->setEnabled(false);
        forms::connectCommand(RecentFile[i], "mainFrm.RecentFile_Click", [this, i] { RecentFile_Click(i); });
    }
    fileMenu->addSeparator();
    exitItem = fileMenu->addAction("Exit");
    forms::connectCommand(exitItem, "mainFrm.exit_Click", [this] { exit_Click(); });

    helpMenu = new QMenu("Help", this);
    tutorialsItem = helpMenu->addAction("Tutorials");
    forms::connectCommand(tutorialsItem, "mainFrm.tutorials_Click", [this] { tutorials_Click(); });
    helpMenu->addSeparator();
    aboutItem = helpMenu->addAction("About Brel Screensaver Editor...");
    forms::connectCommand(aboutItem, "mainFrm.about_Click", [this] { about_Click(); });
}

void MainFrm::showMenus(const QList<QMenu*>& menus) {
    menuBar()->clear();
    for (QMenu* menu : menus) menuBar()->addMenu(menu);
}

void MainFrm::MDIForm_Load() {
    welcome = new Form2;
    welcomeWindow = new forms::FormWindow(welcome, Form2::kWidthTwips, Form2::kHeightTwips);
    welcomeWindow->setWindowTitle(" ");
    welcomeWindow->setAttribute(Qt::WA_DeleteOnClose);
    mdiArea->addSubWindow(welcomeWindow);
    // Form_Load gets the frame's outer size, which main lets settle after maximising.
    welcome->Form_Load(welcomeWindow, frameGeometry().size());
    welcomeWindow->show();

    // The minor and revision numbers are appended with no separator, so 2 and 5 give "Version
    // 1.25".
    setWindowTitle(QString("Brel Screensaver Editor Version 1.%1%2")
                       .arg(BREL_EDITOR_VERSION_MINOR)
                       .arg(BREL_EDITOR_VERSION_REVISION));
    readRecentFiles();
}

Form1* MainFrm::editorWindow() const {
    // A form that still exists but whose isClosed() reports true counts as not open.
    if (!editor_ || editor_->isClosed()) return nullptr;
    return editor_.data();
}

Form1* MainFrm::openEditorWindow() {
    if (Form1* open = editorWindow()) return open;
    auto* form = new Form1(*this, services, programFolder);
    auto* window = new forms::FormWindow(form);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window asks the form before it closes. Once closed, it tells the form and then the
    // frame, which puts the frame's menus back.
    window->mayClose = [form] { return form->mayCloseWindow(); };
    window->onClosed = [this, form] {
        form->windowClosed();
        editorWindowClosed(form);
    };
    mdiArea->addSubWindow(window);
    editor_ = form;
    editorWindow_ = window;
    form->Form_Load();
    showMenus(form->menus());
    window->move(0, 0);
    window->show();
    return form;
}

void MainFrm::editorWindowClosed(Form1* form) {
    if (form != editor_.data()) return;
    showMenus({fileMenu, helpMenu});
    if (currentForm == form) currentForm = nullptr;
}

void MainFrm::exit_Click() { endProgram(); }

void MainFrm::about_Click() {
    // The window is created only once. The dialog's hideWindow only hides it, so later clicks show
    // the same window again.
    if (!aboutWindow) {
        aboutDialog = new AboutDialog(services);
        aboutWindow = new forms::FormWindow(aboutDialog, AboutDialog::kWidthTwips, AboutDialog::kHeightTwips);
        aboutWindow->setWindowTitle("About Brel Screensaver Editor...");
        aboutDialog->hideWindow = [this] { aboutWindow->hide(); };
        mdiArea->addSubWindow(aboutWindow);
    }
    aboutWindow->show();
    mdiArea->setActiveSubWindow(aboutWindow);
}

void MainFrm::tutorials_Click() {
    const std::filesystem::path folder = programFolder / "Tutorial";
    // The desktop's program for the page is tried first; only when shell->open fails does the
    // built-in help window show it.
    if (services.shell->open("tutIndex.html", QString::fromStdString(folder.string()))) return;
    showHelpWindow(folder / "tutIndex.html");
}

void MainFrm::showHelpWindow(const std::filesystem::path& page) {
    // There is one help window at a time. It is deleted on close, which nulls the pointer, so the
    // next click creates it again.
    if (!helpWindow) {
        helpPage = new HelpWindow(page);
        helpWindow = mdiArea->addSubWindow(helpPage);
        helpWindow->setAttribute(Qt::WA_DeleteOnClose);
        helpWindow->setWindowTitle(helpPage->documentTitle().isEmpty() ? QString("Tutorials")
                                                                       : helpPage->documentTitle());
        // At the top right of the frame's view, beside the editor window where there is room.
        const QRect view = frameArea->visibleRect();
        // The window is at most 760 by 600. For a view 1000 wide from left 0, the width is 760 and
        // the left edge is 1000 - 760 = 240. For a view 500 wide, the width is 500 and the left
        // edge is 0.
        const QSize size(std::min(view.width(), 760), std::min(view.height(), 600));
        helpWindow->resize(size);
        helpWindow->move(std::max(view.left(), view.right() + 1 - size.width()), view.top());
    }
    helpWindow->show();
    mdiArea->setActiveSubWindow(helpWindow);
}

}  // namespace editor
