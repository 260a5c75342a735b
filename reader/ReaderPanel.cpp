/*
 * Hosts one content widget in a frameless window and turns Qt's key, drop, focus and mouse events
 * into calls to the owner's handlers or moves of the window. The content and the notice are
 * sibling children, so the notice has to be raised again whenever the content is replaced. The
 * window is made sticky and, where needed, masked when it is shown, as both need its native
 * handle.
 */
#include "reader/ReaderPanel.hpp"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QUrl>
#include <QWindow>

#include <utility>

#include "reader/ContinuousCorners.hpp"
#include "reader/NoticeToast.hpp"
#include "reader/VirtualKeyCodes.hpp"

namespace quillmark {
namespace {

// The radius paintPanelBody uses too, so the mask follows the painted outline.
constexpr double bodyCornerRadius = 18;
constexpr int noticeBelowTop = 12;
constexpr int noticeSideMargin = 24;

/// A notice over the panel's content: the notice bubble, drawn in the panel, which lets every
/// click through to what lies beneath.
class InPanelNotice final : public QWidget {
  public:
    InPanelNotice(const QString& message, QWidget* panel) : QWidget(panel), message_(message) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // The side margins are taken off the panel's width, so a long message wraps inside the
        // panel: 680 leaves at most 632.
        setFixedSize(noticeBubbleSize(message, panel->width() - 2 * noticeSideMargin));
        move((panel->width() - width()) / 2, noticeBelowTop);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintNoticeBubble(painter, rect(), message_);
    }

  private:
    QString message_;
};

/// The first local file among the dropped URLs, else the dropped text; nothing for anything
/// else (a remote URL, an image).
std::optional<Dropped> droppedContent(const QMimeData& data) {
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls()) {
            if (url.isLocalFile()) {
                return Dropped{url.toLocalFile().toStdString(), std::nullopt};
            }
        }
        // URLs take precedence over text: a drag with only remote URLs gives nothing, even if it
        // also carries text.
        return std::nullopt;
    }
    if (data.hasText()) {
        return Dropped{std::nullopt, data.text().toStdString()};
    }
    return std::nullopt;
}

}  // namespace

ReaderPanel::ReaderPanel(std::unique_ptr<QWidget> content, WindowSystem& windowSystem)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      windowSystem_(windowSystem) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setContent(std::move(content));
}

void ReaderPanel::setContent(std::unique_ptr<QWidget> content) {
    // On the first call, from the constructor, this is null and the delete does nothing. The new
    // `content` must not be null, as it is used right below.
    delete content_;
    // A plain QWidget without a layout has an invalid size hint, in which case the panel falls
    // back to 680 × 280.
    const QSize size = content->sizeHint().isValid() ? content->sizeHint() : QSize(width, height);
    setFixedSize(size);
    content->setParent(this);
    content->setGeometry(QRect(QPoint(0, 0), size));
    content_ = content.release();  // owned by the panel from here on
    content_->show();
    // A newly added child is stacked above its siblings and would cover the notice.
    if (notice_ != nullptr) {
        notice_->raise();
    }
}

void ReaderPanel::setOnActivated(std::function<void()> onActivated) {
    onActivated_ = std::move(onActivated);
    if (onActivated_ && isActiveWindow()) {
        // The member is emptied before the callback runs, so it runs once and may itself install
        // another.
        std::exchange(onActivated_, {})();
    }
}

bool ReaderPanel::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && onActivated_) {
        std::exchange(onActivated_, {})();
    }
    return handled;
}

void ReaderPanel::showNotice(const QString& message, double seconds, Scheduler& scheduler) {
    delete notice_;
    notice_ = new InPanelNotice(message, this);
    noticeMessage_ = message;
    notice_->show();
    notice_->raise();
    noticeDismissal_ = scheduler.after(noticeDuration(seconds), [this] {
        delete notice_;
        // With the pointer reset, a later showNotice or setContent does not touch the deleted
        // widget, and the cleared text makes notice() read as empty.
        notice_ = nullptr;
        noticeMessage_.clear();
    });
}

QString ReaderPanel::notice() const {
    return noticeMessage_;
}

void ReaderPanel::keyPressEvent(QKeyEvent* event) {
    // A key missing from the table is still offered to the handler, as noKeyCode, rather than
    // dropped.
    const KeyDown key{virtualKeyCode(*event).value_or(KeyDown::noKeyCode),
                      event->modifiers().testFlag(Qt::ShiftModifier)};
    if (onKey_ && onKey_(key)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReaderPanel::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only if the drag was accepted on entry, so unusable content is turned
    // away here.
    if (onDrop_ && event->mimeData() && droppedContent(*event->mimeData())) {
        event->acceptProposedAction();
    }
}

void ReaderPanel::dropEvent(QDropEvent* event) {
    const auto dropped = event->mimeData() ? droppedContent(*event->mimeData()) : std::nullopt;
    if (!onDrop_ || !dropped) {
        return;
    }
    event->acceptProposedAction();
    onDrop_(*dropped);
}

void ReaderPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWindow* window = windowHandle();
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; the setup is done only when the program shows the panel.
    if (event->spontaneous() || !window) {
        return;
    }
    windowSystem_.keepOnAllDesktops(window->winId());
    // Without a compositor the transparent corners would show black: cut them off instead.
    if (windowSystem_.isComposited(window->winId())) {
        clearMask();
    } else {
        // `QWidget::width()` is the actual width and `ReaderPanel::width` the constant 680 that
        // hides it. A panel scaled to 1020 gets a radius of 18 × 1020 / 680 = 27.
        const double radius = bodyCornerRadius * QWidget::width() / ReaderPanel::width;
        setMask(QRegion(continuousRoundedRect(rect(), radius).toFillPolygon().toPolygon()));
    }
}

void ReaderPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The window manager moves the window where it can; elsewhere the panel follows the pointer.
    if (!windowHandle() || !windowHandle()->startSystemMove()) {
        // Grabbing at (500, 300) a panel at (400, 250) stores (100, 50); a pointer at (520, 310)
        // then puts the panel at (420, 260).
        dragOffset_ = event->globalPosition().toPoint() - pos();
    }
    event->accept();
}

void ReaderPanel::mouseMoveEvent(QMouseEvent* event) {
    // The offset is set only when the system move could not start, so the two ways of moving never
    // compete.
    if (dragOffset_) {
        move(event->globalPosition().toPoint() - *dragOffset_);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void ReaderPanel::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button does not end the move.
    if (dragOffset_ && event->button() == Qt::LeftButton) {
        dragOffset_.reset();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace quillmark
