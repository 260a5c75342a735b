#include "app/FirstPaint.hpp"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <utility>

namespace quillmark {
namespace {

/// A child of the widget it watches, so that it goes with it.
class FirstPaintWatch final : public QObject {
  public:
    FirstPaintWatch(QWidget& widget, std::function<void()> then)
        : QObject(&widget), then_(std::move(then)) {
        widget.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so that it runs once the paint is done and on screen.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const std::function<void()> then = std::move(then_);
                    deleteLater();
                    then();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    std::function<void()> then_;
};

}  // namespace

void afterFirstPaint(QWidget& widget, std::function<void()> then) {
    new FirstPaintWatch(widget, std::move(then));  // owned by the widget
}

}  // namespace quillmark
