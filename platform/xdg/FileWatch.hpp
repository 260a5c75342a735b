#pragma once

// Notice of changes to one file made by anyone, including a replacement by rename.

#include <filesystem>

#include "platform/xdg/UniqueFd.hpp"

namespace quillmark {

/// Watches the folder of one file with inotify, so that a file replaced by a rename (as
/// atomic writers and many editors do) stays watched. A folder that does not exist yet is
/// watched from when it appears.
class FileWatch {
public:
    explicit FileWatch(std::filesystem::path file);

    /// True when the file may have been created, written, replaced or removed since the last
    /// call. Never blocks. Without inotify (its limits reached) every call says true, so a
    /// caller that polls still sees every change.
    bool changed();

private:
    bool addWatch();

    std::filesystem::path file_;
    UniqueFd inotify_;
    int watch_ = -1;
};

}  // namespace quillmark
