#pragma once

// Shortcuts as Wayland desktops write them: xkb key names ("r", "space", "F5") for a US layout,
// which is what sway's bindsym and the GlobalShortcuts portal's triggers take.

#include <optional>
#include <string>

#include "platform/Shortcut.hpp"

namespace quillmark {

/// The xkb name of the key of `shortcut` on a US layout, without Shift ("r" for R); none for a
/// key off the table or without a name there.
std::optional<std::string> xkbKeyName(const Shortcut& shortcut);

/// sway's form: "Mod4+Shift+r" (modifiers as Mod4, Ctrl, Mod1, Shift).
std::optional<std::string> swayCombination(const Shortcut& shortcut);

/// The portal's form: "LOGO+SHIFT+r" (CTRL, ALT, SHIFT, LOGO).
std::optional<std::string> portalTrigger(const Shortcut& shortcut);

}  // namespace quillmark
