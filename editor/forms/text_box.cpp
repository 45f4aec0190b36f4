/*
 * Runs the change handler on two paths: typing, through textEdited under the event guard, and
 * setText from code, called directly so that a failure reaches the caller.
 */
#include "editor/forms/text_box.h"

#include "editor/forms/vb_errors.h"

#include <QMouseEvent>

#include <limits>

namespace forms {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    // A document text of any length passes through unchanged (a line edit keeps 32767
    // characters unless told otherwise).
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textEdited, this, [this] { guardEvent("text box change", [this] { runChange(); }); });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (onEditEnd) guardEvent("text box edit end", [this] { onEditEnd(); });
    });
}

void TextBox::setText(const QString& text) {
    // Setting the text that is already shown runs no handler.
    if (text == QLineEdit::text()) return;
    QLineEdit::setText(text);
    runChange();
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    // Only a release inside the box counts as a click, so pressing and then dragging out runs
    // nothing.
    if (event->button() == Qt::LeftButton && onClick && rect().contains(event->position().toPoint()))
        guardEvent("text box click", [this] { onClick(); });
}

void TextBox::runChange() {
    if (onChange) onChange();
}

}  // namespace forms
