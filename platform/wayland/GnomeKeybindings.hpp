#pragma once

// GNOME's custom keyboard shortcuts (the settings-daemon's media-keys "custom-keybindings", as
// GNOME's keyboard settings write them): finding the one that runs `quillmark --trigger`, and
// adding one on the person's click without ever changing a binding of theirs.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Shortcut.hpp"

namespace quillmark {

/// Reads and writes GSettings values in GVariant's text form ("['a', 'b']", "'text'"). `path`
/// is empty for a schema without one. Reading gives nothing when the value cannot be read.
struct GSettingsAccess {
    std::function<std::optional<std::string>(const std::string& schema, const std::string& path,
                                             const std::string& key)>
        read;
    std::function<bool(const std::string& schema, const std::string& path, const std::string& key,
                       const std::string& value)>
        write;
};

/// GSettings over the `gsettings` program.
GSettingsAccess gsettingsProgram();

/// GNOME's form of a combination: "<Super><Shift>r"; none for a key without an xkb name.
std::optional<std::string> gnomeBinding(const Shortcut& shortcut);

/// The strings of a GVariant string array in text form ("['a', 'b']", "@as []"); none when it
/// is not one.
std::optional<std::vector<std::string>> parseStringArray(std::string_view text);
/// A string in GVariant's text form: quoted, with its quotes and backslashes escaped.
std::string gvariantString(std::string_view text);
/// The string in a GVariant text form ("'text'"); none when it is not one.
std::optional<std::string> parseString(std::string_view text);

/// What GNOME's custom shortcuts hold for a binding.
struct GnomeKeybinding {
    std::string path;
    std::string name;
    std::string command;
    std::string binding;
};

/// The custom shortcuts, in their list's order; none when the list cannot be read.
std::optional<std::vector<GnomeKeybinding>> readCustomKeybindings(const GSettingsAccess& settings);

/// Adds a custom shortcut "Quillmark" running `command` on `binding`, under a path no entry of
/// the list uses, then appends it to the list; an entry of the person's is never changed.
/// False, with nothing listed, when a write fails or the list cannot be read.
bool addCustomKeybinding(const GSettingsAccess& settings, const std::string& command,
                         const std::string& binding);

}  // namespace quillmark
