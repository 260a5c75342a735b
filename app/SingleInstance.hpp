#pragma once

// One Quillmark per graphical session: two would fight over the hotkey. The first to start holds
// a lock and listens on a local socket, both in the user's private runtime folder; a later start
// sends it a request (app/InstanceRequest.hpp: show the settings, read the selection) and ends.

#include <QLocalServer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/InstanceRequest.hpp"
#include "platform/UniqueFd.hpp"

namespace quillmark {

/// The instance that holds the session's lock, for as long as it lives.
class SingleInstance {
  public:
    /// The lock and socket names of this session: "quillmark-<display>" in the runtime folder
    /// (XDG_RUNTIME_DIR, or Qt's private stand-in for it), the display being the Wayland one
    /// when WAYLAND_DISPLAY is set (XWayland's DISPLAY may differ between sessions), else the
    /// X11 one.
    static std::filesystem::path sessionPath();

    /// Takes the session's lock: this process is the only Quillmark of the session. Nothing when
    /// another one holds it.
    static std::unique_ptr<SingleInstance> claim(const std::filesystem::path& path);

    /// Sends `request` to the Quillmark holding the lock of `path` and returns its answer.
    /// Waits a few seconds at most, for one that is still starting; fails with the reason when
    /// none listens or it does not answer.
    static InstanceReply ask(const std::filesystem::path& path, const InstanceRequest& request);

    using Answer = std::function<InstanceReply(const InstanceRequest& request)>;

    /// Listens for later starts, and answers each one's request with `onRequest`; a line that is
    /// no request gets an error without reaching it. Private to the user. False when the socket
    /// cannot be made.
    bool listen(Answer onRequest);

  private:
    SingleInstance(std::filesystem::path path, UniqueFd lock);

    void answer(QLocalSocket& socket);

    std::filesystem::path path_;
    UniqueFd lock_;
    QLocalServer server_;
    Answer answer_;
};

}  // namespace quillmark
