#pragma once

// Key positions. Stored shortcuts and the reader's key map use the Macintosh virtual key codes
// (Escape 53, Return 36, R 15, …), which number positions on the keyboard, not characters.
// Linux evdev codes number positions too, so one fixed table maps between them; an X11 key code
// is the evdev code plus 8, and that is what Qt reports as a key event's native scan code on X11
// and Wayland.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillmark {

/// What a key is for, as far as shortcuts care.
enum class KeyKind {
    ordinary,  ///< a key that types or edits (letters, digits, punctuation, arrows, Return, …)
    function,  ///< F1 to F20: a shortcut on its own, without modifiers
    modifier,  ///< Shift, Control, Alt, Super and the lock keys: never a shortcut's key
};

/// One key position.
struct KeyPosition {
    std::uint16_t virtualKey;  ///< the Macintosh virtual key code
    std::uint16_t evdev;       ///< the Linux input event code
    std::string_view name;     ///< as desktops write it in a shortcut, for a US layout
    KeyKind kind;
};

/// What an X11 key code adds to the evdev code.
inline constexpr std::uint32_t x11KeyCodeOffset = 8;

/// The key at virtual key code `virtualKey`; none for a key off the table.
std::optional<KeyPosition> keyPositionForVirtualKey(std::uint32_t virtualKey);

/// The key at X11 key code `x11KeyCode`; none for a key off the table.
std::optional<KeyPosition> keyPositionForX11(std::uint32_t x11KeyCode);

/// The X11 key code of `key`.
inline std::uint32_t x11KeyCode(const KeyPosition& key) {
    return key.evdev + x11KeyCodeOffset;
}

}  // namespace quillmark
