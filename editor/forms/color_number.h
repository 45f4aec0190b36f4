#pragma once
// Colours travel through documents and dialogs as one number: red + 256 x green + 65536 x blue.

#include <QColor>

namespace forms {

inline QColor qColorOf(long color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

inline long colorNumberOf(const QColor& color) {
    return color.red() + 256L * color.green() + 65536L * color.blue();
}

}  // namespace forms
