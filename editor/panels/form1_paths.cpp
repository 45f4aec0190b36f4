// The "Paths" tab: the paths of the selected sprite and the points of the selected path.

#include "editor/shell/form1.h"

#include "editor/forms/twips.h"

namespace editor {

void Form1::placePathsTab(QWidget* page) {
    Frame4 = new QWidget(page);
    forms::place(Frame4, 120, 360, 6495, 3735);

    pathList = new forms::ListBox(Frame4);
    forms::place(pathList, 120, 240, 2655, 2400);
    pathList->onClick = [this] { pathList_Click(); };
    auto button = [](const QString& caption, QWidget* parent, int left, int top, int width, int height) {
        auto* b = new QPushButton(caption, parent);
        forms::place(b, left, top, width, height);
        return b;
    };
    Command7 = button("Add", Frame4, 120, 2640, 1455, 495);
    Command8 = button("Remove", Frame4, 1560, 2640, 1215, 495);
    Command6 = button("Set As Default Path", Frame4, 120, 3120, 2655, 375);

    Frame5 = new QGroupBox("Details", Frame4);
    forms::place(Frame5, 3120, 120, 3135, 3375);
    Label13 = new QLabel("Path Name:", Frame5);
    Label13->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    forms::place(Label13, 120, 240, 1455, 255);
    paths_Name = new forms::TextBox(Frame5);
    forms::place(paths_Name, 1080, 240, 1935, 285);
    Label14 = new QLabel("Point List:", Frame5);
    Label14->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    forms::place(Label14, 120, 600, 1215, 255);
    pointList = new forms::ListBox(Frame5);
    forms::place(pointList, 120, 960, 2895, 1620);
    Command11 = button("Edit Points", Frame5, 720, 2760, 1695, 375);
}

void Form1::pathList_Click() {
    currentPath = findPath(pathList->textStd());
    updatePathStuff(false);
}

}  // namespace editor
