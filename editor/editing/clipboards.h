#pragma once
// The editor window's own clipboards (EditingState's pathClipboard, pointClipboard and
// spriteClipboard): one path, one point and one sprite, held in memory. They belong to the
// window, not to the document: never saved, not restored by Undo, kept when another
// screensaver is started or loaded, so that content can be carried from one screensaver into
// another.
//
// The nine commands copy, cut and paste at the canvas position of the last mouse move. Each
// refusal is a message box with its own wording (they differ on purpose, down to a trailing
// blank) and leaves document, selection and clipboards unchanged.

namespace editing {

class PointEditing;

inline constexpr const char* kSelectPathMessage = "You must select a path.";
inline constexpr const char* kCopyPointSelectPathMessage = "You must select a path. ";
inline constexpr const char* kPastePointSelectPathMessage = "You must select a path";
inline constexpr const char* kSelectSpriteFirstMessage = "Please select a sprite first!";
inline constexpr const char* kCutOnlyPathMessage = "You can't cut the only path!";
inline constexpr const char* kCutOnlySpriteMessage = "You cannot cut the only sprite!";
inline constexpr const char* kPastePathEmptyMessage = "Nothing on the clipboard";
inline constexpr const char* kPastePathSelectSpriteMessage = "Select a sprite";
inline constexpr const char* kPasteSpriteEmptyMessage = "Nothing on clipboard";
inline constexpr const char* kReplaceFirstPathQuestion =
    "Would you like to replace the sprite's first path with the new path?";

// Copy Path: the current path into the path clipboard; needs a selected point.
void copyPath(PointEditing& e);
// Copy Point: the current point into the point clipboard.
void copyPoint(PointEditing& e);
// Copy Sprite: the current sprite into the sprite clipboard; the sprite list is refilled,
// which leaves no sprite selected.
void copySprite(PointEditing& e);

// Cut Path: copies the current path, then Remove Path takes it away (with its undo snapshot).
// The only path of a sprite is refused.
void cutPath(PointEditing& e);
// Cut Point: copies the current point, then Remove Point runs on it with all its outcomes;
// the copy stays whatever Remove Point does.
void cutPoint(PointEditing& e);
// Cut Sprite: copies the current sprite and takes it out of the document (no undo snapshot);
// the canvas is built anew on the next tick and no sprite stays selected. The only sprite is
// refused.
void cutSprite(PointEditing& e);

// Paste Path Here: the clipboard path, its first point on the mouse, becomes the last path of
// the current sprite; a sprite of one path is asked whether it should replace that path.
void pastePath(PointEditing& e);
// Paste Point Here: the clipboard point becomes the last point of the current path, on the
// mouse; nothing happens while no point has been copied.
void pastePoint(PointEditing& e);
// Paste Sprite Here: the clipboard sprite becomes the last sprite, its first point on the
// mouse, under the name "name-N" (N the new number of sprites) or the next free one.
void pasteSprite(PointEditing& e);

}  // namespace editing
