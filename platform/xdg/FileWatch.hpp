#pragma once

// Notice of changes to one file made by anyone, including a replacement by rename.

#include <filesystem>

#include "platform/UniqueFd.hpp"

namespace quillmark {

/// Watches the folder of one file with inotify, so that a file replaced by a rename (as
/// atomic writers and many editors do) stays watched. While the folder does not exist, its
/// nearest existing ancestor is watched instead, so that the folder is watched from when it
/// appears.
class FileWatch {
  public:
    explicit FileWatch(std::filesystem::path file);

    /// True when the file may have been created, written, replaced or removed since the last
    /// call. Never blocks. Without inotify (its limits reached) every call says true, so a
    /// caller that polls still sees every change.
    bool changed();

    /// The inotify descriptor, readable when `changed()` has something to say; -1 without
    /// inotify.
    int fd() const { return inotify_.get(); }

    /// True when readiness of `fd()` cannot be relied on and `changed()` must be polled:
    /// without inotify, or when no folder on the way to the file could be watched.
    bool needsPolling() const { return !inotify_ || (watch_ < 0 && ancestorWatch_ < 0); }

  private:
    /// Watches the file's folder, else its nearest existing ancestor; true once the folder
    /// itself is watched.
    bool addWatch();

    std::filesystem::path file_;
    UniqueFd inotify_;
    int watch_ = -1;          ///< the file's folder
    int ancestorWatch_ = -1;  ///< the nearest existing ancestor while the folder is missing
};

}  // namespace quillmark
