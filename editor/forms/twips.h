#pragma once
// Placement in twips, the unit in which the editor's windows are laid out: 15 twips make one
// pixel.

#include <QWidget>

namespace forms {

inline constexpr int kTwipsPerPixel = 15;

// Nearest whole pixel.
constexpr int pixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

constexpr int twips(int pixels) { return pixels * kTwipsPerPixel; }

// Left, top, width and height in twips, relative to the widget's parent.
inline void place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(pixels(left), pixels(top), pixels(width), pixels(height));
}

}  // namespace forms
