#pragma once
// A line drawn on its parent between two points given in the parent's pixels, as the canvas
// draws path segments and image outlines. It takes no mouse input: clicks reach the parent.

#include <QColor>
#include <QPoint>
#include <QWidget>

namespace forms {

class LineControl : public QWidget {
public:
    enum class BorderStyle { Solid, Dash, Dot, DashDot, DashDotDot };

    explicit LineControl(QWidget* parent = nullptr);

    // A hidden control with the same parent, ends and look.
    static LineControl* copyOf(const LineControl& original);

    void setEnds(QPoint from, QPoint to);
    QPoint from() const { return from_; }
    QPoint to() const { return to_; }

    void setBorderStyle(BorderStyle style);
    BorderStyle borderStyle() const { return style_; }
    void setBorderWidth(int width);
    int borderWidth() const { return width_; }
    void setBorderColor(const QColor& color);
    QColor borderColor() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToEnds();

    QPoint from_;
    QPoint to_;
    BorderStyle style_ = BorderStyle::Solid;
    int width_ = 1;
    QColor color_ = Qt::black;
};

}  // namespace forms
