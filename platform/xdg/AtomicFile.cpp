#include "platform/xdg/AtomicFile.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/UniqueFd.hpp"

namespace quillmark {
namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::error_code writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

/// Removes the temporary file unless it has become the target.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    const std::string& path() const { return path_; }
    void release() { path_.clear(); }

  private:
    std::string path_;
};

}  // namespace

std::error_code writeFileAtomically(const std::filesystem::path& target, std::string_view contents,
                                    const std::function<void(WriteStep)>& beforeStep) {
    const auto step = [&](WriteStep s) {
        if (beforeStep) {
            beforeStep(s);
        }
    };

    step(WriteStep::createTemporary);
    std::string pattern = target.string() + ".tmp-XXXXXX";
    UniqueFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd) {
        return lastError();
    }
    TemporaryFile temporary(std::move(pattern));

    step(WriteStep::writeContents);
    if (const auto error = writeAll(fd.get(), contents)) {
        return error;
    }

    step(WriteStep::syncContents);
    if (::fsync(fd.get()) != 0 || fd.reset() != 0) {
        return lastError();
    }

    step(WriteStep::replaceTarget);
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
        return lastError();
    }
    temporary.release();

    step(WriteStep::syncDirectory);
    const auto folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory || ::fsync(directory.get()) != 0) {
        return lastError();
    }
    return {};
}

}  // namespace quillmark
