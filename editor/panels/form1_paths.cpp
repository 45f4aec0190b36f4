// The "Paths" tab: the paths of the selected sprite and the points of the selected path.

#include "editor/shell/form1.h"

#include "editor/forms/placed_controls.h"
#include "editor/forms/twips.h"

namespace editor {

void Form1::placePathsTab(QWidget* page) {
    Frame4 = new QWidget(page);
    forms::place(Frame4, 120, 360, 6495, 3735);

    pathList = new forms::ListBox(Frame4);
    forms::place(pathList, 120, 240, 2655, 2400);
    pathList->onClick = [this] { pathList_Click(); };
    Command7 = forms::placeButton("Add", Frame4, 120, 2640, 1455, 495);
    Command8 = forms::placeButton("Remove", Frame4, 1560, 2640, 1215, 495);
    Command6 = forms::placeButton("Set As Default Path", Frame4, 120, 3120, 2655, 375);

    Frame5 = new QGroupBox("Details", Frame4);
    forms::place(Frame5, 3120, 120, 3135, 3375);
    Label13 = forms::placeLabel("Path Name:", Frame5, 120, 240, 1455, 255);
    paths_Name = forms::placeTextBox(Frame5, 1080, 240, 1935, 285);
    Label14 = forms::placeLabel("Point List:", Frame5, 120, 600, 1215, 255);
    pointList = new forms::ListBox(Frame5);
    forms::place(pointList, 120, 960, 2895, 1620);
    Command11 = forms::placeButton("Edit Points", Frame5, 720, 2760, 1695, 375);
}

void Form1::pathList_Click() {
    currentPath = findPath(pathList->textStd());
    updatePathStuff(false);
}

}  // namespace editor
