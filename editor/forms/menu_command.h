#pragma once
// Menu items and buttons run their commands inside the event guard: no failure leaves the event handler.

#include "editor/forms/vb_errors.h"

#include <QAbstractButton>
#include <QAction>

#include <functional>
#include <utility>

namespace forms {

// Runs command, under the name given for reports, whenever the item is chosen.
inline void connectCommand(QAction* action, const char* name, std::function<void()> command) {
    QObject::connect(action, &QAction::triggered, action,
                     [name, command = std::move(command)] { guardEvent(name, command); });
}

// Runs command, under the name given for reports, whenever the button is clicked.
inline void connectCommand(QAbstractButton* button, const char* name, std::function<void()> command) {
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [name, command = std::move(command)] { guardEvent(name, command); });
}

}  // namespace forms
