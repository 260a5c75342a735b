#pragma once

// Window-manager hints that Qt has no API for. The X11 implementation is
// platform/x11/WindowHints.cpp; without an X11 connection (offscreen, Wayland) they do nothing.

class QWindow;

namespace quillmark {

/// Keeps `window` out of the taskbar and the pager and shows it on every desktop. Call after
/// the native window exists and before it is mapped, on every show: the window manager drops
/// these states when the window is withdrawn.
void keepOnAllDesktops(QWindow& window);

/// Whether a compositing manager draws `window`'s screen, so that translucent pixels show what
/// lies beneath; false when there is none or it cannot be told.
bool isComposited(const QWindow& window);

}  // namespace quillmark
