#pragma once

// The event loop of the GUI: single-shot precise QTimers and socket notifiers on the thread that
// owns the scheduler (the main thread), and the steady clock.

#include <QObject>

#include "platform/EventLoop.hpp"

namespace quillmark {

/// Runs callbacks from the Qt event loop of the thread it was created on. Destroying the
/// scheduler drops every callback still pending; handles it handed out then do nothing.
class QtEventLoop final : public EventLoop {
  public:
    QtEventLoop() = default;
    QtEventLoop(const QtEventLoop&) = delete;
    QtEventLoop& operator=(const QtEventLoop&) = delete;
    ~QtEventLoop() override = default;

    MonotonicTime now() const override;
    [[nodiscard]] Timer after(std::chrono::milliseconds delay,
                              std::function<void()> callback) override;
    /// A QSocketNotifier on `fd`, served by the event loop.
    [[nodiscard]] FdWatch whenReadable(int fd, std::function<void()> onReadable) override;

  private:
    QObject timers_;  ///< parent of every pending QTimer and QSocketNotifier
};

}  // namespace quillmark
