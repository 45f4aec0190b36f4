#pragma once
// A one-line text box whose change handler runs whenever its text changes: when the user types
// and when code sets a different text. A text set from code runs the handler before setText
// returns, and a failure of the handler reaches the code that set the text.

#include "editor/forms/byte_text.h"

#include <QLineEdit>

#include <functional>
#include <string>

namespace forms {

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // Sets the text; runs the change handler when the text differs from the shown one.
    void setText(const QString& text);
    void setText(const std::string& text) { setText(textFromBytes(text)); }

    std::string textStd() const { return bytesFromText(text()); }

    // A locked box shows its text but takes no typing.
    void setLocked(bool locked) { setReadOnly(locked); }

    std::function<void()> onChange;
    // Runs when the box is clicked with the left button, locked or not.
    std::function<void()> onClick;
    // Runs when an edit ends: Return is pressed, or the box loses the focus.
    std::function<void()> onEditEnd;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void runChange();
};

}  // namespace forms
