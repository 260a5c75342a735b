/*
 * Reads and extends GNOME's list of custom shortcuts through a pair of read and write functions,
 * which `gsettingsProgram` backs with a command-line tool. Values travel as GVariant text, so
 * small parsers turn them into strings and `gvariantString` quotes them on the way back. One
 * setting lists the paths of the shortcuts, and each path holds a name, a command and a binding. A
 * new shortcut has its fields written before its path is listed.
 */
#include "platform/wayland/GnomeKeybindings.hpp"

#include <algorithm>
#include <array>

#include "platform/wayland/KeyNames.hpp"

#include <QProcess>
#include <QStringList>

namespace quillmark {
namespace {

const std::string mediaKeys = "org.gnome.settings-daemon.plugins.media-keys";
const std::string customKeybinding =
    "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
const std::string customFolder =
    "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";

/// One GVariant string at the start of `text`, and what follows it.
std::optional<std::pair<std::string, std::string_view>> leadingString(std::string_view text) {
    if (text.empty() || (text[0] != '\'' && text[0] != '"')) {
        return std::nullopt;
    }
    const char quote = text[0];
    std::string value;
    for (std::size_t at = 1; at < text.size(); ++at) {
        // An escaped character is taken as it stands, so an escaped quote does not end the string.
        if (text[at] == '\\' && at + 1 < text.size()) {
            value += text[++at];
        } else if (text[at] == quote) {
            return std::pair{value, text.substr(at + 1)};
        } else {
            value += text[at];
        }
    }
    // The closing quote never came, so this is no complete string.
    return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \n\t");
    if (start == std::string_view::npos) {
        return {};
    }
    // For " ab " the start is 1 and the last kept position 2, giving a length of 2.
    return text.substr(start, text.find_last_not_of(" \n\t") - start + 1);
}

}  // namespace

GSettingsAccess gsettingsProgram() {
    // The tool takes a schema that can live at several paths as "schema:path", and one with a
    // fixed path by its name alone.
    const auto arguments = [](const std::string& schema, const std::string& path) {
        return QString::fromStdString(path.empty() ? schema : schema + ":" + path);
    };
    return {[arguments](const std::string& schema, const std::string& path,
                        const std::string& key) -> std::optional<std::string> {
                QProcess program;
                program.start(
                    QStringLiteral("gsettings"),
                    {QStringLiteral("get"), arguments(schema, path), QString::fromStdString(key)});
                // Blocks the caller for up to three seconds. A tool that is not installed also
                // ends here, since the wait fails when the program did not start.
                if (!program.waitForFinished(3000) || program.exitCode() != 0) {
                    return std::nullopt;
                }
                return program.readAllStandardOutput().toStdString();
            },
            [arguments](const std::string& schema, const std::string& path, const std::string& key,
                        const std::string& value) {
                QProcess program;
                program.start(QStringLiteral("gsettings"),
                              {QStringLiteral("set"), arguments(schema, path),
                               QString::fromStdString(key), QString::fromStdString(value)});
                return program.waitForFinished(3000) &&
                       program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
            }};
}

std::optional<std::string> gnomeBinding(const Shortcut& shortcut) {
    const std::optional<std::string> key = xkbKeyName(shortcut);
    if (!key) {
        return std::nullopt;
    }
    const std::array<std::pair<std::uint32_t, const char*>, 4> modifiers{{
        {commandModifier, "<Super>"},
        {controlModifier, "<Control>"},
        {optionModifier, "<Alt>"},
        {shiftModifier, "<Shift>"},
    }};
    std::string text;
    // Modifiers come out in the table's order, so a combination has one spelling: Shift with
    // Command and r gives "<Super><Shift>r".
    for (const auto& [bit, name] : modifiers) {
        if ((shortcut.carbonModifiers & bit) != 0) {
            text += name;
        }
    }
    return text + *key;
}

std::optional<std::vector<std::string>> parseStringArray(std::string_view text) {
    text = trimmed(text);
    // An empty array has no element to show its type, so GVariant prints it as "@as []"; the
    // prefix is dropped before the brackets are checked.
    if (text.starts_with("@as")) {
        text = trimmed(text.substr(3));
    }
    // The length test comes first because front and back may not be called on empty text.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
        return std::nullopt;
    }
    text = trimmed(text.substr(1, text.size() - 2));
    std::vector<std::string> strings;
    // For "'a', 'b'" the first round takes a and leaves ", 'b'"; the comma is dropped and the
    // second round takes b. Two strings with no comma between them make the whole text invalid.
    while (!text.empty()) {
        const auto next = leadingString(text);
        if (!next) {
            return std::nullopt;
        }
        strings.push_back(next->first);
        text = trimmed(next->second);
        if (text.starts_with(',')) {
            text = trimmed(text.substr(1));
        } else if (!text.empty()) {
            return std::nullopt;
        }
    }
    return strings;
}

