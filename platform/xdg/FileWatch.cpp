#include "platform/xdg/FileWatch.hpp"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace quillmark {
namespace {

constexpr std::uint32_t folderEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::uint32_t ancestorEvents =
    IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

/// The nearest ancestor of `folder` that exists as a folder; empty for a relative path.
std::filesystem::path nearestExistingAncestor(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path ancestor = folder.parent_path();
    while (!ancestor.empty() && !std::filesystem::is_directory(ancestor, error) &&
           ancestor != ancestor.parent_path()) {
        ancestor = ancestor.parent_path();
    }
    return ancestor;
}

}  // namespace

FileWatch::FileWatch(std::filesystem::path file)
    : file_(std::move(file)), inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    addWatch();
}

bool FileWatch::addWatch() {
    if (!inotify_) {
        return false;
    }
    const std::filesystem::path folder = file_.parent_path();
    // Each round either watches the folder or an ancestor whose next step is still missing;
    // a step created in between sends the round up again. Bounded by the path's depth.
    for (auto steps = std::distance(folder.begin(), folder.end()); steps >= 0; --steps) {
        watch_ = ::inotify_add_watch(inotify_.get(), folder.c_str(), folderEvents);
        if (watch_ >= 0 || (errno != ENOENT && errno != ENOTDIR)) {
            break;
        }
        const std::filesystem::path ancestor = nearestExistingAncestor(folder);
        const int ancestorWatch =
            ::inotify_add_watch(inotify_.get(), ancestor.c_str(), ancestorEvents);
        if (ancestorWatch_ >= 0 && ancestorWatch_ != ancestorWatch) {
            ::inotify_rm_watch(inotify_.get(), ancestorWatch_);
        }
        ancestorWatch_ = ancestorWatch;
        if (ancestorWatch_ < 0 || nearestExistingAncestor(folder) == ancestor) {
            return false;
        }
    }
    if (watch_ >= 0 && ancestorWatch_ >= 0) {
        ::inotify_rm_watch(inotify_.get(), ancestorWatch_);
        ancestorWatch_ = -1;
    }
    return watch_ >= 0;
}

bool FileWatch::changed() {
    if (!inotify_) {
        return true;
    }
    bool changed = false;
    bool rewatch = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(inotify_.get(), buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) {
            continue;
        }
        if (length <= 0) {
            break;
        }
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            const char* name = buffer + offset + sizeof event;
            if (event.wd == watch_ && watch_ >= 0) {
                if ((event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) != 0) {
                    // The folder went away or moved: watch the path afresh.
                    ::inotify_rm_watch(inotify_.get(), watch_);
                    watch_ = -1;
                    changed = true;
                    rewatch = true;
                } else if (event.len > 0 && std::string_view(name, ::strnlen(name, event.len)) ==
                                                file_.filename().native()) {
                    changed = true;
                }
            } else if (event.wd == ancestorWatch_ && ancestorWatch_ >= 0) {
                // Something appeared on the way to the folder, or the ancestor went away.
                rewatch = true;
            }
            // Anything else is left over from a folder watched before.
            offset += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    if ((rewatch || needsPolling()) && watch_ < 0 && addWatch()) {
        changed = true;  // the file may have been written before the folder was watched
    }
    return changed;
}

}  // namespace quillmark
