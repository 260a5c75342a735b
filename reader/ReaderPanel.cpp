#include "reader/ReaderPanel.hpp"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegion>
#include <QUrl>
#include <QWindow>

#include "reader/ContinuousCorners.hpp"
#include "reader/VirtualKeyCodes.hpp"

namespace quillmark {
namespace {

constexpr double bodyCornerRadius = 18;

/// The first local file among the dropped URLs, else the dropped text; nothing for anything
/// else (a remote URL, an image).
std::optional<Dropped> droppedContent(const QMimeData& data) {
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls()) {
            if (url.isLocalFile()) {
                return Dropped{url.toLocalFile().toStdString(), std::nullopt};
            }
        }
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
    const QSize size = content->sizeHint().isValid() ? content->sizeHint() : QSize(width, height);
    setFixedSize(size);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    content->setParent(this);
    content->setGeometry(QRect(QPoint(0, 0), size));
    content.release()->show();  // owned by the panel from here on
}

void ReaderPanel::keyPressEvent(QKeyEvent* event) {
    const KeyDown key{virtualKeyCode(*event).value_or(KeyDown::noKeyCode),
                      event->modifiers().testFlag(Qt::ShiftModifier)};
    if (onKey_ && onKey_(key)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReaderPanel::dragEnterEvent(QDragEnterEvent* event) {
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
    if (event->spontaneous() || !window) {
        return;
    }
    windowSystem_.keepOnAllDesktops(window->winId());
    // Without a compositor the transparent corners would show black: cut them off instead.
    if (windowSystem_.isComposited(window->winId())) {
        clearMask();
    } else {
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
        dragOffset_ = event->globalPosition().toPoint() - pos();
    }
    event->accept();
}

void ReaderPanel::mouseMoveEvent(QMouseEvent* event) {
    if (dragOffset_) {
        move(event->globalPosition().toPoint() - *dragOffset_);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void ReaderPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (dragOffset_ && event->button() == Qt::LeftButton) {
        dragOffset_.reset();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace quillmark
