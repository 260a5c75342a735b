#pragma once

// Command-line options of quillmark-read. The reports (--json, --explain) count only what the
// command line says and the registered defaults, never the user's stored preferences; the
// terminal reader reads its settings from the preferences store, so it takes no reading options.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillmark {

/// What the program is asked to do.
enum class ReadMode {
    terminal,  ///< the full-screen reader
    json,      ///< --json: the engine's view of the text as JSON
    explain,   ///< --explain: the pause plan as a table
    help,      ///< --help
    version,   ///< --version
};

/// What the command line asks for. An absent reading setting reads as its registered default.
struct ReadOptions {
    ReadMode mode = ReadMode::terminal;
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
