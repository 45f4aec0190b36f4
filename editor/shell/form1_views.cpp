/*
 * Finds sprites and paths by name or by the selected list row, and refills the sprite, path and
 * point lists and the detail boxes from the document's records. Records count from 1 while list
 * rows count from 0. updateSpriteList sets currentSprite from the selected row, and findPath,
 * selectedPath and updatePathStuff then read that sprite's paths, so the sprite refresh has to
 * come first.
 */
#include "editor/shell/form1.h"
#include "editor/shell/text_split.h"

#include "editor/forms/number_text.h"
#include "editor/forms/vb_errors.h"

namespace editor {

// Returns the 1-based position of the first sprite with that name, or 0 when no sprite has it; the
// second argument is not read. With no match, a list whose exists() is false raises a subscript
// error instead of giving 0.
std::int16_t Form1::findSprite(const std::string& theName, std::int16_t /*theID*/) const {
    for (int i = 1; i <= sprites.count(); ++i)
        if (sprites.at(i).name == theName) return static_cast<std::int16_t>(i);
    if (!sprites.exists()) forms::raise(forms::ErrorKind::Subscript, "Subscript out of range");
    return 0;
}

// A current sprite is required: a value below 1 raises a subscript error. Otherwise returns the
// 1-based position of the first path with that name, or 0.
std::int16_t Form1::findPath(const std::string& theName) const {
    if (currentSprite < 1) forms::raise(forms::ErrorKind::Subscript, "Subscript out of range");
    const auto& paths = sprites.at(currentSprite).paths;
    for (int j = 1; j <= paths.count(); ++j)
        if (paths.at(j).name == theName) return static_cast<std::int16_t>(j);
    return 0;
}

std::int16_t Form1::selectedSprite() const {
    const int row = spr_List->listIndex();
    if (row < 0) return 0;
    // Row r shows sprite r + 1 since the last refill; a list out of step finds by name.
    if (row < sprites.count() && sprites.at(row + 1).name == spr_List->textStd())
        return static_cast<std::int16_t>(row + 1);
    return findSprite(spr_List->textStd());
}

// Reads sprites.at(currentSprite) before anything else, so a sprite must be current. The row check
// and the name search mirror selectedSprite.
std::int16_t Form1::selectedPath() const {
    const int row = pathList->listIndex();
    if (row < 0) return 0;
    const auto& paths = sprites.at(currentSprite).paths;
    if (row < paths.count() && paths.at(row + 1).name == pathList->textStd())
        return static_cast<std::int16_t>(row + 1);
    return findPath(pathList->textStd());
}

// The element count is not passed on, so the free function alone decides how the string is split.
void Form1::parseArbitrary(const std::string& theString, forms::DocList<std::string>& returnString,
                           const std::string& splitChar, std::int16_t /*numElements*/) const {
    editor::parseArbitrary(theString, returnString, splitChar);
}

void Form1::updateSpriteList(bool updateList) {
    if (updateList) {
        spr_List->clearList();
        for (const SpriteRecord& sprite : sprites) spr_List->addItem(sprite.name);
    }
    if (spr_List->listIndex() < 0) {
        pathList->clearList();
        pointList->clearList();
        paths_Name->setText(std::string());
        currentPath = 0;
        // -1 marks that no sprite is current; findPath, and the refill in updatePathStuff, both
        // raise a subscript error for it.
        currentSprite = -1;
        return;
    }

    const std::int16_t b = selectedSprite();
    // A text sprite relabels the boxes as Text and Font and shows the font chooser.
    if (sprites.at(b).image == kTextSpriteImage) {
        Label6->setText("Text:");
        Label7->setText("Font:");
        spr_ChooseFont->show();
    } else {
        Label6->setText("Name:");
        Label7->setText("Description:");
        spr_ChooseFont->hide();
    }
    currentSprite = b;

    // Each box's change handler stores its text back into sprite b; read the record afresh
    // for every box.
    spr_Name->setText(sprites.at(b).name);
    spr_Description->setText(sprites.at(b).description);
    spr_Speed->setText(forms::formatNumber(sprites.at(b).speed));
    // The paths the sprite has now: the count read with the script goes stale as paths come and go.
    spr_PathCount->setText(forms::formatInteger(sprites.at(b).paths.count()));
    spr_Image->setText(sprites.at(b).image);
    spr_ImageWidth->setText(forms::formatInteger(sprites.at(b).imageWidth));
    spr_ImageHeight->setText(forms::formatInteger(sprites.at(b).imageHeight));
    spr_ID->setText(forms::formatInteger(sprites.at(b).spriteID));

    // Errors while emptying or refilling the path list are passed over, which can leave the list
    // partly filled; no path row is selected here.
    forms::resumeNext([this] { pathList->clearList(); });
    forms::resumeNext([this, b] {
        for (const PathRecord& path : sprites.at(b).paths) pathList->addItem(path.name);
    });
}

// With a path row selected, fills the name box and adds one point row per point, such as "2:
// (40,15)" for the second point; an error stops the point list where it got to. With no row
// selected, clears both and sets currentPath to 0.
void Form1::updatePathStuff(bool updateList) {
    if (updateList) {
        pathList->clearList();
        if (currentSprite < 1) forms::raise(forms::ErrorKind::Subscript, "Subscript out of range");
        for (const PathRecord& path : sprites.at(currentSprite).paths) pathList->addItem(path.name);
    }
    if (currentSprite > 0 && pathList->listIndex() >= 0) {
        pointList->clearList();
        const std::int16_t j = selectedPath();
        paths_Name->setText(sprites.at(currentSprite).paths.at(j).name);
        forms::endSilentlyOnError([this, j] {
            const auto& points = sprites.at(currentSprite).paths.at(j).points;
            for (int k = 1; k <= points.count(); ++k)
                pointList->addItem(std::to_string(k) + ": (" + forms::formatInteger(points.at(k).x) + "," +
                                   forms::formatInteger(points.at(k).y) + ")");
        });
        return;
    }
    currentPath = 0;
    paths_Name->setText(std::string());
    pointList->clearList();
}

}  // namespace editor
