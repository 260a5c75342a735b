#include "platform/qt/QtEventLoop.hpp"
#include "platform/GuiEventLoop.hpp"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include <QPointer>
#include <QSocketNotifier>

namespace quillmark {
namespace {

/// A due time as timerfd takes it: never zero (which disarms) and within what the kernel
/// accepts (a due time at the end of the clock waits for ever all the same).
itimerspec absoluteExpiry(MonotonicTime due) {
    using std::chrono::nanoseconds;
    constexpr auto latest = std::chrono::hours{24 * 365 * 100};
    const nanoseconds clamped = std::clamp<nanoseconds>(due, nanoseconds{1}, latest);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(clamped);
    itimerspec spec{};
    spec.it_value.tv_sec = static_cast<time_t>(seconds.count());
    spec.it_value.tv_nsec = static_cast<long>((clamped - seconds).count());
    return spec;
}

}  // namespace

QtEventLoop::QtEventLoop() : clock_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (!clock_) {
        throw std::runtime_error("no timerfd for the event loop's timers");
    }
    auto* notifier = new QSocketNotifier(clock_.get(), QSocketNotifier::Read, &children_);
    notifier->setObjectName(QString::fromLatin1(guiTimersObjectName));
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] { runDueTimers(); });
}

MonotonicTime QtEventLoop::now() const {
    return std::chrono::duration_cast<MonotonicTime>(
        std::chrono::steady_clock::now().time_since_epoch());
}

Timer QtEventLoop::after(std::chrono::milliseconds delay, std::function<void()> callback) {
    Timer timer = queue_.addTimer(now(), delay, std::move(callback));
    arm();
    return timer;
}

Timer QtEventLoop::at(MonotonicTime time, std::function<void()> callback) {
    Timer timer = queue_.addTimerAt(now(), time, std::move(callback));
    arm();
    return timer;
}

void QtEventLoop::arm() {
    const auto due = queue_.nextDue();
    const itimerspec spec = due ? absoluteExpiry(*due) : itimerspec{};
    ::timerfd_settime(clock_.get(), TFD_TIMER_ABSTIME, &spec, nullptr);
}

void QtEventLoop::runDueTimers() {
    std::uint64_t expirations = 0;
    while (::read(clock_.get(), &expirations, sizeof expirations) < 0 && errno == EINTR) {
    }
    // Only what is due now, so that timers scheduled with no delay by these callbacks wait for
    // the next round and cannot keep the rest of the event loop waiting.
    queue_.runDueBy(now(), [](MonotonicTime) { return true; });
    arm();
}

FdWatch QtEventLoop::whenReadable(int fd, std::function<void()> onReadable) {
    // owned by children_, deleted when the watch is cancelled or the scheduler goes
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &children_);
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
