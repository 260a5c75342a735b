#pragma once

// Desktop entry files (freedesktop.org Desktop Entry Specification): the Exec key's quoting and
// escaping, and the keys of the main group.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

/// `argument` as one argument of an Exec value, in the form the file holds: quoted when it is
/// empty or holds a reserved character, with `"`, `` ` ``, `$` and `\` escaped inside the quotes
/// and `%` doubled, then escaped as a string value (`\` doubled; line feed, tab and carriage
/// return as `\n`, `\t`, `\r`).
std::string desktopExecArgument(std::string_view argument);

/// The arguments of an Exec value as the file holds it, read the way the Desktop Entry
/// Specification says: string escapes first, then quoting, then `%%` as `%`. None when the value is
/// malformed: an unclosed quote, an unquoted reserved character, a stray backslash, or a field code
/// other than `%%` (this reader expands none).
std::optional<std::vector<std::string>> parseDesktopExec(std::string_view value);

/// The keys of the "Desktop Entry" group with their values as written (not unescaped).
std::map<std::string, std::string, std::less<>> desktopEntryKeys(std::string_view contents);

/// Whether an Exec line can name `path` so that both GLib's launcher and systemd's
/// xdg-autostart-generator start it: UTF-8 without control characters, `%`, `$`, `` ` ``, quotes
/// or backslashes. GLib looks up a program path before expanding `%%`, and the units that the
/// generator writes refuse the others, however well they are escaped.
bool launchersAcceptPath(std::string_view path);

}  // namespace quillmark
