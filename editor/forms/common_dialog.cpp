/*
 * Each show method asks the window's services for an answer, preset with the stored value. It
 * overwrites the stored fields only when the user chose something, so a cancel keeps the last
 * choice for the next opening.
 */
#include "editor/forms/common_dialog.h"

namespace forms {

namespace {

bool take(CommonDialog& dialog, const std::optional<FileChoice>& answer) {
    if (!answer) return false;
    // The file name and title come from one answer and are taken together.
    dialog.fileName = answer->fileName;
    dialog.fileTitle = answer->fileTitle;
    return true;
}

}  // namespace

bool CommonDialog::showOpen(FormServices& services, QWidget* owner) {
    return take(*this, services.files->open(owner, filter, fileName));
}

bool CommonDialog::showSave(FormServices& services, QWidget* owner) {
    return take(*this, services.files->save(owner, filter, fileName));
}

bool CommonDialog::showColor(FormServices& services, QWidget* owner) {
    const std::optional<long> answer = services.colors->choose(owner, color);
    if (!answer) return false;
    color = *answer;
    return true;
}

bool CommonDialog::showFont(FormServices& services, QWidget* owner) {
    const std::optional<FontChoice> answer = services.fonts->choose(owner, font);
    if (!answer) return false;
    font = *answer;
    return true;
}

}  // namespace forms
