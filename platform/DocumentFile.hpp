#pragma once

// Reading a document file whose path came from outside (a file dialog, a drop, another
// process): only an absolute path to a regular file is opened, and no more is read than a
// document may hold.

#include <cstddef>
#include <string>
#include <variant>

#include "platform/UniqueFd.hpp"

namespace quillmark {

/// Why a document file was not read.
enum class FileFault {
    notAbsolute,  ///< the path does not start at the root
    cannotOpen,   ///< no such file, or no permission
    notRegular,   ///< a folder, a device, a FIFO or a socket
    tooLarge,     ///< more than the limit
    cannotRead,   ///< an error while reading
};

/// Reads `fd` to its end into `out`, stopping one byte past `limit`; false with errno set on
/// an error. Interrupted reads are resumed.
bool readUpTo(int fd, std::size_t limit, std::string& out);

/// The file at `path` opened for reading, once it is found to be a regular file of at most
/// `limit` bytes. It is opened without waiting (a FIFO is refused, not waited on) and checked
/// once open, so that what is read is what was checked.
std::variant<UniqueFd, FileFault> openRegularFile(const std::string& path, std::size_t limit);

/// The bytes of the file at `path`, at most `limit` of them, opened as `openRegularFile` does.
std::variant<std::string, FileFault> readDocumentFile(const std::string& path, std::size_t limit);

}  // namespace quillmark
