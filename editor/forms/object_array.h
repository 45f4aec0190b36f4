#pragma once
// An array of light drawn objects that behaves like a control array: element 0 is the hidden
// template; elements 1 and up are loaded as copies of it and can be unloaded again; asking for
// an element that is not loaded is the same error as for a control.
//
// Records keep an ObjectHandle (index and generation) instead of a reference: every load gives
// the element a new generation, so a handle kept past an unload (in a copied record, an undo
// snapshot, a clipboard) reads as "not loaded" even when the index is loaded again later.

#include "editor/forms/vb_errors.h"

#include <cstdint>
#include <vector>

namespace forms {

struct ObjectHandle {
    int index = 0;
    std::uint32_t generation = 0;  // 0: never bound to an element
    bool operator==(const ObjectHandle&) const = default;
};

template <class Object>
class ObjectArray {
public:
    explicit ObjectArray(Object templateObject) {
        slots_.resize(1);
        slots_[0].loaded = true;
        slots_[0].generation = nextGeneration_++;
        slots_[0].object = std::move(templateObject);
    }

    bool isLoaded(int index) const {
        return index >= 0 && index < static_cast<int>(slots_.size()) && slots_[static_cast<std::size_t>(index)].loaded;
    }

    // Loads element index as a copy of the template, hidden; loading it twice is an error.
    Object& load(int index) {
        if (index < 0) raise(ErrorKind::Subscript, "Control array element does not exist");
        if (isLoaded(index)) raise(ErrorKind::General, "Object already loaded");
        if (index >= static_cast<int>(slots_.size())) slots_.resize(static_cast<std::size_t>(index) + 1);
        Slot& slot = slots_[static_cast<std::size_t>(index)];
        slot.loaded = true;
        slot.generation = nextGeneration_++;
        slot.object = slots_[0].object;
        slot.object.setVisible(false);
        return slot.object;
    }

    // Unloads element index (never the template).
    void unload(int index) {
        if (index == 0 || !isLoaded(index)) raise(ErrorKind::Subscript, "Control array element does not exist");
        Slot& slot = slots_[static_cast<std::size_t>(index)];
        slot.object.setVisible(false);  // what is no longer there is no longer drawn
        slot.loaded = false;
        slot.generation = 0;
        while (slots_.size() > 1 && !slots_.back().loaded) slots_.pop_back();
    }

    // Unloads every loaded element from `from` (at least 1) up.
    void unloadFrom(int from) {
        for (int i = ubound(); i >= (from < 1 ? 1 : from); --i)
            if (isLoaded(i)) unload(i);
    }

    // Element index; an element that is not loaded is an error.
    Object& operator()(int index) {
        if (!isLoaded(index)) raise(ErrorKind::Subscript, "Control array element does not exist");
        return slots_[static_cast<std::size_t>(index)].object;
    }
    const Object& operator()(int index) const {
        if (!isLoaded(index)) raise(ErrorKind::Subscript, "Control array element does not exist");
        return slots_[static_cast<std::size_t>(index)].object;
    }

    // The handle of a loaded element; an element that is not loaded is an error.
    ObjectHandle handle(int index) const {
        if (!isLoaded(index)) raise(ErrorKind::Subscript, "Control array element does not exist");
        return {index, slots_[static_cast<std::size_t>(index)].generation};
    }

    // The element a handle names, or nullptr when it is no longer (or never was) loaded.
    Object* resolve(const ObjectHandle& h) {
        if (h.generation == 0 || !isLoaded(h.index)) return nullptr;
        Slot& slot = slots_[static_cast<std::size_t>(h.index)];
        return slot.generation == h.generation ? &slot.object : nullptr;
    }
    const Object* resolve(const ObjectHandle& h) const {
        return const_cast<ObjectArray*>(this)->resolve(h);
    }

    // The element a handle names; a stale handle is the error of an element that is not loaded.
    Object& at(const ObjectHandle& h) {
        Object* object = resolve(h);
        if (!object) raise(ErrorKind::Subscript, "Control array element does not exist");
        return *object;
    }

    int ubound() const { return static_cast<int>(slots_.size()) - 1; }
    int lbound() const { return 0; }
    int loadedCount() const {
        int n = 0;
        for (const Slot& slot : slots_) n += slot.loaded ? 1 : 0;
        return n;
    }

    // Calls f(index, object) for every loaded element from `from` up, in index order.
    template <class F>
    void forEachLoaded(int from, F&& f) {
        for (std::size_t i = static_cast<std::size_t>(from < 0 ? 0 : from); i < slots_.size(); ++i)
            if (slots_[i].loaded) f(static_cast<int>(i), slots_[i].object);
    }
    template <class F>
    void forEachLoaded(int from, F&& f) const {
        for (std::size_t i = static_cast<std::size_t>(from < 0 ? 0 : from); i < slots_.size(); ++i)
            if (slots_[i].loaded) f(static_cast<int>(i), slots_[i].object);
    }

private:
    struct Slot {
        bool loaded = false;
        std::uint32_t generation = 0;
        Object object;
    };
    std::vector<Slot> slots_;
    std::uint32_t nextGeneration_ = 1;
};

}  // namespace forms
