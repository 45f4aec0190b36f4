/*
 * PointEditing ties the document's sprites, undo stack and host window to one canvas scene and
 * editing state. Its plot, color and outline methods hand the current selection and view options
 * to the canvas functions. plotPoints, message and askYesNo each raise a busy count for as long as
 * they run. The update timer's work check reads that count through busy() to hold back deferred
 * redraws.
 */
#include "editor/editing/point_editing.h"

#include "editor/canvas/image_outline.h"

namespace editing {

// Counts a redraw or a modal box as running for as long as it runs, however it ends.
class PointEditing::BusyScope {
public:
    // Counts nest: a message shown from inside a redraw leaves the count at 2, and it returns to 0
    // only when both have ended.
    explicit BusyScope(PointEditing& e) : e_(e) { ++e_.busy_; }
    ~BusyScope() { --e_.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    PointEditing& e_;
};

PointEditing::PointEditing(editor::SpriteList& sprites, editor::UndoStack& undoStack, EditingHost& host,
                           const canvas::LabelMetrics& metrics)
    : sprites(sprites), undoStack(undoStack), host(host), scene(metrics) {}

canvas::PlotResult PointEditing::plotPoints(canvas::PlotFlags flags) {
    BusyScope busy(*this);
    canvas::RedrawInput input;
    // This assignment fills only the Selection base of RedrawInput. The other fields are set one
    // by one below.
    static_cast<canvas::Selection&>(input) = state.selection();
    input.pathsHidden = state.pathsHidden;
    input.skipVisibilityPass = state.skipVisibilityPass;
    input.showText = view.showText;
    // Messages raised while plotting go straight to the host, still inside this busy scope.
    return canvas::plotPoints(sprites, scene, input, flags, [this](const std::string& text) { host.message(text); });
}

canvas::PlotResult PointEditing::plotPointsSkippingVisibility(canvas::PlotFlags flags) {
    // The destructor puts the earlier flag value back on return or on an exception. A caller that
    // was already skipping the visibility pass keeps skipping it.
    struct Restore {
        bool& flag;
        bool before;
        ~Restore() { flag = before; }
    } restore{state.skipVisibilityPass, state.skipVisibilityPass};
    state.skipVisibilityPass = true;
    return plotPoints(flags);
}

void PointEditing::setColors() { canvas::setColors(sprites, scene, state.selection()); }

void PointEditing::drawImageLines(bool firstPoint, bool currentPoint2) {
    canvas::drawImageLines(sprites, scene, state.selection(), firstPoint, currentPoint2);
}

void PointEditing::updateOutlines() { canvas::updateOutlines(sprites, scene, state.selection(), view.outline); }

void PointEditing::message(const std::string& text) {
    BusyScope busy(*this);
    host.message(text);
}

// A question runs its own event loop. The busy count keeps the timer from redrawing while it is
// open.
bool PointEditing::askYesNo(const std::string& text) {
    BusyScope busy(*this);
    return host.askYesNo(text);
}

}  // namespace editing
