// The "Sprites" tab: the sprite list and its buttons.

#include "editor/shell/form1.h"

#include "editor/forms/menu_command.h"
#include "editor/forms/placed_controls.h"
#include "editor/forms/twips.h"

#include <limits>
#include <utility>

namespace editor {

namespace {

// A sprite of "Add": one path with one point that starts visible.
SpriteRecord newSprite(const std::string& name, std::int16_t number) {
    // Unlike the bare first sprite, this one gets a description, a 512 by 512 image size, a speed
    // of 0 and its number as spriteID. Its point gets one effect entry 0 with the integer value 0,
    // and pathCount 1 matches the single path.
    SpriteRecord sprite;
    sprite.name = name;
    sprite.description = "(Sprite Description)";
    sprite.image = "No Image";
    sprite.speed = 0;
    sprite.pathCount = 1;
    sprite.imageWidth = 512;
    sprite.imageHeight = 512;
    sprite.spriteID = number;
    sprite.paths = forms::DocList<PathRecord>::created();
    PathRecord& path = sprite.paths.append();
    path.name = "Path 1";
    path.points = forms::DocList<PointRecord>::created();
    PointRecord& point = path.points.append();
    point.effects = EffectList::created();
    point.effects.append(EffectEntry{0, forms::Variant::integer(0), {}});
    return sprite;
}

// The first sprite of a window that never held a document: a bare sprite with one point.
SpriteRecord firstBareSprite() {
    // Only the name, one "Path 1" and one point are set. The point's effect list is created but
    // left empty, and every other field keeps SpriteRecord's defaults.
    SpriteRecord sprite;
    sprite.name = "Sprite 1";
    sprite.paths = forms::DocList<PathRecord>::created();
    PathRecord& path = sprite.paths.append();
    path.name = "Path 1";
    path.points = forms::DocList<PointRecord>::created();
    path.points.append().effects = EffectList::created();
    return sprite;
}

}  // namespace

// placeSpriteProperties fills the property frame to the right of the list. The four buttons are
// wired through connectCommand, as on the paths tab.
void Form1::placeSpritesTab(QWidget* page) {
    spriteFrame = new QWidget(page);
    forms::place(spriteFrame, 120, 360, 6495, 3735);

    spr_List = new forms::ListBox(spriteFrame);
    forms::place(spr_List, 120, 240, 2655, 2400);
    spr_List->onClick = [this] { spr_List_Click(); };
    Command2 = forms::placeButton("Add", spriteFrame, 120, 2640, 1455, 495);
    Command3 = forms::placeButton("Remove", spriteFrame, 1560, 2640, 1215, 495);
    Command4 = forms::placeButton("<", spriteFrame, 120, 3120, 1455, 375);
    Command5 = forms::placeButton(">", spriteFrame, 1560, 3120, 1215, 375);
    forms::connectCommand(Command2, "Form1.Command2_Click", [this] { Command2_Click(); });
    forms::connectCommand(Command3, "Form1.Command3_Click", [this] { Command3_Click(); });
    forms::connectCommand(Command4, "Form1.Command4_Click", [this] { Command4_Click(); });
    forms::connectCommand(Command5, "Form1.Command5_Click", [this] { Command5_Click(); });

    Frame3 = new QGroupBox("Sprite Properties.", spriteFrame);
    forms::place(Frame3, 2880, 240, 3615, 3255);
    placeSpriteProperties(Frame3);
}

// Same naming rule as for paths: the base first, then base_1, base_2 and so on until findSprite
// returns 0.
std::string Form1::uniqueSpriteName(const std::string& base) const {
    std::string candidate = base;
    for (long k = 1; findSprite(candidate) != 0; ++k) candidate = base + "_" + std::to_string(k);
    return candidate;
}

void Form1::Command2_Click() {
    // Sprites are numbered with std::int16_t, so once there are 32767 sprites a new number would
    // not fit. The check runs before the undo snapshot, so a refused Add leaves no snapshot
    // behind.
    if (sprites.count() >= std::numeric_limits<std::int16_t>::max()) {
        showMessage("A screensaver holds at most 32767 sprites.");
        return;
    }
    pushUndoSnapshot();
    if (!sprites.exists()) {
        sprites.create();
        sprites.append(firstBareSprite());
    } else {
        // The cast fits because of the check above. With 4 sprites the new one is "Sprite 5" with
        // spriteID 5, or gets a suffixed name if "Sprite 5" is taken.
        const auto n = static_cast<std::int16_t>(sprites.count() + 1);
        sprites.append(newSprite(uniqueSpriteName("Sprite " + std::to_string(n)), n));
    }
    updateSpriteList(true);
    // The appended sprite is the last row, so it becomes the selection.
    spr_List->setListIndex(spr_List->listCount() - 1);
}

void Form1::Command3_Click() {
    pointSelector.setVisible(false);
    pushUndoSnapshot();
    const std::int16_t k = selectedSprite();
    if (k == 0) return;
    sprites.remove(k);
    updateSpriteList(true);
}

void Form1::Command4_Click() { shiftSprite(-1); }

void Form1::Command5_Click() { shiftSprite(1); }

// Rows count from 0 and sprites from 1, so row t holds sprite t + 1. With 3 sprites, "<" on row 0
// gives t = -1, which wraps to 2, and sprites 1 and 3 swap. The selection then follows the moved
// sprite to row t.
void Form1::shiftSprite(std::int16_t theDirection) {
    const int s = spr_List->listIndex();
    if (s < 0) return;
    const int c = spr_List->listCount();
    int t = s + theDirection;
    // Past either end the first and the last sprite change places.
    if (t < 0) t = c - 1;
    if (t >= c) t = 0;
    const std::int16_t moved = selectedSprite();
    const std::int16_t other = static_cast<std::int16_t>(t + 1);
    std::swap(sprites.at(moved), sprites.at(other));
    updateSpriteList(true);
    spr_List->setListIndex(t);
}

// The prompt starts from the current name, and an empty answer keeps it. A name held by another
// sprite is refused, while re-entering the sprite's own name is accepted. The list is rebuilt in
// every case and the earlier row selected again.
void Form1::spr_Name_Click() {
    const int position = spr_List->listIndex();
    const std::int16_t k = selectedSprite();
    const QString answer = services.input->ask(this, "Enter the new name:", "Rename", qs(sprites.at(k).name));
    if (!answer.isEmpty() && k != 0) {
        const std::string name = forms::bytesFromText(answer);
        // Sprites are found by their names: two sprites never share one.
        const std::int16_t holder = findSprite(name);
        if (holder != 0 && holder != k) {
            showMessage("There is already a sprite named \"" + name + "\".");
        } else {
            sprites.at(k).name = name;
        }
    }
    updateSpriteList(true);
    spr_List->setListIndex(position);
}

// Both refreshes run with false, as for a new selection rather than a changed list.
void Form1::spr_List_Click() {
    updateSpriteList(false);
    updatePathStuff(false);
}

}  // namespace editor
