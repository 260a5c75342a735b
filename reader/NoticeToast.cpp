/*
 * Shows a short message in a bubble window of its own that closes after a set time. showNotice
 * closes the panel held in `current`, then sizes, places and shows a new one, records it and
 * starts its timer. When the timer fires, the panel closes only if `current` still points at it,
 * so a replaced notice cannot disturb its successor. Measuring and painting use the same font and
 * margins, so a bubble sized by noticeBubbleSize fits the text painted in it.
 */
#include "reader/NoticeToast.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "reader/ReaderStyle.hpp"
#include "widgets/ScreenPlacement.hpp"

namespace quillmark {
namespace {

constexpr int marginX = 18;
constexpr int marginY = 9;
constexpr int cornerRadius = 10;
constexpr int belowTop = 40;

/// The process's one notice on screen; cleared when it expires or is deleted.
QPointer<NoticePanel> current;

// Built on first use rather than at namespace scope, because the system font can only be looked up
// once a QGuiApplication exists.
const QFont& noticeFont() {
    static const QFont font = systemFont(15, QFont::Medium);
    return font;
}

QPainterPath bubble(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, cornerRadius, cornerRadius);
    return path;
}

}  // namespace

std::chrono::milliseconds noticeDuration(double seconds) {
    constexpr double year = 365.0 * 24 * 3600;
    // Written as a negated comparison so that NaN, for which every comparison is false, ends up
    // here too.
    if (!(seconds > 0)) {
        return std::chrono::milliseconds{0};
    }
    // The cut to a year comes before the rounding, so infinity or a huge value cannot overflow the
    // integer. 2.5 seconds give 2500 ms.
    return std::chrono::milliseconds{std::llround(std::min(seconds, year) * 1000)};
}

QSize noticeBubbleSize(const QString& message, int maxWidth) {
    const QFontMetricsF metrics(noticeFont());
    QSizeF label(metrics.horizontalAdvance(message), metrics.height());
    const double room = static_cast<double>(maxWidth) - 2 * marginX;
    // The rectangle is 100 lines tall, so the width alone decides where the text wraps. A
    // `maxWidth` of 632 leaves 596 for the text.
    if (label.width() > room) {
        label =
            metrics
                .boundingRect(QRectF(0, 0, room, 100 * label.height()), Qt::TextWordWrap, message)
                .size();
    }
    // Rounding up keeps a fraction of a pixel from forcing an extra wrap when the text is painted:
    // a label of 100.2 × 18.5 becomes 101 × 19, and the bubble 137 × 37.
    return QSize(static_cast<int>(std::ceil(label.width())),
                 static_cast<int>(std::ceil(label.height()))) +
           QSize(2 * marginX, 2 * marginY);
}

void paintNoticeBubble(QPainter& painter, const QRect& rect, const QString& message) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(bubble(rect), QColor::fromRgbF(0.11f, 0.11f, 0.12f, 0.92f));
    painter.setFont(noticeFont());
    painter.setPen(Qt::white);
    painter.drawText(rect.adjusted(marginX, marginY, -marginX, -marginY),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, message);
}

QPointF noticeOrigin(const QRectF& visibleFrame, QSizeF size) {
    return {visibleFrame.center().x() - 0.5 * size.width(), visibleFrame.top() + belowTop};
}

NoticePanel::NoticePanel(const QString& message, WindowSystem& windowSystem)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      message_(message),
      windowSystem_(windowSystem) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(noticeBubbleSize(message));
}

void NoticePanel::dismissAfter(Scheduler& scheduler, double seconds) {
    dismissal_ = scheduler.after(noticeDuration(seconds), [this] {
        // `current` is cleared before close(), because the widget is deleted later and
        // currentNotice() would otherwise still return it for a while.
        if (current == this) {
            current = nullptr;
            close();
        }
    });
}

void NoticePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintNoticeBubble(painter, rect(), message_);
}

void NoticePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window handle exists by the time the widget is shown. Without compositing the
    // translucent corners cannot blend with what lies behind, so the window itself is cut to the
    // bubble's shape.
    if (const QWindow* window = windowHandle();
        window && !windowSystem_.isComposited(window->winId())) {
        setMask(QRegion(bubble(rect()).toFillPolygon().toPolygon()));
    }
}

void showNotice(const std::string& message, double duration, Scheduler& scheduler,
                WindowSystem& windowSystem) {
    if (current) {
        current->close();  // deleted later; its own timer finds it replaced
    }
    auto* panel =
        new NoticePanel(QString::fromStdString(message), windowSystem);  // deletes itself on close
    if (const QScreen* screen = screenUnderMouse()) {
        panel->move(noticeOrigin(screen->availableGeometry(), panel->size()).toPoint());
    }
    panel->show();
    // Recorded before the timer is set, since the timer's callback closes only the panel that
    // `current` points at.
    current = panel;
    panel->dismissAfter(scheduler, duration);
}

NoticePanel* currentNotice() {
    return current;
}

}  // namespace quillmark
