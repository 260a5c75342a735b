#pragma once

// The services of a Wayland session.

#include "platform/EventLoop.hpp"
#include "platform/GlobalShortcuts.hpp"
#include "platform/SessionServices.hpp"
#include "platform/UserDefaults.hpp"

namespace quillmark {

/// Opens the services of the Wayland desktop that runs the session (platform/wayland/
/// Compositor.hpp): the selection and the clipboard through data-control where the compositor
/// offers it, the hotkey through the desktop's own route, never a copy chord, never an
/// activation of another application (the compositor gives the focus back when the panel
/// closes), the StatusNotifierItem hosts for the tray. `summary` says which. Needs a
/// QGuiApplication on Qt's Wayland plugin; `loop` and `store` must outlive the services.
SessionServices openWaylandSession(EventLoop& loop, UserDefaults& store,
                                   GlobalShortcuts::Warn warn);

}  // namespace quillmark
