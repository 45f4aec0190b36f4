/*
 * Draws a straight line as a child widget whose geometry is kept to the line's bounding box plus a
 * margin for the pen width. Setters that move the ends or change the width refit the geometry,
 * while style and colour only repaint. paintEvent shifts the stored ends by the widget's position,
 * so the ends stay in parent coordinates.
 */
#include "editor/forms/line_control.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace forms {

namespace {

Qt::PenStyle penStyle(LineControl::BorderStyle style) {
    switch (style) {
    case LineControl::BorderStyle::Dash: return Qt::DashLine;
    case LineControl::BorderStyle::Dot: return Qt::DotLine;
    case LineControl::BorderStyle::DashDot: return Qt::DashDotLine;
    case LineControl::BorderStyle::DashDotDot: return Qt::DashDotDotLine;
    case LineControl::BorderStyle::Solid: break;
    }
    // Solid, and any value outside the enum, gives a solid line.
    return Qt::SolidLine;
}

}  // namespace

LineControl::LineControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    fitToEnds();
}

LineControl* LineControl::copyOf(const LineControl& original) {
    auto* copy = new LineControl(original.parentWidget());
    // The copy is hidden so that the caller decides when it appears; setEnds still gives it its
    // geometry.
    copy->hide();
    copy->style_ = original.style_;
    copy->width_ = original.width_;
    copy->color_ = original.color_;
    copy->setEnds(original.from_, original.to_);
    return copy;
}

void LineControl::setEnds(QPoint from, QPoint to) {
    from_ = from;
    to_ = to;
    fitToEnds();
}

void LineControl::setBorderStyle(BorderStyle style) {
    style_ = style;
    update();
}

void LineControl::setBorderWidth(int width) {
    // A width below 1 is raised to 1, so the margin is at least 1.
    width_ = std::max(1, width);
    fitToEnds();
}

void LineControl::setBorderColor(const QColor& color) {
    color_ = color;
    update();
}

void LineControl::fitToEnds() {
    // The widget covers the line and half its width on every side.
    const int margin = (width_ + 1) / 2;
    // normalized() accepts ends in either order. For example, width 3 gives a margin of 2, so ends
    // (10,10) and (40,10) give a box from (8,8) to (42,12).
    const QRect box = QRect(from_, to_).normalized().adjusted(-margin, -margin, margin, margin);
    setGeometry(box);
    update();
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPen pen(color_, width_, penStyle(style_));
    painter.setPen(pen);
    painter.drawLine(from_ - pos(), to_ - pos());
}

}  // namespace forms
