#pragma once

// A pipe for tests, both ends closed with it.

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace quillmark {

/// Non-blocking unless asked otherwise, so that `drain` returns once the pipe is empty.
class Pipe {
  public:
    explicit Pipe(bool nonBlocking = true) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | (nonBlocking ? O_NONBLOCK : 0)) == 0) {
            read_ = fds[0];
            write_ = fds[1];
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        closeWrite();
        if (read_ >= 0) {
            ::close(read_);
        }
    }

    int readEnd() const { return read_; }
    int writeEnd() const { return write_; }

    /// Writes `bytes`; true when all of them went in.
    bool put(std::string_view bytes) const {
        return ::write(write_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    /// What can be read now, up to end of file or an empty pipe.
    std::string drain() const {
        std::string out;
        char buffer[256];
        ssize_t n = 0;
        while ((n = ::read(read_, buffer, sizeof buffer)) > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        }
        return out;
    }

    void closeWrite() {
        if (write_ >= 0) {
            ::close(write_);
            write_ = -1;
        }
    }

  private:
    int read_ = -1;
    int write_ = -1;
};

}  // namespace quillmark
