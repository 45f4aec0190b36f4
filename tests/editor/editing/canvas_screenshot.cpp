// Takes a picture of the point-editing mode of a loaded script, to be checked by eye (not a
// test):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/editor_canvas_screenshot <prefix> script.scc
// writes <prefix>-frame.png (the whole frame window) and <prefix>-canvas.png (the editor
// window's canvas alone). Sprite 1 and its path 1 are selected (as loading leaves them), point
// 2 is the current point and the image outline stands at the first point of the path.

#include "qt_test_support.h"

#include <QApplication>
#include <QScreen>

#include <chrono>
#include <cstdio>

namespace {

void settle(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <prefix> script.scc\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    editor_test::ProgramFolder folder;
    editor_test::ScriptedServices answers;
    editor::MainFrm frame(answers.services, folder.path());
    frame.showMaximized();
    if (!frame.isMaximized() || frame.width() < 1000) frame.setGeometry(frame.screen()->availableGeometry());
    settle(100);
    frame.MDIForm_Load();
    editor::Form1* form = frame.openEditorWindow();
    if (form->loadAnimatedScreensaver(argv[2]) != 0) return 1;
    form = frame.editorWindow();
    if (!form) return 1;

    form->currentPoint = 2;
    form->pointEditing.view.outline = canvas::OutlineChoice::FirstPoint;
    form->Command11_Click();
    settle(300);
    form->setColors();
    form->updateOutlines();
    settle(300);

    std::fprintf(stderr, "%d sprites, %d point boxes, %d labels on the canvas\n", form->sprites.count(),
                 form->aPoint.ubound(), form->aLabel.ubound());
    if (!frame.grab().save(QString("%1-frame.png").arg(argv[1]))) return 1;
    if (!form->grab().save(QString("%1-canvas.png").arg(argv[1]))) return 1;
    for (const QString& message : answers.messages) std::fprintf(stderr, "message: %s\n", qPrintable(message));
    return 0;
}
