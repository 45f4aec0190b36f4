// The frame "Sprite Properties.": each box writes its text into the sprite selected in the
// sprite list.

#include "editor/shell/form1.h"

#include "editor/forms/number_text.h"
#include "editor/forms/placed_controls.h"
#include "editor/forms/twips.h"
#include "editor/forms/vb_errors.h"

namespace editor {

void Form1::placeSpriteProperties(QWidget* frame) {
    // Labels down the left edge, boxes beside them, "..." buttons at the boxes' right end.
    auto label = [frame](const QString& caption, int top, int width) {
        return forms::placeLabel(caption, frame, 120, top, width, 255);
    };
    auto box = [frame](int top) { return forms::placeTextBox(frame, 1200, top, 2055, 285); };
    auto dots = [frame](int top) { return forms::placeButton("...", frame, 3240, top, 285, 285); };

    Label6 = label("Name:", 240, 1095);
    spr_Name = box(240);
    spr_Name->setLocked(true);
    Label7 = label("Description:", 600, 1095);
    spr_Description = box(600);
    spr_ChooseFont = dots(600);
    spr_ChooseFont->hide();
    Label8 = label("Speed:", 960, 1095);
    spr_Speed = box(960);
    Label10 = label("Path Count:", 1320, 1455);
    spr_PathCount = box(1320);
    spr_PathCount->setLocked(true);
    Label9 = label("Image:", 1680, 1215);
    spr_Image = box(1680);
    spr_Browser = dots(1680);
    Label11 = label("Image Height:", 2040, 1575);
    spr_ImageHeight = box(2040);
    Label12 = label("Image Width:", 2400, 1695);
    spr_ImageWidth = box(2400);
    spr_ID = forms::placeTextBox(frame, 600, 2760, 2055, 285);
    spr_ID->QLineEdit::setText("Text1");
    spr_ID->hide();
    // The boxes stand in front of their wide labels.
    for (QWidget* w : {static_cast<QWidget*>(spr_Name), static_cast<QWidget*>(spr_Description),
                       static_cast<QWidget*>(spr_Speed), static_cast<QWidget*>(spr_PathCount),
                       static_cast<QWidget*>(spr_Image), static_cast<QWidget*>(spr_ImageHeight),
                       static_cast<QWidget*>(spr_ImageWidth)})
        w->raise();

    spr_Description->onChange = [this] { spr_Description_Change(); };
    spr_Speed->onChange = [this] { spr_Speed_Change(); };
    spr_ImageWidth->onChange = [this] { spr_ImageWidth_Change(); };
    spr_ImageHeight->onChange = [this] { spr_ImageHeight_Change(); };
    spr_Image->onChange = [this] { spr_Image_Change(); };
}

// With no entry selected findSprite gives 0 and the value lands in the spare slot 0, so no
// sprite of the document changes.

void Form1::spr_Description_Change() {
    sprites.at(findSprite(spr_List->textStd())).description = spr_Description->textStd();
}

void Form1::spr_Speed_Change() {
    sprites.at(findSprite(spr_List->textStd())).speed = forms::numericValue(spr_Speed->textStd());
}

void Form1::spr_ImageWidth_Change() {
    sprites.at(findSprite(spr_List->textStd())).imageWidth = forms::int16OfText(spr_ImageWidth->textStd());
}

void Form1::spr_ImageHeight_Change() {
    sprites.at(findSprite(spr_List->textStd())).imageHeight = forms::int16OfText(spr_ImageHeight->textStd());
}

void Form1::spr_Image_Change() {
    // Failures end this handler silently.
    forms::endSilentlyOnError([this] {
        sprites.at(findSprite(spr_List->textStd())).image = spr_Image->textStd();
        applyTextSpriteRule();
    });
}

}  // namespace editor
