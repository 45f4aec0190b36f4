#include "editor/forms/common_dialog.h"

namespace forms {

namespace {

bool take(CommonDialog& dialog, const std::optional<FileChoice>& answer) {
    if (!answer) return false;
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

}  // namespace forms
