#pragma once
// The plain controls of the editor's panels, created and placed in twips in one call.

#include "editor/forms/text_box.h"

#include <QLabel>
#include <QPushButton>
#include <QString>

namespace forms {

// A label whose text stands at its top left.
QLabel* placeLabel(const QString& caption, QWidget* parent, int left, int top, int width, int height);
TextBox* placeTextBox(QWidget* parent, int left, int top, int width, int height);
QPushButton* placeButton(const QString& caption, QWidget* parent, int left, int top, int width, int height);

}  // namespace forms
