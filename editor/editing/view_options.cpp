#include "editor/editing/view_options.h"

#include "editor/editing/selected_items.h"

namespace editing {

void hidePaths(PointEditing& e) {
    // A sprite number that names no sprite would hide everything and select nothing to show.
    if (!selectedItems(e.sprites, e.state).sprite) {
        e.message(kNoSpriteForHidePathsMessage);
        return;
    }
    e.state.pathsHidden = true;
    e.plotPoints({.updateObjects = true});
}

void showPaths(PointEditing& e) {
    e.state.pathsHidden = false;
    e.plotPoints({.updateObjects = true});
}

void toggleShowText(PointEditing& e) { e.view.showText = !e.view.showText; }

void chooseOutline(PointEditing& e, canvas::OutlineChoice choice) {
    e.view.outline = choice;
    e.updateOutlines();
}

}  // namespace editing
