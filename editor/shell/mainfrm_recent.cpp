/*
 * Keeps the frame's recent-file list, its File menu items and the editor window's copy in step.
 * Each change is saved to the list file, read back into the items and flagged, so the editor
 * window reloads its own items. Each change sets fileUpdate; after Clear Recent Files, Timer1
 * resets it ten seconds later.
 */
#include "editor/shell/form1.h"
#include "editor/shell/mainfrm.h"
#include "editor/shell/recent_menu.h"

#include "editor/forms/vb_errors.h"

namespace editor {

void MainFrm::readRecentFiles() {
    // A read failure is passed over, and the items then show whatever entries the list holds after
    // it.
    forms::resumeNext([this] { recent_.read(); });
    showRecentItems(RecentFile, recent_.entries());
}

void MainFrm::saveRecentFiles() { recent_.save(); }

void MainFrm::flagRecentFilesChanged() {
    fileUpdate = true;
    // The editor window's copy follows at once, so that its items open what they show.
    if (Form1* form = editorWindow()) form->loadRecentFiles();
}

void MainFrm::addRecentFile(const std::string& theFile, const std::string& fileTitle) {
    if (!recent_.add(theFile, fileTitle)) return;
    // A program folder that cannot be written must not stop the command that opened or saved.
    forms::resumeNext([this] { saveRecentFiles(); });
    readRecentFiles();
    flagRecentFilesChanged();
}

void MainFrm::RecentFile_Click(int index) {
    if (index < 0 || index >= static_cast<int>(recent_.entries().size())) return;
    const RecentEntry entry = recent_.entries()[static_cast<std::size_t>(index)];
    int result = -1;
    Form1* form = nullptr;
    forms::resumeNext([&] {
        form = openEditorWindow();
        result = form->loadAnimatedScreensaver(entry.path);
    });
    // A file that no longer loads leaves the list: it is dropped, the file is rewritten and both
    // menus are refreshed. result also stays -1 when opening the window fails, so form is used
    // only after it was set.
    if (result == -1) {
        recent_.drop(index);
        forms::resumeNext([this] { saveRecentFiles(); });
        readRecentFiles();
        flagRecentFilesChanged();
        return;
    }
    form->scrFilename = entry.title;
    form->scrFullFilename = entry.path;
    currentForm = form;
    if (auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        window->show();
        mdiArea->setActiveSubWindow(window);
    }
}

void MainFrm::clearrecent_Click() {
    forms::resumeNext([this] { recent_.clear(); });
    showRecentItems(RecentFile, recent_.entries());
    fileUpdate = true;
    Timer1.start();
    readRecentFiles();
    if (Form1* form = editorWindow()) form->loadRecentFiles();
}

void MainFrm::Timer1_Timer() { fileUpdate = false; }

}  // namespace editor
