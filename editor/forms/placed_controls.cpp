/*
 * Creates each control as a child of parent, which then owns it, and sets its geometry from twips
 * through place: a left of 150 and a width of 1500 twips give 10 and 100 pixels.
 */
#include "editor/forms/placed_controls.h"

#include "editor/forms/twips.h"

namespace forms {

QLabel* placeLabel(const QString& caption, QWidget* parent, int left, int top, int width, int height) {
    auto* label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(label, left, top, width, height);
    return label;
}

TextBox* placeTextBox(QWidget* parent, int left, int top, int width, int height) {
    auto* box = new TextBox(parent);
    place(box, left, top, width, height);
    return box;
}

QPushButton* placeButton(const QString& caption, QWidget* parent, int left, int top, int width, int height) {
    auto* button = new QPushButton(caption, parent);
    place(button, left, top, width, height);
    return button;
}

}  // namespace forms
