#pragma once

// What the tests read from screenshots: where pixels of a colour are, how far a bar is filled,
// and whether two parts of the screen look the same.

#include <QImage>
#include <QRect>

#include <functional>
#include <optional>

namespace quillmark {

/// The bounding box of the pixels of `image` inside `area` for which `wanted` holds.
std::optional<QRect> boundsOf(const QImage& image, const QRect& area,
                              const std::function<bool(QRgb)>& wanted);

/// The reader's body colour (sRGB 0.09, 0.09, 0.10), give or take rounding.
bool isBodyColour(QRgb pixel);
/// The focus letter's red (sRGB 0.95, 0.30, 0.30) and its antialiased edge on the body.
bool isFocusRed(QRgb pixel);
/// Light text on a dark ground: the label of a notice, the words of the reader.
bool isLight(QRgb pixel);

/// How far the horizontal bar `bar` is filled from its left end (0 to 1), read along its middle
/// row: a fill is much lighter than its track.
double filledFraction(const QImage& image, const QRect& bar);

/// Whether `area` holds the same pixels in both images.
bool sameArea(const QImage& one, const QImage& other, const QRect& area);

}  // namespace quillmark
