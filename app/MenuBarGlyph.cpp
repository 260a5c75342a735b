#include "app/MenuBarGlyph.hpp"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace quillmark {
namespace {

constexpr double gridUnits = 16;
/// The outline's width in grid units; the shapes leave that much room at every edge.
constexpr double outlineUnits = 1;

}  // namespace

QPainterPath menuBarGlyphPath(double side) {
    const double unit = side / gridUnits;
    const auto at = [unit](double x, double y) { return QPointF(x * unit, y * unit); };
    QPainterPath vane;  // the feather, from its tip down to the nib
    vane.moveTo(at(14.5, 1.5));
    vane.cubicTo(at(9.5, 2), at(5.5, 5.5), at(4.5, 11.5));
    vane.cubicTo(at(8.5, 10.5), at(12.5, 7), at(14.5, 1.5));
    QPainterPath nib;
    nib.moveTo(at(4.5, 11.5));
    nib.lineTo(at(5.75, 11.25));
    nib.lineTo(at(2.5, 14.5));
    nib.lineTo(at(1.75, 13.75));
    nib.closeSubpath();
    QPainterPath mark;  // the line it writes, inside whole pixels so that its edges stay sharp
    mark.addRect(QRectF(QPointF(std::ceil(8 * unit), std::ceil(12 * unit)),
                        QPointF(std::floor(15 * unit), std::floor(14.75 * unit))));
    return vane.united(nib).united(mark);
}

QImage menuBarGlyphImage(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QPainterPath path = menuBarGlyphPath(side);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double outline = side / gridUnits * outlineUnits;
    painter.strokePath(
        path, QPen(QColor(24, 24, 27), 2 * outline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.fillPath(path, Qt::white);
    return image;
}

QIcon menuBarGlyph() {
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        icon.addPixmap(QPixmap::fromImage(menuBarGlyphImage(side)));
    }
    return icon;
}

}  // namespace quillmark
