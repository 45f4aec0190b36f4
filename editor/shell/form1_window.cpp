/*
 * Builds the editor window and its menus, loads its starting data and governs its closing. The
 * constructor lays out the tabs, a status link, the effect panel and a hidden font tester, then
 * the menus and canvas controls, and starts a timer that rereads the recent files. Form_Load later
 * fills the core list, image lines, effect catalogue and recent files. While a build runs, a close
 * is deferred and the compiler is asked to stop. Most menu commands pass on to the frame window.
 */
#include "editor/shell/form1.h"
#include "editor/shell/mainfrm.h"

#include "editor/forms/clickable_label.h"
#include "editor/forms/menu_command.h"
#include "editor/forms/twips.h"
#include "editor/forms/vb_errors.h"

#include <QEvent>
#include <QMdiSubWindow>

namespace editor {

Form1::Form1(MainFrm& frame, forms::FormServices& services, std::filesystem::path programFolder)
    : mainFrm(frame),
      services(services),
      programFolder(std::move(programFolder)) {
    QFont font("MS Sans Serif");
    font.setPointSize(8);
    setFont(font);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // The client size is held in twips and converted to pixels; a fixed size means the window
    // cannot be resized.
    setFixedSize(forms::pixels(kClientWidthTwips), forms::pixels(kClientHeightTwips));
    setWindowTitle("Editor Window");

    theTab = new forms::TabControl(this);
    forms::place(theTab, 120, 120, 6615, 4215);
    placeDetailsTab(theTab->addTab("&Screensaver Details"));
    placeSpritesTab(theTab->addTab("Sprites"));
    placePathsTab(theTab->addTab("Paths"));
    theTab->setCurrentTab(0);
    placeStatusLabel();
    placeEffectPanel();

    // Never shown: only its font name is set, to learn whether a font is installed.
    fontTester = new QLabel("Label15", this);
    forms::place(fontTester, 2880, 2160, 1215, 495);
    fontTester->hide();

    // This is the default filter of the shared save dialog; theSave_Click and makeScreensaver set
    // their own filters before showing it.
    dlg2.filter = "Screensaver Script |*.scc|";
    // Every 5000 ms (5 s) Timer3_Timer runs under guardEvent and rereads the recent files if the
    // frame window flags an update; windowClosed stops the timer.
    Timer3.setInterval(5000);
    connect(&Timer3, &QTimer::timeout, this, [this] { forms::guardEvent("Form1.Timer3_Timer", [this] { Timer3_Timer(); }); });
    Timer3.start();

    buildMenus();
    placeCanvasControls();
}

void Form1::placeStatusLabel() {
    // The status label opens the tutorials when clicked.
    auto* status = new forms::ClickableLabel("Clueless? Need Help? Click here to launch the tutorials", this);
    status->clickName = "Form1.theStatus_Click";
    QFont font("MS Sans Serif");
    font.setPointSize(12);
    font.setUnderline(true);
    status->setFont(font);
    status->setStyleSheet("color: #0000FF; background: transparent;");
    status->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    status->setCursor(Qt::PointingHandCursor);
    // This label and the Help menu's Tutorials item both open the tutorials through the frame
    // window.
    status->onClick = [this] { theStatus_Click(); };
    forms::place(status, 120, 4440, 6735, 375);
    theStatus = status;
}

void Form1::buildMenus() {
    fileMenu = new QMenu("File", this);
    NASItem = fileMenu->addAction("New Animated Screensaver");
    NASItem->setShortcut(QKeySequence("Ctrl+N"));
    forms::connectCommand(NASItem, "Form1.NAS_Click", [this] { NAS_Click(); });
    LASItem = fileMenu->addAction("Load Animated Screensaver");
    LASItem->setShortcut(QKeySequence("Ctrl+O"));
    forms::connectCommand(LASItem, "Form1.LAS_Click", [this] { LAS_Click(); });
    fileMenu->addSeparator();
    makeScreensaverItem = fileMenu->addAction("Make Screensaver");
    makeScreensaverItem->setShortcut(QKeySequence("Ctrl+M"));
    forms::connectCommand(makeScreensaverItem, "Form1.makeScreensaver_Click", [this] { makeScreensaver_Click(); });
    fileMenu->addSeparator();
    theSaveItem = fileMenu->addAction("Save");
    theSaveItem->setShortcut(QKeySequence("Ctrl+S"));
    forms::connectCommand(theSaveItem, "Form1.theSave_Click", [this] { theSave_Click(); });
    saveasItem = fileMenu->addAction("Save As");
    forms::connectCommand(saveasItem, "Form1.saveas_Click", [this] { saveas_Click(); });
    fileMenu->addSeparator();
    exitItem = fileMenu->addAction("Close Window");
    forms::connectCommand(exitItem, "Form1.exit_Click", [this] { exit_Click(); });
    fileMenu->addSeparator();
    clearRecetItem = fileMenu->addAction("Clear Recent Files");
    forms::connectCommand(clearRecetItem, "Form1.clearRecet_Click", [this] { clearRecet_Click(); });
    fileMenu->addSeparator();
    // The five recent-file slots start hidden and disabled. loadRecentFiles passes them to
    // showRecentItems with the stored entries, and slot i hands index i to the frame window.
    for (int i = 0; i < 5; ++i) {
        RecentFile[i] = fileMenu->addAction("Recent File");
        RecentFile[i]->setVisible(false);
        RecentFile[i]->setEnabled(false);
        forms::connectCommand(RecentFile[i], "Form1.RecentFile_Click", [this, i] { RecentFile_Click(i); });
    }
    fileMenu->addSeparator();
    realexitItem = fileMenu->addAction("Exit");
    forms::connectCommand(realexitItem, "Form1.realexit_Click", [this] { realexit_Click(); });

    editMenu = new QMenu("Edit", this);
    undoItem = editMenu->addAction("Undo");
    undoItem->setShortcut(QKeySequence("Ctrl+Z"));
    editMenu->menuAction()->setVisible(false);

    helpMenu = new QMenu("Help", this);
    tutorialsItem = helpMenu->addAction("Tutorials");
    tutorialsItem->setShortcut(QKeySequence("F1"));
    forms::connectCommand(tutorialsItem, "Form1.tutorials_Click", [this] { tutorials_Click(); });
}

// The loader's path must be set before loadCores, which, given an empty name, clears the core list
// and refills it from the descriptors it can read.
void Form1::Form_Load() {
    coreLoader.setPath(programFolder);
    loadCores("");
    // A program folder without a usable core leaves the list empty, with nothing to select.
    if (coreList->listCount() > 0) coreList->setListIndex(0);
    pointEditing.scene.loadImageLines();
    fillEffectCatalogue(effectCatalogue);
    loadRecentFiles();
}

// makeScreensaver_Click watches this form through a QPointer and returns without touching it once
// the form is destroyed; the compile keeps its own shared copy of the stop request.
Form1::~Form1() {
    // A build still waiting on the stack must not outlive the window unnoticed.
    if (buildStop_) buildStop_->request();
}

// Allows a close only when no build is running. Otherwise it records the request and asks the
// compiler to stop, and makeScreensaver_Click calls closeWindow once the build has returned.
bool Form1::mayCloseWindow() {
    if (!building_) return true;
    closeAfterBuild_ = true;
    if (buildStop_) buildStop_->request();
    return false;
}

// Because of closed_, a second call does nothing. When the parent is an MDI sub-window it is
// closed first, and then windowClosed stops the timer.
void Form1::closeWindow() {
    if (closed_ || !mayCloseWindow()) return;
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) window->close();
    windowClosed();
}

void Form1::windowClosed() {
    closed_ = true;
    Timer3.stop();
}

void Form1::showMessage(const std::string& text) { services.messages->show(this, qs(text)); }

void Form1::NAS_Click() { mainFrm.NAS_Click(); }
void Form1::LAS_Click() { mainFrm.LAS_Click(); }
void Form1::exit_Click() { closeWindow(); }
void Form1::realexit_Click() { mainFrm.endProgram(); }
void Form1::tutorials_Click() { mainFrm.tutorials_Click(); }
void Form1::theStatus_Click() { mainFrm.tutorials_Click(); }
// Records this window as the frame window's current form.
void Form1::Form_GotFocus() { mainFrm.currentForm = this; }

}  // namespace editor
