/*
 * Describes each symbol as one fillable outline in a 24-unit square with y pointing down, so that
 * the same path serves any size and colour. Helpers turn lines, polygons and rectangles into
 * filled shapes, and a function for each symbol combines them. A constant table links names to
 * these functions; symbolPath looks there and builds the path anew on each call, and drawSymbol
 * scales the result into a box.
 */
#include "widgets/SymbolImages.hpp"

#include <QColor>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <array>

namespace quillmark {
namespace {

/// The filled outline of `path` drawn as a line `width` wide.
QPainterPath strokeOf(const QPainterPath& path, double width, Qt::PenCapStyle cap = Qt::RoundCap,
                      Qt::PenJoinStyle join = Qt::RoundJoin) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    return stroker.createStroke(path);
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    // Closing the path makes the stroke in roundedPolygon cover the edge from the last point to
    // the first as well.
    path.closeSubpath();
    return path;
}

/// A filled polygon with its corners rounded by `width`.
QPainterPath roundedPolygon(std::initializer_list<QPointF> points, double width) {
    // The stroke straddles the edge, so the shape grows outwards by half of width. In
    // playTriangle, w = 2 gives a width of 1.2 and moves the left side from 7.5 to 6.9.
    const QPainterPath shape = polygon(points);
    return shape.united(strokeOf(shape, width));
}

QPainterPath line(QPointF from, QPointF to, double width) {
    QPainterPath path(from);
    path.lineTo(to);
    return strokeOf(path, width);
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath goBackward(double w) {
    // A circle run counter-clockwise from ten o'clock round to twelve, the head pointing left
    // across the gap.
    const QRectF circle(4, 5, 16, 16);
    QPainterPath arc;
    // Angles run counter-clockwise from three o'clock, so 150 plus 300 ends at 450, which is
    // twelve o'clock. Without this move, arcTo would first draw a line from the origin to the arc.
    arc.arcMoveTo(circle, 150);
    arc.arcTo(circle, 150, 300);
    const QPainterPath head = roundedPolygon({{8.5, 5}, {13, 1.8}, {13, 8.2}}, w * 0.5);
    return strokeOf(arc, w).united(head);
}

QPainterPath playTriangle(double w) {
    return roundedPolygon({{7.5, 4.5}, {7.5, 19.5}, {19.5, 12}}, w * 0.6);
}

QPainterPath backwardEnd(double w) {
    return roundedPolygon({{19, 5}, {19, 19}, {9.5, 12}}, w * 0.5)
        .united(roundedRect(QRectF(5, 5, w, 14), w * 0.3));
}

// Mirrors backwardEnd about x = 12: the tip goes from 9.5 to 14.5, and the bar grows leftwards
// from 19 instead of rightwards from 5.
QPainterPath forwardEnd(double w) {
    return roundedPolygon({{5, 5}, {5, 19}, {14.5, 12}}, w * 0.5)
        .united(roundedRect(QRectF(19 - w, 5, w, 14), w * 0.3));
}

// The weight is accepted only to match the table's function type; the bars stay 4.2 wide.
QPainterPath pauseBars(double) {
    return roundedRect(QRectF(6, 4.5, 4.2, 15), 1.2)
        .united(roundedRect(QRectF(13.8, 4.5, 4.2, 15), 1.2));
}

QPainterPath minusSign(double w) {
    return line({5, 12}, {19, 12}, w);
}

QPainterPath plusSign(double w) {
    return line({5, 12}, {19, 12}, w).united(line({12, 5}, {12, 19}, w));
}

QPainterPath squaresWithCursor(double w) {
    QPainterPath back;
    back.addRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
    QPainterPathStroker dashes;
    dashes.setWidth(w * 0.75);
    // Round caps would lengthen each dash at both ends and eat into the gaps.
    dashes.setCapStyle(Qt::FlatCap);
    dashes.setDashPattern({1.6, 1.4});
    QPainterPath squares = dashes.createStroke(back);
    squares = squares.united(strokeOf(roundedRect(QRectF(7.5, 7.5, 11, 11), 2), w * 0.75));

    // Half of the stroke subtracted below lies outside the cursor, leaving a gap of 0.8 w, or 1.6
    // units at w = 2. The cursor is united last because the other half would cut into its own rim.
    const QPainterPath cursor = roundedPolygon(
        {{13, 12}, {13, 22.5}, {15.6, 20}, {17.6, 23.5}, {19.4, 22.6}, {17.5, 19.2}, {21, 18.8}},
        w * 0.4);
    // The squares stop short of the cursor so that it stands clear of them.
    return squares.subtracted(strokeOf(cursor, w * 1.6)).united(cursor);
}

QPainterPath keyboard(double w) {
    QPainterPath body = strokeOf(roundedRect(QRectF(2, 6, 20, 13), 2.2), w * 0.75);
    // Keys repeat every 3.2 units, leaving gaps of 1.2. The five columns span 4.6 to 19.4, which
    // is symmetric in the 24-unit square.
    const double key = 2.0;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 5; ++column) {
            body.addRoundedRect(QRectF(4.6 + column * 3.2, 8.6 + row * 3.2, key, key), 0.5, 0.5);
        }
    }
    // The long key runs from 7.8 to 16.2, matching the left edge of the second column and the
    // right edge of the fourth.
    body.addRoundedRect(QRectF(7.8, 15, 8.4, 1.8), 0.5, 0.5);
    return body.simplified();
}

