#pragma once

// The login item as an XDG autostart entry, which desktops start at login through GLib's
// launcher or, in systemd-managed sessions, through systemd's xdg-autostart-generator.

#include <filesystem>
#include <optional>

#include "platform/LoginItem.hpp"

namespace quillmark {

/// The program of this process, from /proc/self/exe; empty when it cannot be read.
std::filesystem::path runningProgram();

/// `autostart/quillmark.desktop` in a config home, starting one program. A program whose path
/// the launchers cannot both start as written (see `launchersAcceptPath`) is started through a
/// symbolic link with a plain path, `quillmark/bin/quillmark` in the same config home.
class XdgLoginItem final : public LoginItem {
  public:
    XdgLoginItem(std::filesystem::path program, const std::filesystem::path& configHome);

    /// The entry for the running program in the XDG config home.
    static XdgLoginItem forRunningProgram();

    /// Writes the entry (atomically), and the link first when the entry needs one.
    std::error_code registerItem() override;
    /// Removes the entry and the link; an entry that is not there is no error.
    std::error_code unregisterItem() override;
    /// `enabled` when the entry starts this program, `notRegistered` when there is no entry or
    /// it is switched off (Hidden, X-GNOME-Autostart-enabled), `notFound` for an entry that
    /// starts another program or cannot be read.
    LoginItemStatus status() const override;

    /// When the entry starts the program through the link, points the link at this program,
    /// so that a program moved or installed under a new path still starts at login. Called at
    /// launch.
    std::error_code updateLink();

    const std::filesystem::path& entryFile() const { return entryFile_; }
    const std::filesystem::path& linkFile() const { return linkFile_; }

  private:
    /// What the entry file holds now.
    struct Entry {
        bool exists = false;
        bool switchedOff = false;
        std::optional<std::filesystem::path> program;  ///< as written; none when unreadable
    };
    Entry readEntry() const;
    std::error_code pointLink() const;

    std::filesystem::path program_;
    std::filesystem::path entryFile_;
    std::filesystem::path linkFile_;
};

}  // namespace quillmark
