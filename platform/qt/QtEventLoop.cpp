#include "platform/qt/QtEventLoop.hpp"
#include "platform/GuiEventLoop.hpp"

#include <algorithm>
#include <limits>

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

namespace quillmark {

MonotonicTime QtEventLoop::now() const {
    return std::chrono::duration_cast<MonotonicTime>(
        std::chrono::steady_clock::now().time_since_epoch());
}

Timer QtEventLoop::after(std::chrono::milliseconds delay, std::function<void()> callback) {
    auto* timer = new QTimer(&timers_);  // owned by timers_, deleted once it fires or is cancelled
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);

    auto state = std::make_shared<Timer::State>();
    const QPointer<QTimer> guard(timer);
    state->onCancel = [guard] {
        if (guard) {
            guard->stop();
            guard->deleteLater();
        }
    };
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, state, callback = std::move(callback)]() mutable {
                         state->fired = true;
                         state->onCancel = nullptr;
                         timer->deleteLater();
                         auto run = std::move(callback);
                         run();
                     });

    const auto ms = std::clamp<std::chrono::milliseconds::rep>(delay.count(), 0,
                                                               std::numeric_limits<int>::max());
    timer->start(static_cast<int>(ms));
    return Timer(std::move(state));
}

FdWatch QtEventLoop::whenReadable(int fd, std::function<void()> onReadable) {
    // owned by timers_, deleted when the watch is cancelled or the scheduler goes
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &timers_);
    auto state = std::make_shared<FdWatch::State>();
    const QPointer<QSocketNotifier> guard(notifier);
    state->onCancel = [guard] {
        if (guard) {
            guard->setEnabled(false);
            guard->deleteLater();  // not at once: the cancel may come from its own callback
        }
    };
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [onReadable = std::move(onReadable)] { onReadable(); });
    return FdWatch(std::move(state));
}

}  // namespace quillmark

namespace quillmark {

std::unique_ptr<EventLoop> makeGuiEventLoop() {
    return std::make_unique<QtEventLoop>();
}

}  // namespace quillmark
