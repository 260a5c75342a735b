#pragma once

// The preferences store kept in one JSON file that several processes share: the application,
// the terminal reader and a person with an editor.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/EventLoop.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/xdg/FileWatch.hpp"

namespace quillmark {

/// `defaults.json` in the `quillmark` folder of the XDG config home.
std::filesystem::path defaultsFilePath();

/// The store in a file holding one JSON object that maps each key to its number, Boolean or
/// string. Values of other JSON kinds read as absent but are kept. Every write merges the one
/// key into the file's current content under a lock and replaces the file atomically, so keys
/// written by other processes are never lost. A file that cannot be read or parsed is kept
/// beside it under a new name, with one warning, and the store starts from the defaults.
///
/// Only a regular file of at most 1 MiB is read. Anything else in its place (a FIFO, a device,
/// a socket, a loop of links, a larger file) is left alone: never read, moved or replaced. The
/// store says so once and keeps what it read last (the defaults, at its start). Changes made
/// meanwhile stay in memory for the session, since writing them would replace the file.
///
/// A change that could not be written (the file left alone, a read-only folder, a full disk)
/// is never lost while the store lives: it stays over whatever the file is read to hold, and
/// the next write that succeeds (at a later change, once a file the store reads is in place,
/// say) puts it into the file.
///
/// A symbolic link (to preferences kept among other dotfiles, say) is followed for writing
/// too: the file at the end of its links is replaced, or created when the link dangles, and
/// the links stay. At its start the store removes what writers killed before their rename
/// left beside that file (see `removeLeftoverTemporaries`).
class JsonFileDefaults final : public UserDefaults {
  public:
    using Warn = std::function<void(const std::string& message)>;

    /// How often a watching store looks for changes made outside it when the file cannot be
    /// watched through the scheduler (inotify unavailable, or out of watches). Otherwise it
    /// wakes only when the file's folder changes.
    static constexpr std::chrono::milliseconds watchInterval{500};

    /// Opens the store in `file`; the file and its folder are created by the first write. With
    /// a scheduler, the store watches the file's inotify descriptor through it and reloads the
    /// file when it changes, so observers see changes made outside. Warnings go to `warn`, or
    /// to standard error when it is empty.
    explicit JsonFileDefaults(std::filesystem::path file, EventLoop* scheduler = nullptr,
                              Warn warn = {});
    ~JsonFileDefaults() override;

    const std::filesystem::path& file() const { return file_; }

    /// Reads the file again and notifies the observers of every key whose value changed. A
    /// file that does not parse is left alone here (an editor may be half way through writing
    /// it) and is read again at its next change.
    void reloadIfChanged();

  protected:
    std::optional<DefaultsValue> storedValue(std::string_view key) const override;
    void store(std::string_view key, std::optional<DefaultsValue> value) override;

  private:
    /// The file's JSON object as this store read or wrote it last.
    struct Contents;

    bool keepBadFileAside(const std::string& problem);
    void leaveFileAlone(const std::string& problem);
    void replaceContents(Contents contents);
    void checkForChanges();
    void pollWhileNeeded();

    std::filesystem::path file_;
    EventLoop* scheduler_;
    Warn warn_;
    std::unique_ptr<Contents> contents_;
    /// Changes not in the file yet, since their writes failed or were not made.
    std::map<std::string, std::optional<DefaultsValue>, std::less<>> unsaved_;
    bool leftAlone_ = false;  ///< the file was last found to be one the store does not read
    std::optional<FileWatch> watch_;
    FdWatch readableWatch_;  ///< on the inotify descriptor of `watch_`
    Timer pollTimer_;        ///< only while `watch_` needs polling
};

}  // namespace quillmark
