#pragma once
// A list box whose click handler runs when the user selects an entry and when code sets the
// selection (before setListIndex returns; a failure of the handler reaches that code).
// Clearing the list runs no handler and leaves it without a selection. As in the list boxes
// of the Windows forms, the user can move the selection but not take it away: a click on the
// empty area below the entries, or a Ctrl+click on the selected one, changes nothing.

#include "editor/forms/byte_text.h"

#include <QListWidget>

#include <functional>
#include <string>

namespace forms {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    void addItem(const QString& text);
    void addItem(const std::string& text) { addItem(textFromBytes(text)); }

    // Removes every entry; no handler runs.
    void clearList();

    int listCount() const { return count(); }

    // Selected entry, counted from 0; -1 without a selection.
    int listIndex() const;

    // Selects entry index (-1: none) and runs the click handler.
    void setListIndex(int index);

    // Text of the selected entry; empty without a selection.
    QString text() const;
    std::string textStd() const { return bytesFromText(text()); }

    // Text of entry index.
    QString list(int index) const;

    std::function<void()> onClick;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    bool settingFromCode_ = false;
};

}  // namespace forms
