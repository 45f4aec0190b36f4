// Brel Screensaver Editor: the frame window opens maximised with the welcome window, and the
// editor window opens inside it, empty.

#include "editor/forms/form_services.h"
#include "editor/shell/mainfrm.h"

#include <QApplication>

#include <filesystem>

int main(int argc, char** argv) {
    forms::selectMediaBackend();
    QApplication app(argc, argv);
    QApplication::setApplicationName(forms::kProgramTitle);

    const std::filesystem::path programFolder = QCoreApplication::applicationDirPath().toStdString();
    editor::MainFrm mainFrm(forms::FormServices::qtServices(), programFolder);
    mainFrm.showMaximized();
    // Let the frame take its maximised size before the welcome window is placed in it.
    QApplication::processEvents();
    mainFrm.MDIForm_Load();
    mainFrm.openEditorWindow();
    return QApplication::exec();
}
