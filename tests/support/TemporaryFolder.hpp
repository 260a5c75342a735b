#pragma once

// Temporary folders for tests: made fresh and empty, removed with everything in them.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

namespace quillmark {

/// A new folder under the system's temporary folder, named after `prefix`.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(const std::string& prefix = "quillmark") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            root_ = pattern;
        }
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    /// Empty when the folder could not be made.
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

/// Points XDG_CONFIG_HOME at a new temporary folder for its lifetime, then restores it.
class TemporaryConfigHome {
  public:
    TemporaryConfigHome() : folder_("quillmark-config") {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            previous_ = old;
        }
        ::setenv("XDG_CONFIG_HOME", folder_.root().c_str(), 1);
    }
    TemporaryConfigHome(const TemporaryConfigHome&) = delete;
    TemporaryConfigHome& operator=(const TemporaryConfigHome&) = delete;
    ~TemporaryConfigHome() {
        if (previous_) {
            ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
    }

    const std::filesystem::path& root() const { return folder_.root(); }

  private:
    TemporaryFolder folder_;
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
