// quillmark-read: prints what the reading engine makes of a text.
//
//   quillmark-read --json [--wpm N] [--chunk-size N] [--mode M] [--pause-strength S] [FILE]
//
// Reads FILE, or standard input when no file (or "-") is given. Exit status 2 for a command
// line it cannot use or a file it cannot read.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "tools/quillmark-read/JsonReport.hpp"
#include "tools/quillmark-read/ReadOptions.hpp"

namespace {

constexpr int usageFailure = 2;

/// Reads the whole file (standard input when `path` is null) into `out`; false with errno set
/// when it cannot be read.
bool readAll(const char* path, std::string& out) {
    const int fd = path ? ::open(path, O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
    if (fd < 0) {
        return false;
    }
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            if (path) {
                ::close(fd);
            }
            errno = error;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    if (path) {
        ::close(fd);
    }
    return true;
}

int fail(const std::string& message) {
    std::cerr << "quillmark-read: " << message << "\n"
              << "usage: quillmark-read --json [--wpm N] [--chunk-size N]"
                 " [--mode off|light|balanced|deep] [--pause-strength light|normal|strong] [FILE]\n";
    return usageFailure;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = quillmark::parseReadOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* error = std::get_if<quillmark::UsageError>(&parsed)) {
        return fail(error->message);
    }
    const auto& options = std::get<quillmark::ReadOptions>(parsed);

    std::string text;
    if (!readAll(options.file ? options.file->c_str() : nullptr, text)) {
        return fail("cannot read " + options.file.value_or("standard input") + ": " +
                    std::strerror(errno));
    }

    std::cout << quillmark::jsonReport(text, options)
                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
              << "\n";
    return 0;
}
