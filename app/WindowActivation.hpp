#pragma once

// Activating one of our windows so that a window manager with focus-stealing prevention (Mutter,
// Xfwm4) accepts it. The X11 implementation is platform/x11/WindowActivation.cpp; without an X11
// connection (offscreen, Wayland) it does nothing.

class QWindow;

namespace quillmark {

/// Brings Qt's idea of the user's last input time up to the server's present time, so that the
/// next activation of `window` carries a current timestamp. Qt stamps activations with the time
/// of the last event it saw, and events that reach us elsewhere (the hotkey, on a connection of
/// its own) or input given to other programs (the copy chord) make that time stale, which such
/// window managers refuse. Call after `window` has a native window and before activating it.
void refreshUserTime(QWindow& window);

}  // namespace quillmark
