#pragma once

// The services of an X11 session.

#include "platform/EventLoop.hpp"
#include "platform/GlobalShortcuts.hpp"
#include "platform/SessionServices.hpp"
#include "platform/UserDefaults.hpp"

namespace quillmark {

/// Opens each X11 service on $DISPLAY. One that cannot be opened is replaced: the clipboard by
/// Qt's (text only), the selection, the copy chord and the applications by stand-ins, each
/// named in `missing`. The shortcuts are X11's, which report every shortcut unavailable
/// without a display; the trays are the XEmbed tray and the StatusNotifierItem hosts. Needs a
/// QGuiApplication; `loop` and `store` must outlive the services.
SessionServices openX11Session(EventLoop& loop, UserDefaults& store, GlobalShortcuts::Warn warn);

}  // namespace quillmark
