#include "editor/shell/form1.h"
#include "editor/shell/mainfrm.h"
#include "editor/shell/script_file.h"

#include "editor/forms/number_text.h"
#include "editor/forms/vb_errors.h"

#include <algorithm>
#include <cmath>

namespace editor {

namespace {

bool isUnnamed(const std::string& scrFilename) {
    return scrFilename.empty() || scrFilename == "defaultAnimated.scc";
}

// The Loop box of a music value's flag part: its leading number, rounded to the nearest whole
// value, is not 0. A number too large to hold is not 0 either.
bool loopFlagOf(const std::string& flag) {
    try {
        return std::nearbyint(forms::numericValue(flag)) != 0;
    } catch (const forms::RuntimeError&) {
        return true;
    }
}

}  // namespace

int Form1::loadAnimatedScreensaver(const std::string& theFilename) {
    // Nothing that edits a point of the old document stays open.
    closePointEditors();
    Module1::TokenList tokens;
    Module1::readScriptTokens(theFilename, tokens);
    const int parsed = Module1::parseScript(scrName, scrMusic, bgRed, bgBlue, bgGreen, tokens, sprites,
                                            [this](const std::string& text) { showMessage(text); });
    if (parsed == -1) {
        closeWindow();
        return -1;
    }

    // The boxes' change handlers copy the same values back into the document.
    dscr_Name->setText(scrName);
    dscr_Description->setText(scrMusic);
    dscr_Blue->setText(forms::formatInteger(bgBlue));
    dscr_Red->setText(forms::formatInteger(bgRed));
    dscr_Green->setText(forms::formatInteger(bgGreen));
    paintColorDisplay();

    scrFullFilename = theFilename;
    // Snapshots of the earlier document would bring its sprites into this one.
    undoStack.clear();
    updateSpriteList(true);
    setWindowTitle(qs(theFilename));

    // The music value is the path, "|" and the loop flag. The list has room for every part, and
    // no flag value stops the load halfway.
    forms::DocList<std::string> parts;
    parts.redim(static_cast<std::size_t>(std::count(scrMusic.begin(), scrMusic.end(), '|')) + 1);
    parseArbitrary(scrMusic, parts, "|", 2);
    if (parts.count() >= 2 && !parts.at(2).empty()) {
        scrMusic = parts.at(1);
        bg_Loop->setChecked(loopFlagOf(parts.at(2)));
    }
    dscr_Description->setText(scrMusic);

    if (spr_List->listCount() > 0) spr_List->setListIndex(0);
    if (pathList->listCount() > 0) pathList->setListIndex(0);
    // While the canvas shows, it shows this document from now on.
    editing::documentReplaced(pointEditing);
    return 0;
}

std::string Form1::musicValue() const { return scrMusic + "|" + (bg_Loop->isChecked() ? "1" : "0"); }

bool Form1::scriptValuesWritable() {
    try {
        Module1::checkScriptValues(scrName, musicValue(), sprites);
        return true;
    } catch (const forms::RuntimeError& e) {
        showMessage(e.description());
        return false;
    }
}

bool Form1::theSave_Click() {
    bool saved = false;
    forms::endSilentlyOnError([this, &saved] {
        if (!scriptValuesWritable()) return;
        if (isUnnamed(scrFilename)) {
            dlg2.filter = "Screensaver Scripts |*.scc|";
            if (!dlg2.showSave(services, this)) return;
            scrFullFilename = dlg2.fileName.toStdString();
            mainFrm.addRecentFile(dlg2.fileName.toStdString(), dlg2.fileTitle.toStdString());
            scrFilename = dlg2.fileTitle.toStdString();
        }
        try {
            Module1::saveScript(scrFullFilename, scrName, musicValue(), sprites, bgRed, bgBlue, bgGreen);
            saved = true;
        } catch (const forms::RuntimeError& e) {
            showMessage(e.description());
        }
    });
    return saved;
}

void Form1::saveas_Click() {
    forms::endSilentlyOnError([this] {
        if (!scriptValuesWritable()) return;
        if (!dlg2.showSave(services, this)) return;
        const std::string fileName = dlg2.fileName.toStdString();
        const std::string fileTitle = dlg2.fileTitle.toStdString();
        try {
            Module1::saveScript(fileName, scrName, musicValue(), sprites, bgRed, bgBlue, bgGreen);
        } catch (const forms::RuntimeError& e) {
            showMessage(e.description());
            return;
        }
        scrFilename = fileTitle;
        scrFullFilename = fileName;
        setWindowTitle(qs(fileName));
        mainFrm.addRecentFile(fileName, fileTitle);
    });
}

}  // namespace editor
