/*
 * Works out per-user base folders from the environment, falling back to places under the home
 * folder. Each call reads the environment again, and the folders are neither created nor checked
 * for existence.
 */
#include "platform/xdg/XdgPaths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace quillmark {
namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // Success with a null `found` means the user has no entry. pw_dir points into `buffer`, so it
    // is copied into the returned path before the buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return "/";
}

}  // namespace

std::filesystem::path xdgConfigHome() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr) {
        std::filesystem::path path(config);
        if (path.is_absolute()) {
            return path;
        }
    }
    return homeFolder() / ".config";
}

std::filesystem::path xdgStateHome() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr) {
        std::filesystem::path path(state);
        if (path.is_absolute()) {
            return path;
        }
    }
    return homeFolder() / ".local" / "state";
}

}  // namespace quillmark
