#pragma once

// Command-line options of quillmark-read. Only what the command line says and the registered
// defaults count: the tool never reads the user's stored preferences.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillmark {

/// What the command line asks for. An absent reading setting reads as its registered default.
struct ReadOptions {
    bool json = false;
    std::optional<std::string> file;  ///< standard input when absent
    std::optional<std::int64_t> wpm;
    std::optional<std::int64_t> chunkSize;
    std::optional<std::string> smartPauseMode;
    std::optional<std::string> pauseStrength;
};

/// A command line that cannot be used; `message` says why.
struct UsageError {
    std::string message;
};

/// Parses the arguments after the program name.
std::variant<ReadOptions, UsageError> parseReadOptions(const std::vector<std::string>& args);

}  // namespace quillmark
