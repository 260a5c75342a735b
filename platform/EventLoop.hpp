#pragma once

// The main loop of a program: the scheduler's timers, and watches on file descriptors for the
// services that wait on the operating system (the preferences file, the X11 tray, signals, the
// terminal's input).

#include <functional>

#include "engine/Scheduler.hpp"

namespace quillmark {

/// A watch that calls its callback whenever a file descriptor is readable, until cancelled.
class FdWatch : public ScheduledHandle {
  public:
    using ScheduledHandle::ScheduledHandle;
};

/// A scheduler that also serves descriptor readiness. Implementations: Qt's event loop
/// (platform/qt/QtEventLoop), a poll() loop for terminals (PollEventLoop) and a virtual-time
/// loop for tests (platform/memory/VirtualEventLoop). Callbacks run later on the loop's
/// thread, never inside `whenReadable`.
class EventLoop : public Scheduler {
  public:
    /// Calls `onReadable` each time the loop finds `fd` readable (end of file and errors
    /// included), until the watch is cancelled. Readiness is level-triggered: the callback must
    /// read what is there, or it is called again. The descriptor stays the caller's and must
    /// stay open while it is watched.
    [[nodiscard]] virtual FdWatch whenReadable(int fd, std::function<void()> onReadable) = 0;
};

}  // namespace quillmark
