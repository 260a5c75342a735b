/*
 * Loads a regular file into memory under a size limit that is tested twice: on the size reported
 * once the file is open, then on the bytes actually read.
 */
#include "platform/DocumentFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/UniqueFd.hpp"

namespace quillmark {

bool readUpTo(int fd, std::size_t limit, std::string& out) {
    char buffer[65536];
    // With <=, a file of exactly `limit` bytes still gets the read that returns 0, while a longer
    // one ends with more than `limit` bytes in `out`, which the caller tests. One pass may add a
    // whole buffer: with limit 100, 65536 bytes can arrive.
    while (out.size() <= limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            return true;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

std::variant<UniqueFd, FileFault> openRegularFile(const std::string& path, std::size_t limit) {
    if (!path.starts_with('/')) {
        return FileFault::notAbsolute;
    }
    // O_NOCTTY keeps a terminal at this path from becoming the controlling terminal before the
    // type check refuses it.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd) {
        return FileFault::cannotOpen;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return FileFault::notRegular;
    }
    if (static_cast<std::size_t>(status.st_size) > limit) {
        return FileFault::tooLarge;
    }
    return fd;
}

std::variant<std::string, FileFault> readDocumentFile(const std::string& path, std::size_t limit) {
    auto opened = openRegularFile(path, limit);
    if (const auto* fault = std::get_if<FileFault>(&opened)) {
        return *fault;
    }
    std::string bytes;
    if (!readUpTo(std::get<UniqueFd>(opened).get(), limit, bytes)) {
        return FileFault::cannotRead;
    }
    if (bytes.size() > limit) {
        return FileFault::tooLarge;  // grown since it was looked at
    }
    return bytes;
}

}  // namespace quillmark
