#pragma once

// What the windows of Quillmark need of the window system beyond what Qt offers: staying out of
// the taskbar on every desktop, knowing whether translucency shows, and activations that a
// window manager with focus-stealing prevention accepts.

#include "platform/Application.hpp"

namespace quillmark {

/// Works on the native windows of the application's own toolkit, named by their native ids
/// (`QWindow::winId()`). Main thread only.
class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    /// Keeps `window` out of the taskbar and the pager and shows it on every desktop. Call after
    /// the native window exists and before it is mapped, on every show: window managers drop
    /// these states when a window is withdrawn.
    virtual void keepOnAllDesktops(WindowId window) = 0;

    /// Whether a compositing manager draws `window`'s screen, so that translucent pixels show
    /// what lies beneath; false when there is none or it cannot be told.
    virtual bool isComposited(WindowId window) = 0;

    /// Whether a window can be shown without taking the keyboard focus (a notice bubble); false
    /// on Wayland, where the compositor decides and gives a new window the focus, so notices go
    /// to the desktop's notifications instead.
    virtual bool canShowWithoutFocus() const { return true; }

    /// Brings the toolkit's idea of the user's last input time up to the present, so that the
    /// next activation of `window` carries a current timestamp. Call after `window` has a
    /// native window and before activating it.
    virtual void refreshUserTime(WindowId window) = 0;
};

}  // namespace quillmark
