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

}  // namespace

FileWatch::FileWatch(std::filesystem::path file)
    : file_(std::move(file)), inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    addWatch();
}

bool FileWatch::addWatch() {
    if (inotify_) {
        watch_ = ::inotify_add_watch(inotify_.get(), file_.parent_path().c_str(), folderEvents);
    }
    return watch_ >= 0;
}

bool FileWatch::changed() {
    if (!inotify_) {
        return true;
    }
    bool changed = false;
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
            if (event.wd != watch_) {
                // Left over from a folder watched before.
            } else if ((event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) != 0) {
                // The folder went away or moved: watch the path afresh once it exists again.
                ::inotify_rm_watch(inotify_.get(), watch_);
                watch_ = -1;
                changed = true;
            } else if (event.len > 0 && std::string_view(name, ::strnlen(name, event.len)) ==
                                            file_.filename().native()) {
                changed = true;
            }
            offset += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    if (watch_ < 0 && addWatch()) {
        changed = true;
    }
    return changed;
}

}  // namespace quillmark
