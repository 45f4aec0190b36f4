/*
 * Builds the welcome window's two labels and version list in the constructor. Form_Load must run
 * afterwards, since it fills the list created there and moves the given window.
 */
#include "editor/shell/welcome_window.h"

#include "editor/forms/twips.h"

namespace editor {

Form2::Form2(QWidget* parent) : QWidget(parent) {
    QFont font("MS Sans Serif");
    font.setPointSizeF(13.5);
    setFont(font);

    Label1 = new QLabel(kWelcomeText, this);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Positions and sizes are given in twips and applied through forms::place.
    forms::place(Label1, 120, 120, 9705, 2055);

    Label2 = new QLabel("Recent Modifications in this version:", this);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    forms::place(Label2, 120, 2280, 9705, 375);

    List1 = new QListWidget(this);
    forms::place(List1, 2640, 2760, 4575, 1455);
}

void Form2::Form_Load(QWidget* window, QSize frameSize) {
    List1->addItem("Version 1.0 Release!");
    // Centres every item added so far, so items added after this call stay unaligned.
    for (int i = 0; i < List1->count(); ++i) List1->item(i)->setTextAlignment(Qt::AlignHCenter);
    // Puts the window's top-left corner 3000 twips left of and above the frame's centre, whatever
    // the window's own size.
    window->move(frameSize.width() / 2 - forms::pixels(3000), frameSize.height() / 2 - forms::pixels(3000));
}

}  // namespace editor
