#pragma once

// The virtual key codes of the reader's keys, and the virtual key code of a Qt key event. The
// table of every key position lives in platform/KeyCodes.hpp; this adds Qt's side.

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
/// code) when it has one, else, for synthetic events that carry none, from its Qt key for the
/// keys the reader's key map knows.
std::optional<std::uint16_t> virtualKeyCode(const QKeyEvent& event);

}  // namespace quillmark
