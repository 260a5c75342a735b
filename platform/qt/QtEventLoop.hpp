#pragma once

// The event loop of the GUI: timers kept in one queue on the steady clock and woken by a
// timerfd at their exact due time (a QTimer counts in whole milliseconds and comes up to one
// late, which would add up over a reading), and socket notifiers, on the thread that owns the
// scheduler (the main thread).

#include <QObject>

#include "engine/TimerQueue.hpp"
#include "platform/EventLoop.hpp"
#include "platform/UniqueFd.hpp"

namespace quillmark {

/// Runs callbacks from the Qt event loop of the thread it was created on. Destroying the
/// scheduler drops every callback still pending; handles it handed out then do nothing.
class QtEventLoop final : public EventLoop {
  public:
    QtEventLoop();
    QtEventLoop(const QtEventLoop&) = delete;
    QtEventLoop& operator=(const QtEventLoop&) = delete;
    ~QtEventLoop() override = default;

    MonotonicTime now() const override;
    [[nodiscard]] Timer after(std::chrono::milliseconds delay,
                              std::function<void()> callback) override;
    [[nodiscard]] Timer at(MonotonicTime time, std::function<void()> callback) override;
    /// A QSocketNotifier on `fd`, served by the event loop.
    [[nodiscard]] FdWatch whenReadable(int fd, std::function<void()> onReadable) override;

  private:
    /// Sets the timerfd to the earliest due time, or disarms it with no timer left, so that an
    /// idle loop never wakes.
    void arm();
    /// Runs the timers due when the timerfd fires, then arms it again.
    void runDueTimers();

    UniqueFd clock_;                       ///< a timerfd on CLOCK_MONOTONIC, the steady clock's
    TimerQueue queue_{[this] { arm(); }};  ///< every pending timer
    QObject children_;  ///< parent of the timerfd's notifier and of every descriptor watch
};

}  // namespace quillmark
