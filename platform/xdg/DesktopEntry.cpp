/*
 * Converts between plain strings and the text of desktop entry files. An Exec value has two
 * layers, quoting inside and string escapes outside: desktopExecArgument quotes first and escapes
 * second, and parseDesktopExec undoes them in the opposite order. desktopEntryKeys returns values
 * still escaped, so an Exec value from it can go straight to parseDesktopExec; unescaping it
 * beforehand would strip the outer layer twice. launchersAcceptPath looks at the plain path,
 * before any quoting.
 */
#include "platform/xdg/DesktopEntry.hpp"

#include <algorithm>

#include "text/Text.hpp"

namespace quillmark {
namespace {

/// The characters that an Exec argument may hold only inside quotes.
constexpr std::string_view reservedCharacters = " \t\n\"'\\><~|&;$*?#()`";
/// The characters escaped with a backslash inside quotes.
constexpr std::string_view quotedEscapes = "\"`$\\";

// Two backslashes and a dollar sign come out as one backslash and a dollar sign, which the quoting
// rules then read as a plain dollar sign. A lone backslash at the end is kept.
std::string stringUnescaped(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[i + 1]) {
            case 's':
                text += ' ';
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            case '\\':
                text += '\\';
                break;
            default:  // not a string escape: left for the quoting rules
                // The continue below belongs to the for loop and skips the extra step, so the
                // character after the backslash is read next in its own right.
                text += value[i];
                continue;
        }
        ++i;
    }
    return text;
}

// The result points into the given text and must not outlive it.
std::string_view trimmedSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string desktopExecArgument(std::string_view argument) {
    // An empty argument needs quotes, or it would vanish among the separators. A percent sign is
    // not reserved, so 50% becomes 50%% without quotes.
    const bool quoted =
        argument.empty() || argument.find_first_of(reservedCharacters) != std::string_view::npos;
    std::string exec = quoted ? "\"" : "";
    for (const char c : argument) {
        if (quoted && quotedEscapes.find(c) != std::string_view::npos) {
            exec += '\\';
        }
        if (c == '%') {
            exec += '%';
        }
        exec += c;
    }
    if (quoted) {
        exec += '"';
    }
    // The outer layer covers the finished argument, including the backslashes just added: a$b has
    // become "a\$b" and now turns into "a\\$b". A literal backslash ends up as four.
    std::string value;
    for (const char c : exec) {
        switch (c) {
            case '\\':
                value += "\\\\";
                break;
            case '\n':
                value += "\\n";
                break;
            case '\t':
                value += "\\t";
                break;
            case '\r':
                value += "\\r";
                break;
            default:
                value += c;
        }
    }
    return value;
}

std::optional<std::vector<std::string>> parseDesktopExec(std::string_view value) {
    const std::string exec = stringUnescaped(value);
    std::vector<std::string> arguments;
    // Unset and empty differ: a bare pair of quotes sets an empty string, which is kept as an
    // argument, while a run of spaces leaves this unset and adds nothing. It is always set while
    // inQuotes is true, which the dereferences below rely on.
    std::optional<std::string> argument;  // the one being read, if any
    bool inQuotes = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Tested before the quotes, since percent signs are doubled inside and outside them alike.
        if (c == '%') {
            if (i + 1 == exec.size() || exec[i + 1] != '%') {
                return std::nullopt;
            }
            argument = argument.value_or("") + '%';
            ++i;
        } else if (inQuotes) {
            if (c == '"') {
                inQuotes = false;
                // A closing quote must be followed by a separator or the end, so "a"b fails here.
                // The reverse, a"b", fails at the check for reserved characters, because a quote
                // opens only where no argument has begun.
                if (i + 1 < exec.size() && exec[i + 1] != ' ' && exec[i + 1] != '\t' &&
                    exec[i + 1] != '\n') {
                    return std::nullopt;  // a quote must hold a whole argument
                }
            } else if (c == '\\') {
                if (i + 1 == exec.size() || quotedEscapes.find(exec[i + 1]) == std::string::npos) {
                    return std::nullopt;
                }
                *argument += exec[++i];
            } else {
                *argument += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (argument) {
                arguments.push_back(std::move(*argument));
                argument.reset();
            }
        } else if (c == '"' && !argument) {
            inQuotes = true;
            argument.emplace();
        } else if (reservedCharacters.find(c) != std::string_view::npos) {
            return std::nullopt;
        } else {
            argument = argument.value_or("") + c;
        }
    }
    if (inQuotes) {
        return std::nullopt;
    }
    // The last argument may have no separator after it, so it is added here.
    if (argument) {
        arguments.push_back(std::move(*argument));
    }
    return arguments;
}

std::map<std::string, std::string, std::less<>> desktopEntryKeys(std::string_view contents) {
    std::map<std::string, std::string, std::less<>> keys;
    bool inMainGroup = false;
    bool seenMainGroup = false;
    while (!contents.empty()) {
        const auto end = contents.find('\n');
        const std::string_view line = trimmedSpaces(contents.substr(0, end));
        // On a last line without a line feed, end + 1 would wrap round to 0, remove nothing and
        // loop forever.
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Only the first "Desktop Entry" group counts; a repeated one is an error.
            inMainGroup = line == "[Desktop Entry]" && !seenMainGroup;
            seenMainGroup = seenMainGroup || inMainGroup;
            continue;
        }
        const auto equals = line.find('=');
        // The first equals sign splits the line: Exec=app --mode=x gives the key Exec and the
        // value app --mode=x. When a key repeats, emplace keeps the earlier value.
        if (inMainGroup && equals != std::string_view::npos) {
            keys.emplace(trimmedSpaces(line.substr(0, equals)),
                         trimmedSpaces(line.substr(equals + 1)));
        }
    }
    return keys;
}

bool launchersAcceptPath(std::string_view path) {
    // Where char is signed, the bytes of a multi-byte character are negative and would pass for
    // control characters; the cast keeps accented letters acceptable.
    return isValidUtf8(path) && std::ranges::none_of(path, [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte < 0x20 || byte == 0x7f ||
                      std::string_view("%$`\"'\\").find(c) != std::string_view::npos;
           });
}

}  // namespace quillmark
