/*
 * Draws the symbols into small images and judges them by their pixels: each must be visible
 * without being a blot, no two may look the same, and a heavier weight must leave more ink. The
 * list of names is checked as well. Every drawing goes through render() on the same transparent
 * canvas, so images and pixel counts can be compared directly.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <set>
#include <string>
#include <vector>

#include "widgets/SymbolImages.hpp"

namespace quillmark {
namespace {

QImage render(const QPainterPath& path) {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawSymbol(painter, path, QRectF(0, 0, 48, 48), Qt::white);
    return image;
}

int inkedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha runs from 0 to 255, so a pixel counts from about a quarter opacity; fainter
            // antialiased edges are left out.
            count += qAlpha(image.pixel(x, y)) > 64 ? 1 : 0;
        }
    }
    return count;
}

TEST(SymbolImages, TheSetHoldsTheReaderAndTourSymbols) {
    const std::set<std::string> expected{
        "gobackward",  "backward.end", "play.fill", "pause.fill",
        "forward.end", "minus",        "plus",      "cursorarrow.and.square.on.square.dashed",
        "keyboard",    "play.circle"};
    std::set<std::string> names;
    for (const std::string_view name : symbolNames()) {
        names.emplace(name);
    }
    EXPECT_EQ(names, expected);
    EXPECT_FALSE(symbolPath("gear", 2).has_value());
}

TEST(SymbolImages, EverySymbolDrawsSomethingAndNoTwoAreAlike) {
    std::vector<std::pair<std::string_view, QImage>> images;
    for (const std::string_view name : symbolNames()) {
        SCOPED_TRACE(std::string(name));
        const auto path = symbolPath(name, 2.6);
        ASSERT_TRUE(path);
        const QImage image = render(*path);
        // Of the 2304 pixels, 116 to 1727 may be inked: 2304 / 20 rounds down to 115, and both
        // bounds are exclusive.
        EXPECT_GT(inkedPixels(image), 48 * 48 / 20) << "too faint to see";
        EXPECT_LT(inkedPixels(image), 48 * 48 * 3 / 4) << "a blot";
        // Only earlier images are held here, so each pair is compared once.
        for (const auto& [other, otherImage] : images) {
            EXPECT_NE(image, otherImage) << "looks the same as " << other;
        }
        images.emplace_back(name, image);
    }
}

TEST(SymbolImages, HeavierWeightsDrawThickerLines) {
    for (const std::string_view name : {"minus", "plus", "gobackward", "keyboard"}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_LT(inkedPixels(render(*symbolPath(name, 1.5))),
                  inkedPixels(render(*symbolPath(name, 3.0))));
    }
}

}  // namespace
}  // namespace quillmark
