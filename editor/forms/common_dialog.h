#pragma once
// A common dialog control of a window: it keeps its file name, file title and filter between
// uses, as the window's commands expect.

#include "editor/forms/form_services.h"

#include <QString>

namespace forms {

class CommonDialog {
public:
    QString fileName;
    QString fileTitle;
    QString filter;

    // Shows the open or save dialog; true and the new name when the user chose a file, false
    // (nothing changed) when the user cancelled.
    bool showOpen(FormServices& services, QWidget* owner);
    bool showSave(FormServices& services, QWidget* owner);
};

}  // namespace forms
