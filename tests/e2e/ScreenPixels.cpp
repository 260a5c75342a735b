/*
 * Reads facts out of screenshots pixel by pixel, for tests that check what is on screen. The
 * colour predicates are meant to be passed to the bounding-box search, whose result can serve as
 * the area of a second search. The bar and comparison helpers stand alone, and nothing here keeps
 * state.
 */
#include "tests/e2e/ScreenPixels.hpp"

#include <algorithm>
#include <cstdlib>

namespace quillmark {

std::optional<QRect> boundsOf(const QImage& image, const QRect& area,
                              const std::function<bool(QRgb)>& wanted) {
    // Clipping keeps pixel() within the image; with no overlap the loops never run and the result
    // is nullopt.
    const QRect inside = area.intersected(image.rect());
    std::optional<QRect> bounds;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (wanted(image.pixel(x, y))) {
                bounds = bounds ? bounds->united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

bool isBodyColour(QRgb pixel) {
    return std::abs(qRed(pixel) - 23) <= 1 && std::abs(qGreen(pixel) - 23) <= 1 &&
           std::abs(qBlue(pixel) - 26) <= 1;
}

// The gap between red and green admits blended edges: halfway to the body colour is about (132,
// 50, 51), a gap of 82.
bool isFocusRed(QRgb pixel) {
    return qRed(pixel) >= 120 && qRed(pixel) - qGreen(pixel) >= 60 &&
           std::abs(qGreen(pixel) - qBlue(pixel)) <= 12;
}

bool isLight(QRgb pixel) {
    return qGray(pixel) >= 160;
}

double filledFraction(const QImage& image, const QRect& bar) {
    const int y = bar.center().y();
    int darkest = 255;
    int lightest = 0;
    for (int x = bar.left(); x <= bar.right(); ++x) {
        darkest = std::min(darkest, qGray(image.pixel(x, y)));
        lightest = std::max(lightest, qGray(image.pixel(x, y)));
    }
    // Too little contrast means no edge to find. An empty bar also ends here (0 - 255), before the
    // division by its width.
    if (lightest - darkest < 40) {
        return lightest > 100 ? 1.0 : 0.0;  // all fill or all track
    }
    // With a track of 40 and a fill of 200 the threshold is 120; 50 lighter pixels in a 200 wide
    // bar give 0.25.
    const int threshold = (darkest + lightest) / 2;
    int filled = 0;
    for (int x = bar.left(); x <= bar.right(); ++x) {
        filled += qGray(image.pixel(x, y)) > threshold ? 1 : 0;
    }
    return static_cast<double>(filled) / bar.width();
}

bool sameArea(const QImage& one, const QImage& other, const QRect& area) {
    return one.copy(area) == other.copy(area);
}

}  // namespace quillmark
