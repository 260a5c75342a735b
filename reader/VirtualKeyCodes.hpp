#pragma once

// Virtual key codes: the numbering of key positions that the reader's key map and the stored
// hotkey use (the Macintosh ANSI numbering, Escape 53, Return 36, R 15, …). Linux evdev codes
// are key positions too, so one fixed table maps between them; an X11 key code is the evdev code
// plus 8, and that is what Qt reports as a key event's native scan code on X11 and Wayland.

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace quillmark {

inline constexpr std::uint16_t virtualKeyReturn = 36;
inline constexpr std::uint16_t virtualKeySpace = 49;
inline constexpr std::uint16_t virtualKeyEscape = 53;
inline constexpr std::uint16_t virtualKeyKeypadEnter = 76;
inline constexpr std::uint16_t virtualKeyLeftArrow = 123;
inline constexpr std::uint16_t virtualKeyRightArrow = 124;
inline constexpr std::uint16_t virtualKeyDownArrow = 125;
inline constexpr std::uint16_t virtualKeyUpArrow = 126;

/// The virtual key code of the key at X11 key code `x11KeyCode`; none for a key off the table.
std::optional<std::uint16_t> virtualKeyCodeForX11(std::uint32_t x11KeyCode);

/// The virtual key code of the key pressed in `event`: from its native scan code (the X11 key
/// code) when it has one, else, for synthetic events that carry none, from its Qt key, read as
/// the unshifted key of a US keyboard (the keypad's keys when the keypad modifier is set).
std::optional<std::uint16_t> virtualKeyCode(const QKeyEvent& event);

}  // namespace quillmark
