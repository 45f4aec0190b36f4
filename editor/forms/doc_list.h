#pragma once
// The editor's document lists: items numbered 1..n with a spare slot 0 that is never shown,
// saved or searched.
//
// A list may also never have been created (the point of a new path has no effect list): it
// reads as empty, and appending to it fails until it is created. Copying a list copies every
// item, so two lists never share their items.

#include "editor/forms/vb_errors.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace forms {

template <class T>
class DocList {
public:
    DocList() = default;  // never created

    // A created list with n = 0.
    static DocList created() {
        DocList list;
        list.create();
        return list;
    }

    bool exists() const { return !slots_.empty(); }

    // Creates the list (spare slot only) when it was never created; keeps it otherwise.
    void create() {
        if (slots_.empty()) slots_.emplace_back();
    }

    // Drops every item and the list itself.
    void destroy() { slots_.clear(); }

    // Makes the list exist with exactly n default items (1..n).
    void redim(std::size_t n) {
        slots_.clear();
        slots_.resize(n + 1);
    }

    // n, the upper index; 0 for an empty or never created list.
    int count() const { return slots_.empty() ? 0 : static_cast<int>(slots_.size()) - 1; }
    bool empty() const { return count() == 0; }

    // Item k, 1..n, or the spare slot 0 of a created list; Subscript error otherwise.
    T& at(int k) {
        check(k);
        return slots_[static_cast<std::size_t>(k)];
    }
    const T& at(int k) const {
        check(k);
        return slots_[static_cast<std::size_t>(k)];
    }
    T& operator()(int k) { return at(k); }
    const T& operator()(int k) const { return at(k); }

    // Appends item n + 1; a list that was never created refuses.
    T& append(T item = T()) {
        if (slots_.empty()) raise(ErrorKind::Subscript, "Subscript out of range");
        slots_.push_back(std::move(item));
        return slots_.back();
    }

    // Inserts item at k (1..n + 1); items k..n move up by one.
    T& insert(int k, T item = T()) {
        if (slots_.empty() || k < 1 || k > count() + 1) raise(ErrorKind::Subscript, "Subscript out of range");
        return *slots_.insert(slots_.begin() + k, std::move(item));
    }

    // Removes item k (1..n); later items move down by one.
    void remove(int k) {
        if (k < 1 || k > count()) raise(ErrorKind::Subscript, "Subscript out of range");
        slots_.erase(slots_.begin() + k);
    }

    // Items 1..n, for range-for loops.
    auto begin() { return slots_.empty() ? slots_.end() : slots_.begin() + 1; }
    auto end() { return slots_.end(); }
    auto begin() const { return slots_.empty() ? slots_.end() : slots_.begin() + 1; }
    auto end() const { return slots_.end(); }

    bool operator==(const DocList&) const = default;

private:
    void check(int k) const {
        if (k < 0 || k > count() || slots_.empty())
            raise(ErrorKind::Subscript, "Subscript out of range");
    }

    std::vector<T> slots_;
};

}  // namespace forms
