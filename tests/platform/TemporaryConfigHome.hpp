/*
 * Swaps one process-wide environment variable through a constructor and destructor, and adds
 * helpers that read and write whole files. The folder exists before the variable names it, and the
 * variable is put back before the folder goes. Because the process shares its environment, objects
 * with overlapping lifetimes must end in reverse order.
 */
#pragma once

// A fresh, empty XDG config home for one test, removed afterwards.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace quillmark {

/// Points XDG_CONFIG_HOME at a new temporary folder for its lifetime, then restores it.
class TemporaryConfigHome {
public:
    TemporaryConfigHome() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillmark-config-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            previous_ = old;
        }
        ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    }
    TemporaryConfigHome(const TemporaryConfigHome&) = delete;
    TemporaryConfigHome& operator=(const TemporaryConfigHome&) = delete;
    ~TemporaryConfigHome() {
        // An empty optional means the variable was unset, which differs from set but empty.
        if (previous_) {
            ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        // The error_code overload reports failure without throwing from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    std::optional<std::string> previous_;
};

inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeWholeFile(const std::filesystem::path& path, const std::string& contents) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

}  // namespace quillmark
