// The frame "Sprite Properties.": each box writes its text into the sprite selected in the
// sprite list; the image "..." chooses an image and reads its size into the size boxes.

#include "editor/shell/form1.h"

#include "editor/panels/image_measure.h"

#include "editor/forms/menu_command.h"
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

    dlg.filter = "Image Files |*.jpg;*.gif;*.png;*.bmp|";
    spr_Name->onClick = [this] { spr_Name_Click(); };
    forms::connectCommand(spr_Browser, "Form1.spr_Browser_Click", [this] { spr_Browser_Click(); });
    forms::connectCommand(spr_ChooseFont, "Form1.spr_ChooseFont_Click", [this] { spr_ChooseFont_Click(); });
    spr_Description->onChange = [this] { spr_Description_Change(); };
    spr_Speed->onChange = [this] { spr_Speed_Change(); };
    spr_ImageWidth->onChange = [this] { spr_ImageWidth_Change(); };
    spr_ImageHeight->onChange = [this] { spr_ImageHeight_Change(); };
    spr_Image->onChange = [this] { spr_Image_Change(); };
    // The number boxes show what the sprite holds once their edit ends ("fast" shows 0).
    auto stored = [this](auto member) {
        return [this, member]() -> std::string {
            const std::int16_t k = selectedSprite();
            return k == 0 ? std::string() : member(sprites.at(k));
        };
    };
    showNumberWhenEditEnds(spr_Speed, stored([](const SpriteRecord& s) { return forms::formatNumber(s.speed); }));
    showNumberWhenEditEnds(spr_ImageWidth,
                           stored([](const SpriteRecord& s) { return forms::formatInteger(s.imageWidth); }));
    showNumberWhenEditEnds(spr_ImageHeight,
                           stored([](const SpriteRecord& s) { return forms::formatInteger(s.imageHeight); }));

    // The boxes follow the sprite list's selection: without one they are empty and take no
    // typing, since nothing typed there could reach a sprite.
    spritePropertiesBlank_.setSingleShot(true);
    spritePropertiesBlank_.setInterval(0);
    // Tied to the timer, a member: the list's signals while the window is taken down reach
    // nothing.
    QTimer* blank = &spritePropertiesBlank_;
    connect(blank, &QTimer::timeout, blank, [this] { blankSpriteProperties(); });
    connect(spr_List, &QListWidget::itemSelectionChanged, blank, [this] { followSpriteSelection(); });
    connect(spr_List->model(), &QAbstractItemModel::modelReset, blank, [this] { followSpriteSelection(); });
    followSpriteSelection();
}

std::vector<QWidget*> Form1::spritePropertyControls() const {
    return {spr_Name, spr_Description, spr_ChooseFont, spr_Speed, spr_PathCount, spr_Image,
            spr_Browser, spr_ImageHeight, spr_ImageWidth};
}

void Form1::followSpriteSelection() {
    const bool selected = spr_List->listIndex() >= 0;
    for (QWidget* control : spritePropertyControls()) control->setEnabled(selected);
    // Emptied once the command that took the selection away has ended: a refill that selects
    // again meanwhile shows its sprite without a detour through empty boxes.
    if (!selected) spritePropertiesBlank_.start();
}

void Form1::blankSpriteProperties() {
    if (spr_List->listIndex() >= 0) return;
    // Shown texts only: no change handler runs, no record is written.
    for (forms::TextBox* box : {spr_Name, spr_Description, spr_Speed, spr_PathCount, spr_Image, spr_ImageHeight,
                                spr_ImageWidth})
        box->QLineEdit::setText(QString());
    Label6->setText("Name:");
    Label7->setText("Description:");
    spr_ChooseFont->hide();
}

// With no entry selected nothing is stored: no sprite of the document would receive it.

void Form1::spr_Description_Change() {
    if (const std::int16_t k = selectedSprite()) sprites.at(k).description = spr_Description->textStd();
}

void Form1::spr_Speed_Change() {
    const std::int16_t k = selectedSprite();
    if (k == 0) return;
    sprites.at(k).speed = forms::numericValue(spr_Speed->textStd());
    // A text set from code shows the speed it gave at once; typing waits for its edit's end.
    if (!spr_Speed->isModified()) spr_Speed->setText(forms::formatNumber(sprites.at(k).speed));
}

// Sizes outside the 16-bit range are refused; the box shows the stored size again.

void Form1::spr_ImageWidth_Change() {
    if (const std::int16_t k = selectedSprite()) takeBoxNumber(spr_ImageWidth, sprites.at(k).imageWidth, -32768, 32767);
}

void Form1::spr_ImageHeight_Change() {
    if (const std::int16_t k = selectedSprite())
        takeBoxNumber(spr_ImageHeight, sprites.at(k).imageHeight, -32768, 32767);
}

void Form1::spr_Image_Change() {
    // Failures end this handler silently.
    forms::endSilentlyOnError([this] {
        const std::int16_t k = selectedSprite();
        if (k == 0) return;
        sprites.at(k).image = spr_Image->textStd();
        applyTextSpriteRule();
    });
}

void Form1::spr_Browser_Click() {
    // A cancelled dialog changes nothing.
    if (!dlg.showOpen(services, this) || dlg.fileName.isEmpty()) return;
    spr_Image->setText(dlg.fileName);
    measureImageSize(forms::bytesFromText(dlg.fileName));
}

void Form1::measureImageSize(const std::string& file) {
    const std::optional<platform::ImageSize> size = measureImage(imageFileOf(programFolder, file));
    if (!size) {
        showMessage("The size of this image could not be read. Image Height and Image Width are unchanged.");
        return;
    }
    spr_ImageHeight->setText(forms::formatInteger(size->height));
    spr_ImageWidth->setText(forms::formatInteger(size->width));
}

}  // namespace editor
