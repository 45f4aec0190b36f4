#pragma once
// A common dialog control of a window: it keeps its file name, file title, filter, colour and
// font between uses, as the window's commands expect, so that each dialog opens with the
// last choice made in it.

#include "editor/forms/form_services.h"

#include <QString>

namespace forms {

class CommonDialog {
public:
    QString fileName;
    QString fileTitle;
    QString filter;
    long color = 0;   // colour number red + 256 x green + 65536 x blue
    FontChoice font;  // name, size, colour and styles of the font dialog

    // Shows the open or save dialog; true and the new name when the user chose a file, false
    // (nothing changed) when the user cancelled.
    bool showOpen(FormServices& services, QWidget* owner);
    bool showSave(FormServices& services, QWidget* owner);
    // Shows the colour dialog preset with `color`; true and the new colour when the user chose
    // one, false (nothing changed) when the user cancelled.
    bool showColor(FormServices& services, QWidget* owner);
    // Shows the font dialog preset with `font`; the same for the font.
    bool showFont(FormServices& services, QWidget* owner);
};

}  // namespace forms
