#pragma once

// Which Wayland desktop runs the session: each has its own route for the hotkey and its own
// protocols for the selection.

#include <string_view>

namespace quillmark {

enum class Compositor {
    sway,   ///< sway and its IPC (wlroots: data-control)
    kde,    ///< KWin of KDE Plasma: the GlobalShortcuts portal, data-control
    gnome,  ///< Mutter of GNOME: no portal hotkey, no data-control; XWayland's selection
    other,  ///< another compositor: data-control when it offers it, the hotkey bound by hand
};

/// The compositor of a session from XDG_CURRENT_DESKTOP (a colon-separated list, matched
/// without regard to case) and SWAYSOCK (set by sway for its children).
Compositor compositorOf(std::string_view currentDesktop, std::string_view swaySocket);

/// "sway", "KDE Plasma", "GNOME" or "another Wayland desktop", for the log.
std::string_view compositorName(Compositor compositor);

}  // namespace quillmark