QPainterPath playCircle(double w) {
    QPainterPath circle;
    circle.addEllipse(QRectF(2.5, 2.5, 19, 19));
    // The triangle's corners average to x = 12, so its centre of mass, not its bounding box, sits
    // in the middle of the circle.
    return strokeOf(circle, w * 0.75)
        .united(roundedPolygon({{9.6, 7.5}, {9.6, 16.5}, {16.8, 12}}, w * 0.4));
}

struct Symbol {
    std::string_view name;
    QPainterPath (*path)(double lineWidth);
};

constexpr std::array symbols{
    Symbol{"gobackward", goBackward},
    Symbol{"backward.end", backwardEnd},
    Symbol{"play.fill", playTriangle},
    Symbol{"pause.fill", pauseBars},
    Symbol{"forward.end", forwardEnd},
    Symbol{"minus", minusSign},
    Symbol{"plus", plusSign},
    Symbol{"cursorarrow.and.square.on.square.dashed", squaresWithCursor},
    Symbol{"keyboard", keyboard},
    Symbol{"play.circle", playCircle},
};

// Derived from the table at compile time, so a new symbol needs only one entry there. The array
// has static storage, which keeps the span from symbolNames valid.
constexpr auto names = [] {
    std::array<std::string_view, symbols.size()> list{};
    std::ranges::transform(symbols, list.begin(), &Symbol::name);
    return list;
}();

}  // namespace

std::span<const std::string_view> symbolNames() {
    return names;
}

std::optional<QPainterPath> symbolPath(std::string_view name, double lineWidth) {
    const auto symbol = std::ranges::find(symbols, name, &Symbol::name);
    if (symbol == symbols.end()) {
        return std::nullopt;
    }
    QPainterPath path = symbol->path(lineWidth);
    // With the default odd-even rule, overlapping parts of an outline could cancel out and leave
    // holes.
    path.setFillRule(Qt::WindingFill);
    return path;
}

void drawSymbol(QPainter& painter, const QPainterPath& path, const QRectF& box,
                const QColor& color) {
    // A box of 40 by 20 at the origin gives side 20, scale 20/24 and an offset of (10, 0).
    // Translating before scaling keeps that offset in the painter's units.
    const double side = std::min(box.width(), box.height());
    const double scale = side / symbolDesignSize;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(scale, scale);
    painter.fillPath(path, color);
    painter.restore();
}

}  // namespace quillmark
