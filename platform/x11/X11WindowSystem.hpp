#pragma once

// The window system of an X11 session, through the xcb connection of Qt's X11 platform plugin:
// EWMH states Qt has no API for, the compositing manager's selection, and fresh user times.

#include "platform/WindowSystem.hpp"

namespace quillmark {

/// Needs a QGuiApplication on Qt's xcb plugin; on any other plugin every call does nothing
/// (and `isComposited` is false).
class X11WindowSystem final : public WindowSystem {
  public:
    void keepOnAllDesktops(WindowId window) override;
    bool isComposited(WindowId window) override;
    /// Qt stamps activations with the time of the last event it saw, and events that reach us
    /// elsewhere (the hotkey, on a connection of its own) or input given to other programs (the
    /// copy chord) make that time stale, which Mutter and Xfwm4 refuse.
    void refreshUserTime(WindowId window) override;
};

}  // namespace quillmark
