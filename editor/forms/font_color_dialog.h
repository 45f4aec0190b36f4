#pragma once
// The font dialog of the editor: face, size and styles as Qt's font dialog offers them, with a
// text colour beside them, which Qt's dialog lacks.

#include "editor/forms/form_services.h"

#include <QDialog>

class QFontDialog;
class QPushButton;

namespace forms {

class FontColorDialog : public QDialog {
public:
    FontColorDialog(QWidget* owner, const FontChoice& initial);

    // The dialog's present choice.
    FontChoice choice() const;

private:
    void setColor(long color);

    QFontDialog* fonts_ = nullptr;
    QPushButton* colorButton_ = nullptr;
    long color_ = 0;
    // The face asked for, and the installed face that stands for it in the list.
    QString initialName_;
    QString shownFamily_;
    // The size asked for, and the whole size the list shows for it (Qt's list has no halves).
    double initialSize_ = 0;
    int shownSize_ = 0;
};

}  // namespace forms
