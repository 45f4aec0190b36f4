// The "Paths" tab: the paths of the selected sprite and the points of the selected path; Add,
// Remove and Set As Default Path.

#include "editor/shell/form1.h"

#include "editor/shell/text_style.h"

#include "editor/forms/menu_command.h"
#include "editor/forms/placed_controls.h"
#include "editor/forms/twips.h"

#include <utility>

namespace editor {

namespace {

// A path of "Add": one point at (0, 0) without effects.
PathRecord newPath(const std::string& name) {
    PathRecord path;
    path.name = name;
    // created() gives the path a list that exists, so the single append below makes its only
    // point.
    path.points = forms::DocList<PointRecord>::created();
    path.points.append();
    return path;
}

}  // namespace

// Builds the tab under Frame4 and wires each button's handler through connectCommand under a name
// of the form "Form1.<handler>". Command11 gets no handler here.
void Form1::placePathsTab(QWidget* page) {
    Frame4 = new QWidget(page);
    forms::place(Frame4, 120, 360, 6495, 3735);

    pathList = new forms::ListBox(Frame4);
    forms::place(pathList, 120, 240, 2655, 2400);
    pathList->onClick = [this] { pathList_Click(); };
    Command7 = forms::placeButton("Add", Frame4, 120, 2640, 1455, 495);
    Command8 = forms::placeButton("Remove", Frame4, 1560, 2640, 1215, 495);
    Command6 = forms::placeButton("Set As Default Path", Frame4, 120, 3120, 2655, 375);
    forms::connectCommand(Command7, "Form1.Command7_Click", [this] { Command7_Click(); });
    forms::connectCommand(Command8, "Form1.Command8_Click", [this] { Command8_Click(); });
    forms::connectCommand(Command6, "Form1.Command6_Click", [this] { Command6_Click(); });

    Frame5 = new QGroupBox("Details", Frame4);
    forms::place(Frame5, 3120, 120, 3135, 3375);
    Label13 = forms::placeLabel("Path Name:", Frame5, 120, 240, 1455, 255);
    paths_Name = forms::placeTextBox(Frame5, 1080, 240, 1935, 285);
    Label14 = forms::placeLabel("Point List:", Frame5, 120, 600, 1215, 255);
    pointList = new forms::ListBox(Frame5);
    forms::place(pointList, 120, 960, 2895, 1620);
    Command11 = forms::placeButton("Edit Points", Frame5, 720, 2760, 1695, 375);
}

// currentPath follows the list's selection. updatePathStuff gets false here, whereas Add, Remove
// and Set As Default Path pass true after they change the list.
void Form1::pathList_Click() {
    currentPath = selectedPath();
    updatePathStuff(false);
}

// findPath gives 0 when no path has the name, and until then "_1", "_2" and so on are tried in
// turn. With "Path 3" taken and "Path 3_1" free, the result is "Path 3_1".
std::string Form1::uniquePathName(const std::string& base) const {
    std::string candidate = base;
    for (long k = 1; findPath(candidate) != 0; ++k) candidate = base + "_" + std::to_string(k);
    return candidate;
}

// A sprite whose path list was never created gets one holding "Path 1". Otherwise the name counts
// on from the path count: a sprite with 2 paths gets "Path 3", or "Path 3_1" if that name is
// taken.
void Form1::Command7_Click() {
    if (currentSprite < 1) {
        showMessage("You must click a sprite");
        return;
    }
    auto& paths = sprites.at(currentSprite).paths;
    if (!paths.exists()) {
        paths.create();
        paths.append(newPath("Path 1"));
    } else {
        paths.append(newPath(uniquePathName("Path " + std::to_string(paths.count() + 1))));
    }
    updatePathStuff(true);
    spr_PathCount->setText(forms::formatInteger(paths.count()));
}

// The text style is read before the removal because it is kept on point 1 of path 1. After path 1
// is removed, keepTextStyleOnPathOne writes the saved style onto whichever path now stands first.
void Form1::Command8_Click() {
    if (currentSprite < 1) {
        showMessage("There is no sprite selected!");
        return;
    }
    SpriteRecord& sprite = sprites.at(currentSprite);
    if (sprite.paths.count() == 1) {
        showMessage("You can't delete the only path of the sprite!");
        return;
    }
    const std::int16_t k = selectedPath();
    if (k == 0) return;
    const std::string style = textStyleOf(sprite);
    sprite.paths.remove(k);
    if (k == 1) keepTextStyleOnPathOne(sprite, style, nullptr);
    updatePathStuff(true);
    spr_PathCount->setText(forms::formatInteger(sprite.paths.count()));
}

// The selected path and path 1 trade places, so the chosen path becomes the default. The style is
// saved before the swap and passed on together with the old path 1's new slot, and the row
// selected before is selected again once the list is rebuilt.
void Form1::Command6_Click() {
    if (currentSprite < 1) {
        showMessage("There is no sprite selected!");
        return;
    }
    const int row = pathList->listIndex();
    if (row < 0) return;
    const std::int16_t k = selectedPath();
    SpriteRecord& sprite = sprites.at(currentSprite);
    // With k equal to 1 the path is already the default, so only the list is refreshed.
    if (k > 1) {
        const std::string style = textStyleOf(sprite);
        std::swap(sprite.paths.at(1), sprite.paths.at(k));
        keepTextStyleOnPathOne(sprite, style, &sprite.paths.at(k));
    }
    updatePathStuff(true);
    pathList->setListIndex(row);
}

}  // namespace editor
