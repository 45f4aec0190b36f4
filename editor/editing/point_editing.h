#pragma once
// Everything the canvas commands work on: the document's sprites, the editing state, the view
// options, the canvas scene and the window (through its host interface). The editor window
// holds one; tests make their own over a document in memory.
//
// A canvas command is a free function over a PointEditing (one file per concern in
// editor/editing), e.g.
//     void createPoint(PointEditing& e);
// It reads and changes e.sprites and e.state, stores an undo snapshot with
// e.pushUndoSnapshot(), asks through e.message / e.askYesNo, and redraws
// through e.plotPoints (with the flags its procedure names), e.setColors and
// e.updateOutlines; a change of the whole document calls e.requestFullRedraw(). The editor
// window's handler (editor/editing/form1_*.cpp) only calls it.

#include "editor/canvas/canvas_scene.h"
#include "editor/canvas/plot_points.h"
#include "editor/editing/editing_host.h"
#include "editor/editing/editing_state.h"
#include "editor/editing/undo_stack.h"
#include "editor/shell/document_records.h"

#include <string>

namespace editing {

class PointEditing {
public:
    PointEditing(editor::SpriteList& sprites, editor::UndoStack& undoStack, EditingHost& host,
                 const canvas::LabelMetrics& metrics);
    PointEditing(const PointEditing&) = delete;
    PointEditing& operator=(const PointEditing&) = delete;

    editor::SpriteList& sprites;
    editor::UndoStack& undoStack;  // the window's, shared with the property panels
    EditingHost& host;
    EditingState state;
    ViewOptions view;
    CanvasMenuState menus;
    canvas::CanvasScene scene;

    // The point-editing mode: on while the window's updateTimer is enabled.
    bool modeOn() const { return host.updateTimerEnabled(); }

    // The canvas redraw with the state's selection and flags; never fails. A message it shows
    // goes through the host and counts as busy (see busy()).
    canvas::PlotResult plotPoints(canvas::PlotFlags flags = {});
    // The same with skipVisibilityPass set for this call alone; it is restored on every way out.
    canvas::PlotResult plotPointsSkippingVisibility(canvas::PlotFlags flags = {});
    // The path highlight and the image outline of the current selection.
    void setColors();
    void drawImageLines(bool firstPoint, bool currentPoint2);
    void updateOutlines();

    // Stores the sprite list as it is now; a command calls it after its own checks, before its
    // first change.
    void pushUndoSnapshot() { undoStack.store(sprites); }

    // Asks for one full redraw on the next tick of updateTimer, however many requests come
    // before it.
    void requestFullRedraw() { state.redrawPending = true; }

    // Modal boxes through the host; while one is open the deferred redraw waits.
    void message(const std::string& text);
    bool askYesNo(const std::string& text);
    // A canvas pop-up menu through the host; the chosen command has run when it returns.
    void popupMenu(CanvasMenu menu) { host.popupMenu(menu); }

    // A redraw or a modal box is under way: a timer tick now leaves a requested redraw pending.
    bool busy() const { return busy_ > 0; }

private:
    class BusyScope;
    int busy_ = 0;
};

// ---- the point-editing mode ----

// "Edit Points": checks the fonts of text sprites (a refused font becomes "Times New Roman",
// each sprite's at most once), hides the tabs, enlarges the window to the canvas, switches the
// mode on and requests one full redraw. The selection, flags and view options are kept.
void enterPointEditingMode(PointEditing& e);

// Esc: refreshes the path details and the sprite list (which loses its selection), shows the
// tabs at the small size, switches the mode off and unloads the canvas's boxes, segments and
// labels. Always completes, even when a view cannot be refreshed.
void leavePointEditingMode(PointEditing& e);

// Tick of updateTimer: the requested full redraw, while the mode is on and nothing is busy;
// the image outline then follows the selection as it now is.
void updateTimerTick(PointEditing& e);

// Tick of Timer4: the selection marker around the current point, while the tabs are hidden;
// hidden when the selection names no point.
void placeSelectionMarker(PointEditing& e);
// Whether a tick of Timer4 would move, show or hide the marker.
bool selectionMarkerOutOfPlace(const PointEditing& e);

// New, Load or a recent file put another document in place of the old one: a drag of the old
// document's point ends, and the canvas, when it shows, is built anew at once.
void documentReplaced(PointEditing& e);

}  // namespace editing
