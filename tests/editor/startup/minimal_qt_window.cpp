// The reference of the editor's start-up benchmark: the least a Qt program with the editor's
// shape does before it is idle — a maximised main window with a File and a Help menu, an MDI
// area, and one child window holding three tabs.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow frame;
    frame.setWindowTitle("Minimal");
    QMenu* file = frame.menuBar()->addMenu("&File");
    file->addAction("&New");
    file->addAction("&Load");
    file->addSeparator();
    file->addAction("E&xit", &app, &QApplication::quit);
    frame.menuBar()->addMenu("&Help")->addAction("&About");
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    auto* tabs = new QTabWidget;
    for (const char* caption : {"Details", "Sprites", "Paths"}) tabs->addTab(new QLabel(caption), caption);
    area->addSubWindow(tabs)->show();
    frame.showMaximized();
    return QApplication::exec();
}
