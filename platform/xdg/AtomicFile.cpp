/*
 * Replaces files by writing a temporary sibling and renaming it over the original, and clears away
 * siblings that dead writers left. Writing and cleanup both start with replacedFile, so they agree
 * on the folder and name to work with. The temporary's name is built from constants that
 * isTemporaryFor checks again during cleanup, so the two must change together. During a write,
 * TemporaryFile owns the new file's name until the rename, and an early return before that removes
 * the file.
 */
#include "platform/xdg/AtomicFile.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>

#include "platform/UniqueFd.hpp"

namespace quillmark {
namespace {

/// What a temporary file's name adds to the replaced file's: the mark, then as many letters
/// and digits as mkostemp() puts in place of its X's.
constexpr std::string_view temporaryMark = ".tmp-";
constexpr std::size_t uniqueLength = 6;

/// As many links as the kernel follows before it fails with ELOOP.
constexpr int mostLinks = 40;

// Reads errno, so it must come straight after the failed call. In a return statement it runs
// before the destructors, whose close and unlink could overwrite errno.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

// A bare name such as notes.txt has an empty parent, which cannot be opened; the current folder
// stands in for it.
std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

/// True when `name` is that of a temporary file made for replacing the file named `replaced`.
bool isTemporaryFor(std::string_view name, std::string_view replaced) {
    if (!name.starts_with(replaced)) {
        return false;
    }
    name.remove_prefix(replaced.size());
    // For notes.txt, the name notes.txt.tmp-a1B2c3 leaves .tmp-a1B2c3 here: 11 characters, 5 for
    // the mark and 6 unique ones. The exact length keeps out a longer name such as
    // notes.txt.tmp-backup.
    if (!name.starts_with(temporaryMark) || name.size() != temporaryMark.size() + uniqueLength) {
        return false;
    }
    name.remove_prefix(temporaryMark.size());
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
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
        // A write may take fewer bytes than it was given; the rest goes in the next round.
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

std::filesystem::path replacedFile(const std::filesystem::path& path, std::error_code& error) {
    std::filesystem::path file = path;
    for (int links = 0;; ++links) {
        std::error_code unseen;  // a file that cannot be looked at is no link to follow
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, unseen))) {
            error.clear();
            return file;
        }
        // Forty links are followed and a forty-first is an error, which also ends a circle of
        // links.
        if (links == mostLinks) {
            error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
            return path;
        }
        const std::filesystem::path link = std::filesystem::read_symlink(file, error);
        if (error) {
            return path;
        }
        // A link ../b/conf found at /home/a/conf gives /home/a/../b/conf. The dots stay for the
        // kernel to resolve, since the folder before them may itself be a link.
        file = file.parent_path() / link;  // an absolute link replaces the whole path
    }
}

std::error_code writeFileAtomically(const std::filesystem::path& target, std::string_view contents,
                                    const std::function<void(WriteStep)>& beforeStep) {
    const auto step = [&](WriteStep s) {
        if (beforeStep) {
            beforeStep(s);
        }
    };

    std::error_code error;
    const std::filesystem::path file = replacedFile(target, error);
    if (error) {
        return error;
    }

    step(WriteStep::createTemporary);
    std::string pattern =
        file.string() + std::string(temporaryMark) + std::string(uniqueLength, 'X');
    // The temporary must share the target's folder, as a rename cannot cross file systems.
    // mkostemp writes the chosen name into pattern, so pattern can be moved from only afterwards.
    UniqueFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd) {
        return lastError();
    }
    TemporaryFile temporary(std::move(pattern));
    struct stat old {};
    // When there is no regular file to copy from, the new one keeps the 0600 that mkostemp gave
    // it. The mask drops the file type from the mode and keeps the permission, set-id and sticky
    // bits.
    if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
        return lastError();
    }

    step(WriteStep::writeContents);
    if (const auto error = writeAll(fd.get(), contents)) {
        return error;
    }

    step(WriteStep::syncContents);
    // The sync must come before the rename, or a power loss could leave the target's name on
    // contents that never reached the disk. The close is checked too, as it can report a late
    // write error.
    if (::fsync(fd.get()) != 0 || fd.reset() != 0) {
        return lastError();
    }

    step(WriteStep::replaceTarget);
    if (::rename(temporary.path().c_str(), file.c_str()) != 0) {
        return lastError();
    }
    // The temporary name is free again after the rename, and another writer may take it, so the
    // destructor must not unlink it.
    temporary.release();

    step(WriteStep::syncDirectory);
    // The target is already replaced here: an error from now on means that the new contents are in
    // place but may not survive a power loss.
    const UniqueFd directory(::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory || ::fsync(directory.get()) != 0) {
        return lastError();
    }
    return {};
}

void removeLeftoverTemporaries(const std::filesystem::path& target) {
    std::error_code error;
    const std::filesystem::path file = replacedFile(target, error);
    if (error) {
        return;
    }
    const std::string replaced = file.filename().string();
    const std::time_t now = std::time(nullptr);
    for (std::filesystem::directory_iterator entry(folderOf(file), error), end;
         !error && entry != end; entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        struct stat status {};
        // lstat does not follow links, so a link with a fitting name is left alone. A file aged
        // exactly 60 seconds still counts as young; at 61 it is removed.
        if (isTemporaryFor(path.filename().native(), replaced) &&
            ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            now - status.st_mtime > std::chrono::seconds(leftoverAge).count()) {
            ::unlink(path.c_str());
        }
    }
}

}  // namespace quillmark
