/*
 * Picks a screen from rectangles and a pointer position, then computes where a window must start
 * to sit in its middle. The functions that take rectangles read nothing from Qt's global state,
 * while the other two collect the live screens and pass them on. The full frames decide which
 * screen is chosen, but the available geometry decides the centre.
 */
#include "widgets/ScreenPlacement.hpp"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace quillmark {

// The half-open edges give a shared border to one screen: with frames 1920 wide starting at x 0
// and 1920, a pointer at x 1920 is only in the second.
bool rectContains(const QRectF& rect, QPointF point) {
    return rect.left() <= point.x() && point.x() < rect.left() + rect.width() &&
           rect.top() <= point.y() && point.y() < rect.top() + rect.height();
}

std::optional<std::size_t> screenUnderMouse(std::span<const QRectF> frames,
                                            std::optional<std::size_t> mainScreen, QPointF mouse) {
    const auto under = std::ranges::find_if(
        frames, [&](const QRectF& frame) { return rectContains(frame, mouse); });
    if (under != frames.end()) {
        return static_cast<std::size_t>(under - frames.begin());
    }
    // An index past the end, such as 2 with two frames, is ignored and the first screen is used.
    if (mainScreen && *mainScreen < frames.size()) {
        return mainScreen;
    }
    if (!frames.empty()) {
        return 0;
    }
    return std::nullopt;
}

// An area of 1920 by 1040 at (0, 0) and a size of 460 by 340 give (730, 350).
QPointF centeredOrigin(const QRectF& area, QSizeF size) {
    return {area.center().x() - 0.5 * size.width(), area.center().y() - 0.5 * size.height()};
}

QScreen* screenUnderMouse() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    std::vector<QRectF> frames;
    frames.reserve(static_cast<std::size_t>(screens.size()));
    for (const QScreen* screen : screens) {
        frames.emplace_back(screen->geometry());
    }
    std::optional<std::size_t> main;
    // indexOf returns -1 when the primary screen is not in the list, which leaves main empty.
    if (const qsizetype primary = screens.indexOf(QGuiApplication::primaryScreen()); primary >= 0) {
        main = static_cast<std::size_t>(primary);
    }
    const auto chosen = screenUnderMouse(frames, main, QCursor::pos());
    return chosen ? screens[static_cast<qsizetype>(*chosen)] : nullptr;
}

void centerOnMouseScreen(QWidget& window) {
    if (const QScreen* screen = screenUnderMouse()) {
        window.move(
            centeredOrigin(screen->availableGeometry(), window.frameGeometry().size()).toPoint());
    }
}

}  // namespace quillmark
