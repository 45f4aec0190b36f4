// The "Sprites" tab: the sprite list and its buttons.

#include "editor/shell/form1.h"

#include "editor/forms/placed_controls.h"
#include "editor/forms/twips.h"

namespace editor {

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

    Frame3 = new QGroupBox("Sprite Properties.", spriteFrame);
    forms::place(Frame3, 2880, 240, 3615, 3255);
    placeSpriteProperties(Frame3);
}

void Form1::spr_List_Click() {
    updateSpriteList(false);
    updatePathStuff(false);
}

}  // namespace editor