// Turns it's into 'it\'s', which `leadingString` reads back unchanged.
std::string gvariantString(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "'";
}

std::optional<std::string> parseString(std::string_view text) {
    const auto parsed = leadingString(trimmed(text));
    // Nothing but blanks may follow the closing quote; the newline that ends the tool's output is
    // trimmed away.
    if (!parsed || !trimmed(parsed->second).empty()) {
        return std::nullopt;
    }
    return parsed->first;
}

std::optional<std::vector<GnomeKeybinding>> readCustomKeybindings(const GSettingsAccess& settings) {
    const std::optional<std::string> list = settings.read(mediaKeys, {}, "custom-keybindings");
    const std::optional<std::vector<std::string>> paths =
        list ? parseStringArray(*list) : std::nullopt;
    // A list that cannot be read gives no value, while an empty one gives an empty vector, so
    // callers can tell the two apart.
    if (!paths) {
        return std::nullopt;
    }
    std::vector<GnomeKeybinding> bindings;
    for (const std::string& path : *paths) {
        GnomeKeybinding binding{path, {}, {}, {}};
        for (auto [key, field] : {std::pair{"name", &GnomeKeybinding::name},
                                  std::pair{"command", &GnomeKeybinding::command},
                                  std::pair{"binding", &GnomeKeybinding::binding}}) {
            const std::optional<std::string> value = settings.read(customKeybinding, path, key);
            // A field that cannot be read or parsed becomes empty, and its shortcut is still
            // reported.
            binding.*field = value ? parseString(*value).value_or("") : "";
        }
        bindings.push_back(binding);
    }
    return bindings;
}

bool addCustomKeybinding(const GSettingsAccess& settings, const std::string& command,
                         const std::string& binding) {
    const std::optional<std::string> list = settings.read(mediaKeys, {}, "custom-keybindings");
    std::optional<std::vector<std::string>> paths = list ? parseStringArray(*list) : std::nullopt;
    // Stops here because the list is written back whole: without its present entries, the write
    // below would drop the person's shortcuts.
    if (!paths) {
        return false;
    }
    std::string path = customFolder + "quillmark/";
    // With "quillmark/" taken it tries "quillmark1/", then "quillmark2/", until a path is not
    // listed. The closing slash is part of the path, as GSettings requires.
    for (int number = 1; std::find(paths->begin(), paths->end(), path) != paths->end(); ++number) {
        path = customFolder + "quillmark" + std::to_string(number) + "/";
    }
    // The first failed write skips the rest. The list is untouched so far, so a half-written
    // shortcut stays unlisted.
    const bool written =
        settings.write(customKeybinding, path, "name", gvariantString("Quillmark")) &&
        settings.write(customKeybinding, path, "command", gvariantString(command)) &&
        settings.write(customKeybinding, path, "binding", gvariantString(binding));
    if (!written) {
        return false;
    }
    paths->push_back(path);
    std::string array = "[";
    for (const std::string& listed : *paths) {
        // The array starts as "[", of size 1, so the first path gets no comma before it.
        array += (array.size() > 1 ? ", " : "") + gvariantString(listed);
    }
    // This last write is what makes the shortcut appear in the list, after the existing entries
    // and with their order kept.
    return settings.write(mediaKeys, {}, "custom-keybindings", array + "]");
}

}  // namespace quillmark
