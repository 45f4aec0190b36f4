#include "editor/shell/form1.h"
#include "editor/shell/mainfrm.h"
#include "editor/shell/recent_files_list.h"

#include "editor/forms/vb_errors.h"

namespace editor {

void Form1::loadRecentFiles() {
    for (QAction* item : RecentFile) {
        item->setVisible(false);
        item->setEnabled(false);
    }
    RecentFile[0]->setText("No Recent Files");
    RecentFile[0]->setVisible(true);
    RecentFilesList list(programFolder / RecentFilesList::kFileName);
    forms::resumeNext([&] { list.read(); });
    const auto& entries = list.entries();
    for (std::size_t k = 0; k < entries.size() && k < RecentFile.size(); ++k) {
        RecentFile[k]->setText(menuCaption(qs(entries[k].title)));
        RecentFile[k]->setEnabled(true);
        RecentFile[k]->setVisible(true);
    }
}

void Form1::RecentFile_Click(int index) { mainFrm.RecentFile_Click(index); }

void Form1::clearRecet_Click() { mainFrm.clearrecent_Click(); }

void Form1::Timer3_Timer() {
    if (mainFrm.fileUpdate) loadRecentFiles();
}

}  // namespace editor
