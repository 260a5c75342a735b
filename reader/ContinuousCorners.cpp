#include "reader/ContinuousCorners.hpp"

#include <algorithm>

namespace quillmark {
namespace {

// Each corner is three cubic segments; the constants place their points in units of the
// radius, measured from the corner along and across the edges.
constexpr double reach = 1.52866483;
constexpr double c1 = 1.08849323;
constexpr double c2 = 0.86840689;
constexpr double p1 = 0.63149399;
constexpr double p1Across = 0.07491100;
constexpr double c3 = 0.37282392;
constexpr double c3Across = 0.16905899;

/// Adds one corner: `corner` is the rectangle's corner point, `along` the unit direction of
/// the edge the path arrives on (pointing away from the corner), `across` that of the edge it
/// leaves on.
void addCorner(QPainterPath& path, QPointF corner, QPointF along, QPointF across, double r) {
    const auto at = [&](double a, double b) { return corner + along * (a * r) + across * (b * r); };
    path.lineTo(at(reach, 0));
    path.cubicTo(at(c1, 0), at(c2, 0), at(p1, p1Across));
    path.cubicTo(at(c3, c3Across), at(c3Across, c3), at(p1Across, p1));
    path.cubicTo(at(0, c2), at(0, c1), at(0, reach));
}

}  // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / (2 * reach));
    QPainterPath path;
    path.moveTo(rect.left() + reach * r, rect.top());
    addCorner(path, rect.topRight(), {-1, 0}, {0, 1}, r);
    addCorner(path, rect.bottomRight(), {0, -1}, {-1, 0}, r);
    addCorner(path, rect.bottomLeft(), {1, 0}, {0, -1}, r);
    addCorner(path, rect.topLeft(), {0, 1}, {1, 0}, r);
    path.closeSubpath();
    return path;
}

}  // namespace quillmark
