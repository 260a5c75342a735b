#pragma once

// The services of a session whose window system Quillmark cannot use (a Wayland session
// without the services it needs, until they are written).

#include "platform/GlobalShortcuts.hpp"
#include "platform/SessionServices.hpp"
#include "platform/UserDefaults.hpp"

namespace quillmark {

/// Qt's clipboard (text only) and the StatusNotifierItem hosts of the session bus, which work
/// on any desktop; stand-ins for the selection, the copy chord, the applications, the window
/// hints and the shortcuts (every one `unavailable`). Needs a QGuiApplication; `store` must
/// outlive the services.
SessionServices openStandInSession(UserDefaults& store, GlobalShortcuts::Warn warn);

}  // namespace quillmark
