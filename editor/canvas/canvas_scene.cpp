/*
 * Builds the scene's hidden templates and its selection marker attached to the scene, and turns
 * object changes into a change count and a single repaint request. changed(), fontInstalled() and
 * measure() answer the SceneLink calls the objects make: the first counts, the other two forward
 * to the window's metrics.
 */
#include "editor/canvas/canvas_scene.h"

namespace canvas {

// The members are initialised in declaration order, and labelTemplate's fit() reads metrics_, so
// metrics_ must be set before the arrays.
CanvasScene::CanvasScene(const LabelMetrics& metrics)
    : metrics_(metrics),
      aPoint(pointTemplate()),
      aLine(lineTemplate(BorderStyle::Solid, kBlack)),
      aLabel(labelTemplate()),
      imageLine(lineTemplate(BorderStyle::Dot, kApplicationWorkspace)),
      guideLine(lineTemplate(BorderStyle::Dot, kBlack)) {
    // Attached first, so each setter below is counted as a change.
    pointSelector.attach(this);
    pointSelector.setKind(CanvasShape::Kind::Circle);
    pointSelector.setWidth(kSelectorSize);
    pointSelector.setHeight(kSelectorSize);
    pointSelector.setFilled(false);
    pointSelector.setBorderStyle(BorderStyle::Dot);
    pointSelector.setBorderColor(kRed);
    pointSelector.setBorderWidth(2);
    pointSelector.setVisible(false);
}

// 17 x 17 pixels, no border, filled white, hidden; the boxes loaded from it are filled black.
CanvasShape CanvasScene::pointTemplate() {
    CanvasShape box;
    // Attached before its size is set, so these setups count in changes_ as well.
    box.attach(this);
    box.setWidth(kPointBoxSize);
    box.setHeight(kPointBoxSize);
    box.setBorderStyle(BorderStyle::Transparent);
    box.setFilled(true);
    box.setFillColor(kWhite);
    return box;
}

// The width stays the default of 1; only style and colour differ between aLine, imageLine and
// guideLine.
CanvasLine CanvasScene::lineTemplate(BorderStyle style, ColorNumber color) {
    CanvasLine line;
    line.attach(this);
    line.setBorderStyle(style);
    line.setBorderColor(color);
    return line;
}

// "MS Sans Serif" 12, white, single border, centred, sized to its caption, hidden.
CanvasLabel CanvasScene::labelTemplate() {
    CanvasLabel label;
    label.attach(this);
    // Measured after attaching, so the size comes from this scene's metrics; unattached, it would
    // stay 0 x 0.
    label.fit();
    return label;
}

void CanvasScene::loadImageLines() {
    // Only the elements not yet loaded are loaded, so a second call leaves the loaded ones as they
    // are.
    for (int k = 1; k <= 4; ++k)
        if (!imageLine.isLoaded(k)) imageLine.load(k);
}

void CanvasScene::changed() {
    ++changes_;
    // repaintPending_ starts true, so no request is made before the first repainted(). After that,
    // three changes add 3 to changes_ but call the request only once.
    if (repaintPending_) return;
    repaintPending_ = true;
    if (repaintNeeded_) repaintNeeded_();
}

// Both SceneLink questions go to the window's metrics.
bool CanvasScene::fontInstalled(const std::string& name) const { return metrics_.fontInstalled(name); }

LabelSize CanvasScene::measure(const std::string& caption, const LabelFont& font) const {
    return metrics_.measure(caption, font);
}

}  // namespace canvas
