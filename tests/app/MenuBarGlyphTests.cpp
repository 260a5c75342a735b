// The tray glyph reads on light and on dark panels, at every size the icon offers.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "app/MenuBarGlyph.hpp"

namespace quillmark {
namespace {

/// The share of `image`'s pixels, over a background of `background`, whose lightness differs
/// from the background's by more than half the scale.
double contrastingShare(const QImage& image, const QColor& background) {
    QImage composed(image.size(), QImage::Format_RGB32);
    composed.fill(background);
    QPainter(&composed).drawImage(0, 0, image);
    int contrasting = 0;
    for (int y = 0; y < composed.height(); ++y) {
        for (int x = 0; x < composed.width(); ++x) {
            const int lightness = QColor(composed.pixel(x, y)).lightness();
            contrasting += std::abs(lightness - background.lightness()) > 128 ? 1 : 0;
        }
    }
    return static_cast<double>(contrasting) / (composed.width() * composed.height());
}

TEST(MenuBarGlyph, ReadsOnLightAndDarkPanelsAtEverySize) {
    const QIcon icon = menuBarGlyph();
    ASSERT_FALSE(icon.availableSizes().isEmpty());
    for (const QSize& size : icon.availableSizes()) {
        SCOPED_TRACE(size.width());
        EXPECT_EQ(size.width(), size.height());
        const QImage image = icon.pixmap(size).toImage();
        EXPECT_EQ(image.size(), size);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "a transparent background";
        EXPECT_GT(contrastingShare(image, QColor(240, 240, 240)), 0.1);
        EXPECT_GT(contrastingShare(image, QColor(30, 30, 34)), 0.1);
    }
}

TEST(MenuBarGlyph, StaysInsideItsSquare) {
    for (const int side : {16, 22, 64}) {
        SCOPED_TRACE(side);
        const QRectF bounds = menuBarGlyphPath(side).boundingRect();
        EXPECT_GE(bounds.left(), side / 16.0);
        EXPECT_GE(bounds.top(), side / 16.0);
        EXPECT_LE(bounds.right(), side * 15 / 16.0);
        EXPECT_LE(bounds.bottom(), side * 15 / 16.0);
    }
}

}  // namespace
}  // namespace quillmark
