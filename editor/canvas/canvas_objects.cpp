/*
 * Carries out the CanvasLabel setters that check or clamp their value, and refits the label
 * through its scene whenever a font member really changes.
 */
#include "editor/canvas/canvas_objects.h"

#include "editor/forms/vb_errors.h"

#include <algorithm>
#include <cmath>

namespace canvas {

void CanvasLabel::setFontName(const std::string& name) {
    // The early return comes before the check, so setting again the font already in use is never
    // refused.
    if (name == font_.name) return;
    // A label attached to no scene takes any name unchecked.
    if (link_ && !link_->fontInstalled(name)) forms::raise(forms::ErrorKind::InvalidProperty, "Invalid property value");
    setFontMember(font_.name, name);
}

// NaN becomes 0; 800 becomes 500 and -800 becomes -500.
void CanvasLabel::setFontSize(double size) {
    // Nothing but a number within the player's range reaches the painter.
    setFontMember(font_.size, std::isnan(size) ? 0.0 : std::clamp(size, -kMaxFontSize, kMaxFontSize));
}

void CanvasLabel::setForeColor(ColorNumber color) {
    // kApplicationWorkspace, 0x8000000C, falls in this range.
    const bool systemColor = color >= 0x80000000 && color <= 0x800000FF;
    if (!systemColor && (color < 0 || color > kWhite))
        forms::raise(forms::ErrorKind::InvalidProperty, "Invalid property value");
    assign(foreColor_, color);
}

void CanvasLabel::fit() {
    // A detached label keeps its last measured size.
    if (!link_) return;
    const LabelSize size = link_->measure(caption_, font_);
    assign(width_, size.width);
    assign(height_, size.height);
}

}  // namespace canvas
