#pragma once

// Rounded rectangles with continuous corners: the curvature eases into the straight edges
// instead of jumping at the tangent points as a circular arc does.

#include <QPainterPath>
#include <QRectF>

namespace quillmark {

/// A rounded rectangle with continuous corners of nominal `radius`. Each corner's curve
/// reaches about 1.53 × radius along the edges, so the radius is reduced where the rectangle is
/// too small for that.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);

}  // namespace quillmark
