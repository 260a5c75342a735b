#pragma once

// A key combination as the preferences store keeps it: a virtual key code and the Carbon
// modifier mask, stored as {"carbonKeyCode":15,"carbonModifiers":768}.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

inline constexpr std::uint32_t commandModifier = 256;  ///< Super on Linux desktops
inline constexpr std::uint32_t shiftModifier = 512;
inline constexpr std::uint32_t optionModifier = 2048;  ///< Alt
inline constexpr std::uint32_t controlModifier = 4096;

/// One key combination: the key's position and the modifiers held with it.
struct Shortcut {
    std::uint32_t carbonKeyCode = 0;    ///< a virtual key code (platform/KeyCodes.hpp)
    std::uint32_t carbonModifiers = 0;  ///< a sum of the modifier bits above

    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

/// The reading hotkey's name and its default, Command-Shift-R (Super+Shift+R).
inline constexpr std::string_view readShortcutName = "read";
inline constexpr Shortcut readShortcutDefault{15, commandModifier | shiftModifier};

/// The store key of the shortcut named `name`: "readShortcut" for "read".
std::string shortcutDefaultsKey(std::string_view name);

/// The stored form: a JSON object of the two integers, without spaces.
std::string encodeShortcut(const Shortcut& shortcut);

/// The shortcut in a stored form; none when `text` is not a JSON object with both integers.
std::optional<Shortcut> decodeShortcut(std::string_view text);

/// The combination as desktops write it: "Super+Ctrl+Alt+Shift+R", modifiers in that order,
/// the key named by `keyLabel` when given, else by the key table (a US layout).
std::string shortcutText(const Shortcut& shortcut,
                         const std::optional<std::string>& keyLabel = std::nullopt);

/// Whether the recorder takes `shortcut`: a key of the table that is not a modifier, held with
/// Super, Ctrl or Alt, or a function key on its own. Shift alone is not enough, since taking
/// Shift with a key away from every application would stop people typing it.
bool isRecordableShortcut(const Shortcut& shortcut);

}  // namespace quillmark
