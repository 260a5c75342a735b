#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <optional>
#include <vector>

#include "widgets/ScreenPlacement.hpp"

namespace quillmark {
namespace {

/// Two screens side by side, the right one taller and set lower: they share the edge x = 1920.
const std::vector<QRectF> twoScreens{QRectF(0, 0, 1920, 1080), QRectF(1920, -200, 2560, 1440)};

TEST(ScreenPlacement, ChoosesTheFirstScreenHoldingThePointer) {
    struct Case {
        const char* name;
        std::vector<QRectF> frames;
        std::optional<std::size_t> mainScreen;
        QPointF mouse;
        std::optional<std::size_t> expected;
    };
    const Case cases[] = {
        {"inside the left screen", twoScreens, 1, {100, 100}, 0},
        {"inside the right screen", twoScreens, 0, {3000, -100}, 1},
        {"on the shared edge: the left screen's maximum edge is outside it",
         twoScreens,
         0,
         {1920, 500},
         1},
        {"just left of the shared edge", twoScreens, 1, {1919.5, 500}, 0},
        {"on the left screen's minimum edges", twoScreens, 1, {0, 0}, 0},
        {"on the left screen's bottom edge, beside the right screen: outside all",
         twoScreens,
         1,
         {100, 1080},
         1},
        {"outside every screen: the main screen", twoScreens, 1, {-5, 5000}, 1},
        {"outside every screen, no main screen: the first", twoScreens, std::nullopt, {-5, -5}, 0},
        {"a main screen that is not in the list: the first", twoScreens, 7, {-5, -5}, 0},
        {"overlapping screens: the first in the system's order",
         {twoScreens[1], twoScreens[1]},
         std::nullopt,
         {2000, 0},
         0},
        {"no screens at all", {}, std::nullopt, {0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(screenUnderMouse(c.frames, c.mainScreen, c.mouse), c.expected);
    }
}

TEST(ScreenPlacement, CentresWindowsInTheVisibleAreaWithoutClamping) {
    // A visible area below a 25-point panel: the reader panel lands in its middle.
    EXPECT_EQ(centeredOrigin(QRectF(0, 25, 1920, 1055), QSizeF(680, 280)), QPointF(620, 412.5));
    // On the second screen, at negative coordinates.
    EXPECT_EQ(centeredOrigin(QRectF(1920, -200, 2560, 1440), QSizeF(680, 280)), QPointF(2860, 380));
    // Larger than the area: it overlaps both edges by the same amount.
    EXPECT_EQ(centeredOrigin(QRectF(100, 0, 600, 200), QSizeF(680, 280)), QPointF(60, -40));
}

TEST(ScreenPlacement, CentresAWidgetOnTheScreenUnderThePointer) {
    QScreen* screen = screenUnderMouse();
    ASSERT_NE(screen, nullptr);
    QWidget window;
    window.setFixedSize(680, 280);
    centerOnMouseScreen(window);
    const QRect area = screen->availableGeometry();
    EXPECT_EQ(window.pos(),
              QPoint(area.x() + (area.width() - 680) / 2, area.y() + (area.height() - 280) / 2));
}

}  // namespace
}  // namespace quillmark
