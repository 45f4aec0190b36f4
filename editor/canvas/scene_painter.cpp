/*
 * Paints the canvas scene's visible shapes, lines and labels with QPainter, converting the scene's
 * colour numbers and label fonts to Qt's types on the way. paintScene walks the scene's element
 * arrays in a fixed order and hands each visible element to a painter for its kind; those painters
 * share pen and colour conversion. QtLabelMetrics answers the scene's questions about fonts and
 * label sizes from Qt's font data, caching which face names are installed.
 */
#include "editor/canvas/scene_painter.h"

#include "editor/forms/byte_text.h"
#include "editor/forms/font_check.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace canvas {

namespace {

// Room between a label's border and its text.
constexpr float kLabelPadding = 2;

// Solid, and any value the switch does not name, gives a solid line.
Qt::PenStyle penStyle(BorderStyle style) {
    switch (style) {
    case BorderStyle::Transparent: return Qt::NoPen;
    case BorderStyle::Dash: return Qt::DashLine;
    case BorderStyle::Dot: return Qt::DotLine;
    case BorderStyle::DashDot: return Qt::DashDotLine;
    case BorderStyle::DashDotDot: return Qt::DashDotDotLine;
    case BorderStyle::Solid: break;
    }
    return Qt::SolidLine;
}

// Widths of 0 or below still draw 1 pixel wide; the flat cap keeps a segment from reaching past
// its end points by half its width.
QPen pen(BorderStyle style, ColorNumber color, int width, const QPalette& palette) {
    QPen p(qtColor(color, palette), std::max(1, width), penStyle(style));
    p.setCapStyle(Qt::FlatCap);
    return p;
}

// Whether the fill is drawn is settled before the border pen: a filled shape with a border gets
// both from one drawRect or drawEllipse call, while a filled shape without one is drawn with no
// pen at all.
void paintShape(QPainter& painter, const CanvasShape& shape, const QPalette& palette) {
    const QRectF box(shape.left(), shape.top(), shape.width(), shape.height());
    if (shape.filled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(qtColor(shape.fillColor(), palette));
    } else {
        painter.setBrush(Qt::NoBrush);
    }
    if (shape.borderStyle() != BorderStyle::Transparent) {
        // The border lies inside the shape's box.
        painter.setPen(pen(shape.borderStyle(), shape.borderColor(), shape.borderWidth(), palette));
        // Insetting by half the pen width keeps the stroke inside the shape's box; a width of 3
        // insets each side by 1.5.
        const qreal inset = std::max(1, shape.borderWidth()) / 2.0;
        const QRectF inner = box.adjusted(inset, inset, -inset, -inset);
        if (shape.kind() == CanvasShape::Kind::Circle) painter.drawEllipse(inner);
        else painter.drawRect(inner);
        return;
    }
    if (!shape.filled()) return;
    if (shape.kind() == CanvasShape::Kind::Circle) painter.drawEllipse(box);
    else painter.fillRect(box, painter.brush());
}

void paintLine(QPainter& painter, const CanvasLine& line, const QPalette& palette) {
    if (line.borderStyle() == BorderStyle::Transparent) return;
    painter.setPen(pen(line.borderStyle(), line.borderColor(), line.borderWidth(), palette));
    painter.drawLine(QPointF(line.x1(), line.y1()), QPointF(line.x2(), line.y2()));
}

void paintLabel(QPainter& painter, const CanvasLabel& label, const QPalette& palette) {
    const QRectF box(label.left(), label.top(), label.width(), label.height());
    painter.fillRect(box, qtColor(label.backColor(), palette));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel frame on the box's outermost pixels rather than
    // straddling its edge.
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setFont(qtFont(label.font()));
    painter.setPen(qtColor(label.foreColor(), palette));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, forms::textFromBytes(label.caption()));
}

}  // namespace

// Colour numbers hold red in the low byte, then green, then blue: 0xFF gives (255, 0, 0). Negative
// numbers and numbers above kWhite, other than kApplicationWorkspace, take the palette's window
// text colour.
QColor qtColor(ColorNumber color, const QPalette& palette) {
    if (color == kApplicationWorkspace) return palette.color(QPalette::Dark);
    if (color < 0 || color > kWhite) return palette.color(QPalette::WindowText);
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

QFont qtFont(const LabelFont& font) {
    QFont f(QString::fromStdString(font.name));
    // 12 points gives lround(16.0) = 16 pixels; sizes that round below 1 pixel are drawn at 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethrough);
    return f;
}

// Later arrays paint over earlier ones, and element 0 of each array is never drawn; save and
// restore hand the painter back to the caller unchanged.
void paintScene(QPainter& painter, const CanvasScene& scene, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (scene.pointSelector.visible()) paintShape(painter, scene.pointSelector, palette);
    scene.imageLine.forEachLoaded(1, [&](int, const CanvasLine& line) {
        if (line.visible()) paintLine(painter, line, palette);
    });
    scene.aPoint.forEachLoaded(1, [&](int, const CanvasShape& box) {
        if (box.visible()) paintShape(painter, box, palette);
    });
    scene.aLine.forEachLoaded(1, [&](int, const CanvasLine& line) {
        if (line.visible()) paintLine(painter, line, palette);
    });
    scene.aLabel.forEachLoaded(1, [&](int, const CanvasLabel& label) {
        if (label.visible()) paintLabel(painter, label, palette);
    });
    scene.guideLine.forEachLoaded(1, [&](int, const CanvasLine& line) {
        if (line.visible()) paintLine(painter, line, palette);
    });
    painter.restore();
}

// Both found and missing names are cached, so each name is checked only once per metrics object; a
// name counts as installed when Qt has substitutes for it even if no such face exists.
bool QtLabelMetrics::fontInstalled(const std::string& name) const {
    auto known = installed_.find(name);
    if (known != installed_.end()) return known->second;
    const bool installed = forms::isFontInstalled(name) || !QFont::substitutes(QString::fromStdString(name)).isEmpty();
    installed_.emplace(name, installed);
    return installed;
}

// Width is the rounded-up text advance plus padding on both sides, height the rounded-up line
// height plus 2: an advance of 40.3 gives 41 + 4 = 45.
LabelSize QtLabelMetrics::measure(const std::string& caption, const LabelFont& font) const {
    const QFontMetricsF metrics(qtFont(font));
    const qreal width = metrics.horizontalAdvance(forms::textFromBytes(caption));
    return {static_cast<float>(std::ceil(width) + 2 * kLabelPadding), static_cast<float>(std::ceil(metrics.height()) + 2)};
}

}  // namespace canvas
