#include "editor/shell/form1.h"
#include "editor/shell/mainfrm.h"

#include "editor/forms/vb_errors.h"

namespace editor {

void MainFrm::showRecentItems() {
    for (int i = 0; i < 5; ++i) {
        RecentFile[i]->setVisible(false);
        RecentFile[i]->setEnabled(false);
        recentFilePaths[i].clear();
    }
    RecentFile[0]->setText("No Recent Files");
    RecentFile[0]->setVisible(true);
    const auto& entries = recent_.entries();
    for (std::size_t k = 0; k < entries.size() && k < 5; ++k) {
        RecentFile[k]->setText(menuCaption(qs(entries[k].title)));
        recentFilePaths[k] = qs(entries[k].path);
        RecentFile[k]->setEnabled(true);
        RecentFile[k]->setVisible(true);
    }
}

void MainFrm::readRecentFiles() {
    forms::resumeNext([this] { recent_.read(); });
    showRecentItems();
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
    showRecentItems();
    fileUpdate = true;
    Timer1.start();
    readRecentFiles();
    if (Form1* form = editorWindow()) form->loadRecentFiles();
}

void MainFrm::Timer1_Timer() { fileUpdate = false; }

}  // namespace editor
