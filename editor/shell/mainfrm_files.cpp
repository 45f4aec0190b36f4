/*
 * The two File commands that fill the editor window. New loads the template script from the
 * program folder, and Load asks for a script and then records it among the recent files. Both run
 * inside forms::endSilentlyOnError and open the editor window before loading.
 */
#include "editor/shell/form1.h"
#include "editor/shell/mainfrm.h"

#include "editor/forms/vb_errors.h"

namespace editor {

void MainFrm::NAS_Click() {
    forms::endSilentlyOnError([this] {
        Form1* form = openEditorWindow();
        currentForm = form;
        mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        // A result of -1 means the load failed; the name is then left as it was.
        if (form->loadAnimatedScreensaver((programFolder / "defaultAnimated.scc").string()) == -1) return;
        // The template is never the target of Save.
        form->scrFilename.clear();
    });
}

void MainFrm::LAS_Click() {
    forms::endSilentlyOnError([this] {
        if (!dlg.showOpen(services, this)) return;
        Form1* form = openEditorWindow();
        const std::string fileName = dlg.fileName.toStdString();
        const std::string fileTitle = dlg.fileTitle.toStdString();
        if (form->loadAnimatedScreensaver(fileName) == -1) return;
        form->scrFilename = fileTitle;
        form->scrFullFilename = fileName;
        currentForm = form;
        mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        addRecentFile(fileName, fileTitle);
    });
}

}  // namespace editor
