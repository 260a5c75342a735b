#pragma once

// Transient notices: a dark rounded bubble with one line of white text near the top of the
// pointer's screen, which never takes the focus and goes away by itself. At most one is on
// screen; a new one replaces it.

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <chrono>
#include <string>

#include "engine/Scheduler.hpp"
#include "platform/WindowSystem.hpp"

namespace quillmark {

/// Where a notice bubble of `size` goes on a screen: centred horizontally in the screen's
/// visible frame, its top edge 40 below the frame's top.
QPointF noticeOrigin(const QRectF& visibleFrame, QSizeF size);

/// The bubble's size for `message`: its line of text with the margins, or, where that is wider
/// than `maxWidth`, its text wrapped at words within it.
QSize noticeBubbleSize(const QString& message, int maxWidth = QWIDGETSIZE_MAX);

/// Paints the bubble of `message` filling `rect`.
void paintNoticeBubble(QPainter& painter, const QRect& rect, const QString& message);

/// `seconds` as whole milliseconds; negative and NaN durations read as zero, and durations
/// beyond a year are cut to a year.
std::chrono::milliseconds noticeDuration(double seconds);

/// The window of one notice. It cannot take the focus and is never activated.
class NoticePanel final : public QWidget {
  public:
    /// `windowSystem` must outlive the panel.
    NoticePanel(const QString& message, WindowSystem& windowSystem);

    const QString& message() const { return message_; }

    /// Hides the notice after `seconds` on `scheduler`, unless another notice has replaced it
    /// by then.
    void dismissAfter(Scheduler& scheduler, double seconds);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QString message_;
    WindowSystem& windowSystem_;
    Timer dismissal_;  ///< cancelled with the panel, so it never outlives it
};

/// Shows `message` for `duration` seconds (on `scheduler`), replacing the notice on screen at
/// once. Returns at once; the notice disappears by itself. `scheduler` and `windowSystem` must
/// outlive the notice. Main thread only.
void showNotice(const std::string& message, double duration, Scheduler& scheduler,
                WindowSystem& windowSystem);

/// The notice on screen, if any.
NoticePanel* currentNotice();

}  // namespace quillmark
