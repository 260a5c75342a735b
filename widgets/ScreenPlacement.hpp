#pragma once

// Where new windows go: the screen that holds the pointer, and a window centred in its visible
// area. Pure functions over screen rectangles and a point (top-left origin, y down), with thin
// wrappers that read the screens and the pointer from Qt.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstddef>
#include <optional>
#include <span>

class QScreen;
class QWidget;

namespace quillmark {

/// Whether `rect` contains `point`: its minimum edges are inside, its maximum edges outside.
bool rectContains(const QRectF& rect, QPointF point);

/// The index of the screen to place new windows on: the first of `frames` (the screens' full
/// frames, in the system's order) that contains `mouse`; else `mainScreen`; else the first
/// screen; none when there are no screens.
std::optional<std::size_t> screenUnderMouse(std::span<const QRectF> frames,
                                            std::optional<std::size_t> mainScreen, QPointF mouse);

/// The origin that centres a window of `size` in `area`. Not clamped: a window larger than the
/// area overlaps its edges equally on both sides.
QPointF centeredOrigin(const QRectF& area, QSizeF size);

/// The screen under the pointer among Qt's screens, the primary screen standing in for the
/// main one; none when the system reports no screen.
QScreen* screenUnderMouse();

/// Moves `window`, whose size is final, to the centre of the visible area of the screen under
/// the pointer. Leaves it where it is when there is no screen.
void centerOnMouseScreen(QWidget& window);

}  // namespace quillmark
