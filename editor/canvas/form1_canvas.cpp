// The editor window as the canvas: it paints the scene, and its canvas procedures hand the
// document, the selection and the view options to the canvas redraw.

#include "editor/shell/form1.h"

#include <QPainter>
#include <QPaintEvent>

namespace editor {

void Form1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The scene belongs to the canvas: while the tabs show, none of it may be drawn between
    // and over them. It keeps its state for the next visit.
    if (!theTab->isHidden()) return;
    QPainter painter(this);
    canvas::paintScene(painter, pointEditing.scene, palette());
    pointEditing.scene.repainted();
}

void Form1::plotPoints(bool updateObjects, bool redrawPath, bool redrawPoint, bool nolineRedraw, bool clearInvisible) {
    pointEditing.plotPoints({.updateObjects = updateObjects,
                             .redrawPath = redrawPath,
                             .redrawPoint = redrawPoint,
                             .nolineRedraw = nolineRedraw,
                             .clearInvisible = clearInvisible});
}

void Form1::setColors() { pointEditing.setColors(); }

void Form1::drawImageLines(bool firstPoint, bool currentPoint2) { pointEditing.drawImageLines(firstPoint, currentPoint2); }

void Form1::updateOutlines() { pointEditing.updateOutlines(); }

}  // namespace editor
