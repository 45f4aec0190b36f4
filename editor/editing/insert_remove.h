#pragma once
// Points and paths of the current sprite put in and taken away on the canvas: Point Here,
// Insert Point After and Before, Remove Point and Remove Path.
//
// Each command first checks that the selection names what it works on (a stale number counts
// as none), then stores its undo snapshot where it stores one, then changes the document in
// full or not at all, and redraws.

#include "editor/editing/point_editing.h"

namespace editing {

inline constexpr const char* kNoPathForPointMessage = "You must have a path selected";
inline constexpr const char* kFirstPointOfFirstPathMessage = "You cannot delete the first point of the first path!";
inline constexpr const char* kDeletePathQuestion = "This will delete the selected path, proceed?";
inline constexpr const char* kNoPathMessage = "You must select a path.";
inline constexpr const char* kOnlyPathMessage = "You cannot delete the only path!";

// How far an inserted point stands from the current point.
inline constexpr int kInsertOffset = 50;

// The redraws after a point was added to the current path: the boxes and segments loaded and
// placed without the visibility pass, then the current path re-aimed.
void redrawAfterInsertion(PointEditing& e);

// Point Here: a new last point of the current path at the mouse, carrying effect Visibility
// (0) with the number 0. Stores a snapshot; the selection stays and is kept once more.
void createPoint(PointEditing& e);

// Insert Point After: a blank point after the current one, 50 pixels to its left; the current
// point stays current. No snapshot.
void insertPointAfter(PointEditing& e);

// Insert Point Before: a blank point in the current point's place, 50 pixels right of it; the
// new point becomes current. A text sprite's style moves along to a new point 1 of path 1.
// No snapshot.
void insertPointBefore(PointEditing& e);

// Remove Point: a point from the second on goes at once; the first point of path 1 is refused;
// the first point of a later path removes that whole path after a question. Stores a
// snapshot in both removing cases (before the question). Nothing without a selected point.
void removePoint(PointEditing& e);

// Remove Path: the current path goes, never a sprite's only one. Stores a snapshot. A text
// sprite's style moves to the new path 1 when path 1 goes.
void removePath(PointEditing& e);

}  // namespace editing
