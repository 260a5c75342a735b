#pragma once

// What a terminal front end runs on: the poll() event loop, and the preferences file and the
// remembered positions that the desktop program keeps.

#include <memory>

#include "platform/PollEventLoop.hpp"
#include "platform/PositionStore.hpp"
#include "platform/UserDefaults.hpp"

namespace quillmark {

/// The store is $XDG_CONFIG_HOME/quillmark/defaults.json, read and written but not watched:
/// a terminal reading takes its settings once, at its start.
class TerminalPlatform {
  public:
    TerminalPlatform();
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;
    ~TerminalPlatform();

    PollEventLoop& eventLoop() { return loop_; }
    UserDefaults& preferences() { return *preferences_; }
    PositionStore& positions() { return *positions_; }

  private:
    PollEventLoop loop_;
    std::unique_ptr<UserDefaults> preferences_;
    std::unique_ptr<PositionStore> positions_;
};

}  // namespace quillmark
