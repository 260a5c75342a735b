#pragma once

// The virtual key code of a Qt key event. The reader keys' codes come from the engine's key map
// and the table of every key position lives in platform/KeyCodes.hpp; this adds Qt's side.

#include <cstdint>
#include <optional>

#include "engine/ReaderKeyAction.hpp"

class QKeyEvent;

namespace quillmark {

/// The virtual key code of the key at X11 key code `x11KeyCode`; none for a key off the table.
std::optional<std::uint16_t> virtualKeyCodeForX11(std::uint32_t x11KeyCode);

/// The virtual key code of the key pressed in `event`: from its native scan code (the X11 key
/// code) when it has one, else, for synthetic events that carry none, from its Qt key for the
/// keys the reader's key map knows.
std::optional<std::uint16_t> virtualKeyCode(const QKeyEvent& event);

}  // namespace quillmark
