#pragma once
// The undo snapshots of the editor window: whole copies of the document's sprite list, newest
// first, at most 30 of them. Only the sprites are kept; the screensaver's name, music, colour,
// the selection, the clipboards and the guidelines are not part of a snapshot.

#include "editor/shell/document_records.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace editor {

struct UndoSnapshot {
    // Sprites 1..n as they were, copied deeply; a fresh spare slot 0.
    SpriteList sprites;
};

class UndoStack {
public:
    static constexpr std::size_t kCapacity = 30;

    // Stores a copy of sprites 1..n on top; beyond 30 snapshots the oldest is dropped. A
    // document without a sprite list is stored as an empty list.
    void store(const SpriteList& sprites);

    // Takes the newest snapshot off the stack; nothing when there is nothing to undo.
    std::optional<UndoSnapshot> undo();

    // Drops every snapshot: snapshots never cross from one document into another.
    void clear() { snapshots_.clear(); }

    std::size_t size() const { return snapshots_.size(); }
    bool empty() const { return snapshots_.empty(); }

private:
    std::deque<UndoSnapshot> snapshots_;  // front: newest
};

}  // namespace editor
