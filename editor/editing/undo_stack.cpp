/*
 * Keeps the snapshots in a deque with the newest at the front. Store copies each sprite into a
 * freshly created list and trims the back beyond capacity; undo moves the front out.
 */
#include "editor/editing/undo_stack.h"

#include <utility>

namespace editor {

void UndoStack::store(const SpriteList& sprites) {
    UndoSnapshot snapshot;
    snapshot.sprites = SpriteList::created();
    for (const SpriteRecord& sprite : sprites) snapshot.sprites.append(sprite);
    snapshots_.push_front(std::move(snapshot));
    if (snapshots_.size() > kCapacity) snapshots_.pop_back();
}

std::optional<UndoSnapshot> UndoStack::undo() {
    if (snapshots_.empty()) return std::nullopt;
    UndoSnapshot newest = std::move(snapshots_.front());
    snapshots_.pop_front();
    return newest;
}

}  // namespace editor
