#pragma once
// Painting the canvas scene with Qt, and the label metrics of Qt's fonts.

#include "editor/canvas/canvas_scene.h"

#include <QColor>
#include <QFont>
#include <QPalette>

#include <map>
#include <string>

class QPainter;

namespace canvas {

// A colour number as Qt's colour; system colours come from the palette.
QColor qtColor(ColorNumber color, const QPalette& palette);

// A label's font as Qt's font: the size in points at 96 pixels to the inch.
QFont qtFont(const LabelFont& font);

// Draws every visible object: the selection marker and the outline below, then the boxes,
// segments and labels, the guidelines on top.
void paintScene(QPainter& painter, const CanvasScene& scene, const QPalette& palette);

class QtLabelMetrics : public LabelMetrics {
public:
    // Installed faces, and the faces the program stands in for ("MS Sans Serif").
    bool fontInstalled(const std::string& name) const override;
    LabelSize measure(const std::string& caption, const LabelFont& font) const override;

private:
    mutable std::map<std::string, bool> installed_;
};

}  // namespace canvas
