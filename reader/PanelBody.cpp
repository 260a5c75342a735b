/*
 * Paints the panel's rounded body in unscaled units; the widget scales its painter first and sizes
 * itself by the same factor, so the two stay in step.
 */
#include "reader/PanelBody.hpp"

#include <QPainterPath>

#include "reader/ContinuousCorners.hpp"
#include "reader/ReaderView.hpp"

namespace quillmark {

void paintPanelBody(QPainter& painter, const ReaderLook& look) {
    const QPainterPath outline =
        continuousRoundedRect(QRectF(0, 0, ReaderView::width, ReaderView::height), 18);
    painter.fillPath(outline, look.body);
    // The line is centred on the outline, so its outer half falls outside the widget's edges and
    // is clipped.
    painter.strokePath(outline, QPen(look.ink(0.08), 1));
}

PanelBody::PanelBody(const ReaderLook& look, QWidget* parent) : QWidget(parent), look_(look) {
    setFixedSize(sizeHint());
}

QSize PanelBody::sizeHint() const {
    return QSize(qRound(ReaderView::width * look_.scale), qRound(ReaderView::height * look_.scale));
}

void PanelBody::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(look_.scale, look_.scale);
    paintPanelBody(painter, look_);
}

}  // namespace quillmark
