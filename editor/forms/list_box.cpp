/*
 * Wraps QListWidget in single selection and passes selection changes made by the user to onClick
 * through guardEvent. settingFromCode_ is raised around each change made by code, so the signal
 * handler stays silent then. setListIndex then calls onClick itself, outside guardEvent.
 */
#include "editor/forms/list_box.h"

#include "editor/forms/vb_errors.h"

namespace forms {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (settingFromCode_) return;
        guardEvent("list box click", [this] {
            if (onClick) onClick();
        });
    });
}

void ListBox::addItem(const QString& text) {
    settingFromCode_ = true;
    QListWidget::addItem(text);
    settingFromCode_ = false;
}

void ListBox::clearList() {
    settingFromCode_ = true;
    clear();
    settingFromCode_ = false;
}

int ListBox::listIndex() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBox::setListIndex(int index) {
    // Only -1 through count()-1 is accepted, and anything else raises before any change, so on an
    // empty list only -1 passes.
    if (index < -1 || index >= count()) forms::raise(ErrorKind::InvalidProperty, "Invalid property value");
    settingFromCode_ = true;
    if (index < 0) {
        clearSelection();
        // The current row is reset as well, so no entry stays current.
        setCurrentRow(-1);
    } else {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    settingFromCode_ = false;
    // Called directly and not through guardEvent, so a failure of the handler is not caught here.
    if (onClick) onClick();
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index, const QEvent* event) const {
    // A press that hits no entry changes nothing.
    if (!index.isValid()) return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    // Deselecting or toggling would take the selection away, so such a command is refused as a
    // whole.
    if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) return QItemSelectionModel::NoUpdate;
    return flags;
}

QString ListBox::text() const {
    const int index = listIndex();
    return index < 0 ? QString() : item(index)->text();
}

QString ListBox::list(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry ? entry->text() : QString();
}

}  // namespace forms
