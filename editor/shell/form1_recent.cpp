/*
 * Keeps the File menu's recent-file items in step with the list file in the program folder,
 * rereading it on each timer tick at which the frame window flags an update.
 */
#include "editor/shell/form1.h"
#include "editor/shell/mainfrm.h"
#include "editor/shell/recent_files_list.h"
#include "editor/shell/recent_menu.h"

#include "editor/forms/vb_errors.h"

namespace editor {

void Form1::loadRecentFiles() {
    RecentFilesList list(programFolder / RecentFilesList::kFileName);
    forms::resumeNext([&] { list.read(); });
    showRecentItems(RecentFile, list.entries());
}

void Form1::RecentFile_Click(int index) { mainFrm.RecentFile_Click(index); }

void Form1::clearRecet_Click() { mainFrm.clearrecent_Click(); }

void Form1::Timer3_Timer() {
    if (mainFrm.fileUpdate) loadRecentFiles();
}

}  // namespace editor
