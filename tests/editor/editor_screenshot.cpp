// Takes pictures of the running editor so that its layout can be checked by eye:
//   editor_screenshot <prefix> [script.scc]
// writes <prefix>-details.png, <prefix>-sprites.png, <prefix>-paths.png (the whole frame
// window, one per tab), <prefix>-<tab>-window.png (the editor window alone, doubled),
// <prefix>-cores.png (the core list after a click below its entries, doubled),
// <prefix>-about.png and <prefix>-help.png (the tutorial in the editor's own window).

#include "qt_test_support.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <prefix> [script.scc]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    editor_test::ProgramFolder folder;
    // Two cores to choose from (stand-ins: the editor never reads a core's bytes).
    editor_test::writeBytes(folder / "Vantel", "core");
    editor_test::writeBytes(folder / "z.core", "[Screensaver Core]\r\nSecond Player\r\nVantel\r\n");
    editor_test::ScriptedServices answers;
    editor::MainFrm frame(answers.services, folder.path());
    frame.showMaximized();
    // Without a window manager nobody maximises the frame: do it as one would.
    if (!frame.isMaximized() || frame.width() < 1000) frame.setGeometry(frame.screen()->availableGeometry());
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    frame.MDIForm_Load();
    editor::Form1* form = frame.openEditorWindow();
    if (argc > 2)
        form->loadAnimatedScreensaver(argv[2]);
    else
        frame.NAS_Click();
    form = frame.editorWindow();
    if (!form) return 1;

    const char* names[] = {"details", "sprites", "paths"};
    for (int tab = 0; tab < 3; ++tab) {
        form->theTab->setCurrentTab(tab);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        const QString file = QString("%1-%2.png").arg(argv[1], names[tab]);
        if (!frame.grab().save(file)) return 1;
        // The editor window alone, twice the size, for a closer look at the placement.
        const QPixmap window = form->parentWidget()->grab();
        window.scaled(window.size() * 2).save(QString("%1-%2-window.png").arg(argv[1], names[tab]));
    }
    form->theTab->setCurrentTab(0);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QWidget* cores = form->coreList->viewport();
    QTest::mouseClick(cores, Qt::LeftButton, {}, QPoint(cores->width() / 2, cores->height() - 5));
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    const QPixmap coreFrame = form->Frame7->grab();
    coreFrame.scaled(coreFrame.size() * 2).save(QString("%1-cores.png").arg(argv[1]));

    frame.about_Click();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    frame.grab().save(QString("%1-about.png").arg(argv[1]));

    answers.desktopOpens = false;
    frame.tutorials_Click();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    frame.grab().save(QString("%1-help.png").arg(argv[1]));
    return 0;
}
