#pragma once
// A control array: element 0 is the hidden template placed at design time; elements 1 and up
// are loaded at run time as copies of it (hidden until shown) and can be unloaded again.

#include "editor/forms/vb_errors.h"

#include <QWidget>

#include <functional>
#include <map>

namespace forms {

template <class Control>
class ControlArray {
public:
    // clone makes a new control from the template, with the template's parent and properties.
    ControlArray(Control* templateControl, std::function<Control*(const Control&)> clone)
        : clone_(std::move(clone)) {
        templateControl->hide();
        elements_[0] = templateControl;
    }

    bool isLoaded(int index) const { return elements_.count(index) != 0; }

    // Loads element index as a hidden copy of the template; loading it twice is an error.
    Control& load(int index) {
        if (index < 0) raise(ErrorKind::Subscript, "Control array element does not exist");
        if (isLoaded(index)) raise(ErrorKind::General, "Object already loaded");
        Control* control = clone_(*elements_.at(0));
        control->hide();
        elements_[index] = control;
        return *control;
    }

    // Unloads element index (not the template).
    void unload(int index) {
        if (index == 0 || !isLoaded(index)) raise(ErrorKind::Subscript, "Control array element does not exist");
        Control* control = elements_.at(index);
        elements_.erase(index);
        control->deleteLater();
        control->hide();
    }

    // Element index; an element that is not loaded is an error.
    Control& operator()(int index) const {
        auto found = elements_.find(index);
        if (found == elements_.end()) raise(ErrorKind::Subscript, "Control array element does not exist");
        return *found->second;
    }

    int ubound() const { return elements_.rbegin()->first; }
    int lbound() const { return elements_.begin()->first; }
    int loadedCount() const { return static_cast<int>(elements_.size()); }

private:
    std::function<Control*(const Control&)> clone_;
    std::map<int, Control*> elements_;
};

}  // namespace forms
