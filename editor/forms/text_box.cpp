#include "editor/forms/text_box.h"

#include "editor/forms/vb_errors.h"

namespace forms {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this] { guardEvent("text box change", [this] { runChange(); }); });
}

void TextBox::setText(const QString& text) {
    if (text == QLineEdit::text()) return;
    QLineEdit::setText(text);
    runChange();
}

void TextBox::runChange() {
    if (onChange) onChange();
}

}  // namespace forms
