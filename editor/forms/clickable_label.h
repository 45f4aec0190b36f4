#pragma once
// A label that runs a procedure when it is clicked, inside the event guard.

#include "editor/forms/vb_errors.h"

#include <QLabel>

#include <functional>

namespace forms {

class ClickableLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;
    const char* clickName = "label click";  // the procedure's name in reports

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (onClick) guardEvent(clickName, onClick);
    }
};

}  // namespace forms
