/*
 * Turns the arguments into ReadOptions, or into a translated UsageError at the first fault found.
 * --help and then --version are looked for across the whole line before anything else is parsed.
 * The rest is read from left to right, a later value of an option replacing an earlier one, and
 * the rule that ties reading options to a report mode is checked once the loop has seen
 * everything.
 */
#include "tools/quillmark-read/ReadOptions.hpp"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <charconv>

namespace quillmark {
namespace {

/// A whole decimal number, saturated to the 64-bit range; nothing when it is not a number.
std::optional<std::int64_t> parseInteger(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // A stop before the end means stray characters, as in "12x". from_chars takes a minus sign but
    // no plus sign or leading space, so "+5" is refused too.
    if (ptr != end || text.empty()) {
        return std::nullopt;
    }
    // On overflow `value` is left unchanged, so the sign picks the bound: twenty nines give
    // INT64_MAX, and the same after a minus INT64_MIN.
    if (ec == std::errc::result_out_of_range) {
        return text[0] == '-' ? INT64_MIN : INT64_MAX;
    }
    return ec == std::errc() ? std::optional(value) : std::nullopt;
}

/// The error `text` (marked for the catalogues) in the user's language, `arguments` in its
/// %1, %2.
template <typename... Arguments>
UsageError usageError(const char* text, const Arguments&... arguments) {
    const QString message = QCoreApplication::translate("quillmark-read", text);
    if constexpr (sizeof...(arguments) == 0) {
        return {message.toStdString()};
    } else {
        // All arguments go into one arg() call, so a "%2" inside the first is not replaced by the
        // second.
        return {message.arg(QString::fromStdString(arguments)...).toStdString()};
    }
}

}  // namespace

std::variant<ReadOptions, UsageError> parseReadOptions(const std::vector<std::string>& args) {
    ReadOptions options;
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        options.mode = ReadMode::help;  // whatever else the line says
        return options;
    }
    if (std::find(args.begin(), args.end(), "--version") != args.end()) {
        options.mode = ReadMode::version;
        return options;
    }
    std::optional<std::string> modeOption;
    std::optional<std::string> readingOption;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves the loop's own index, so the value is not parsed again as an argument. Whatever
        // comes next is taken, dashes included: in "--wpm --json" the value is "--json", which
        // then fails as a number.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--json" || arg == "--explain") {
            // Repeating the same mode is accepted; only two different ones conflict.
            if (modeOption && *modeOption != arg) {
                return usageError(
                    QT_TRANSLATE_NOOP("quillmark-read", "%1 and %2 cannot be combined"),
                    *modeOption, arg);
            }
            modeOption = arg;
            options.mode = arg == "--json" ? ReadMode::json : ReadMode::explain;
        } else if (arg == "--chunk-size" || arg == "--wpm") {
            readingOption = arg;
            const auto text = value();
            const auto number = text ? parseInteger(*text) : std::nullopt;
            if (!number) {
                return usageError(QT_TRANSLATE_NOOP("quillmark-read", "%1 needs a whole number"),
                                  arg);
            }
            (arg == "--wpm" ? options.wpm : options.chunkSize) = *number;
        } else if (arg == "--mode" || arg == "--pause-strength") {
            readingOption = arg;
            auto text = value();
            if (!text) {
                return usageError(QT_TRANSLATE_NOOP("quillmark-read", "%1 needs a value"), arg);
            }
            (arg == "--mode" ? options.smartPauseMode : options.pauseStrength) = std::move(*text);
        } else if (arg == "-") {
            options.file.reset();
        } else if (arg.starts_with("-")) {
            return usageError(QT_TRANSLATE_NOOP("quillmark-read", "unknown option %1"), arg);
        } else if (options.file) {
            return usageError(QT_TRANSLATE_NOOP("quillmark-read", "only one file can be read"));
        } else {
            options.file = arg;
        }
    }
    // Waits until the loop is done because the mode may come last: "--wpm 300 --json" is valid,
    // "--wpm 300" alone is not.
    if (options.mode == ReadMode::terminal && readingOption) {
        return usageError(QT_TRANSLATE_NOOP("quillmark-read",
                                            "%1 is for --json and --explain; the reader takes its "
                                            "settings from the preferences"),
                          *readingOption);
    }
    return options;
}

}  // namespace quillmark
