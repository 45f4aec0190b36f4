#pragma once
// The canvas of the point-editing mode: every object the editor window paints there, in
// arrays that behave like control arrays (element 0 the hidden template). Point records name
// their box and segment by handle (PointRecord::canvasBox, canvasLine); the scene resolves them.
//
// Element references are valid only until the next load of the same array: keep handles or
// indexes, never references, across loads.

#include "editor/canvas/canvas_objects.h"
#include "editor/forms/object_array.h"

#include <functional>

namespace canvas {

// Fonts and text sizes as the window that paints the labels has them.
class LabelMetrics {
public:
    virtual ~LabelMetrics() = default;
    virtual bool fontInstalled(const std::string& name) const = 0;
    // Width and height in pixels of a label sized to its caption, its border included.
    virtual LabelSize measure(const std::string& caption, const LabelFont& font) const = 0;
};

class CanvasScene : private SceneLink {
    // First: the objects below are measured and counted while they are made.
    const LabelMetrics& metrics_;
    bool repaintPending_ = true;
    long long changes_ = 0;
    std::function<void()> repaintNeeded_;

public:
    // Size of a point box, that of the template aPoint(0).
    static constexpr float kPointBoxSize = 17;
    // The selection marker: a circle of 33 x 33 pixels.
    static constexpr float kSelectorSize = 33;

    explicit CanvasScene(const LabelMetrics& metrics);
    CanvasScene(const CanvasScene&) = delete;
    CanvasScene& operator=(const CanvasScene&) = delete;

    forms::ObjectArray<CanvasShape> aPoint;   // element n: the box of the n-th point
    forms::ObjectArray<CanvasLine> aLine;     // element n: the segment from the n-th point
    forms::ObjectArray<CanvasLabel> aLabel;   // element i: the label of sprite i
    forms::ObjectArray<CanvasLine> imageLine; // 1 top, 2 bottom, 3 left, 4 right edge of the outline
    forms::ObjectArray<CanvasLine> guideLine; // the guidelines, in the order of placing
    CanvasShape pointSelector;                // the selection marker

    // Loads imageLine(1) to (4) (when the editor window opens).
    void loadImageLines();

    // Something drawn changed since the last repaint.
    bool repaintPending() const { return repaintPending_; }
    // The painter has drawn the scene.
    void repainted() { repaintPending_ = false; }
    // Called once when a change makes a repaint pending.
    void onRepaintNeeded(std::function<void()> request) { repaintNeeded_ = std::move(request); }

    // Number of changes since the scene was made (tests see what a step touched).
    long long changeCount() const { return changes_; }

private:
    void changed() override;
    bool fontInstalled(const std::string& name) const override;
    LabelSize measure(const std::string& caption, const LabelFont& font) const override;

    CanvasShape pointTemplate();
    CanvasLine lineTemplate(BorderStyle style, ColorNumber color);
    CanvasLabel labelTemplate();
};

}  // namespace canvas
