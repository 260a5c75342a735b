#pragma once

// One Quillmark per graphical session: two would fight over the hotkey. The first to start holds
// a lock and listens on a local socket, both in the user's private runtime folder; a later start
// asks it to show its settings window and ends.

#include <QLocalServer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/UniqueFd.hpp"

namespace quillmark {

/// The instance that holds the session's lock, for as long as it lives.
class SingleInstance {
  public:
    /// The lock and socket names of this session: "quillmark-<display>" in the runtime folder
    /// (XDG_RUNTIME_DIR, or Qt's private stand-in for it).
    static std::filesystem::path sessionPath();

    /// Takes the session's lock: this process is the only Quillmark of the session. Nothing when
    /// another one holds it.
    static std::unique_ptr<SingleInstance> claim(const std::filesystem::path& path);

    /// Asks the Quillmark holding the lock of `path` to show its settings window; true once it
    /// has confirmed the request. Waits a few seconds at most, for one that is still starting.
    static bool askToShowSettings(const std::filesystem::path& path);

    /// Listens for later starts, and runs `onShowSettings` for each one's request. Private to
    /// the user. False when the socket cannot be made.
    bool listen(std::function<void()> onShowSettings);

  private:
    SingleInstance(std::filesystem::path path, UniqueFd lock);

    void answer(QLocalSocket& socket);

    std::filesystem::path path_;
    UniqueFd lock_;
    QLocalServer server_;
    std::function<void()> onShowSettings_;
};

}  // namespace quillmark
