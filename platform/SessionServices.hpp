#pragma once

// The services that depend on the desktop session's window system, as one desktop's factory
// opens them (platform/x11/X11Session.hpp, platform/wayland/WaylandSession.hpp,
// platform/standin/StandInSession.hpp).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Accessibility.hpp"
#include "platform/FocusedText.hpp"
#include "platform/GlobalShortcuts.hpp"
#include "platform/KeySynthesizer.hpp"
#include "platform/Pasteboard.hpp"
#include "platform/TrayWatch.hpp"
#include "platform/WindowSystem.hpp"
#include "platform/Workspace.hpp"

namespace quillmark {

/// What ended the program: "Quit Quillmark" in its menu, or a signal (SIGTERM at logout or from
/// a service manager, SIGINT, SIGHUP), after which it must be gone within a second.
enum class QuitCause { menu, signal };

/// Owns what it holds; every member is set but `focusedText`.
struct SessionServices {
    std::unique_ptr<Pasteboard> pasteboard;
    std::unique_ptr<Accessibility> accessibility;
    /// Where the selection and the clipboard may reach us only through a window of ours with the
    /// focus: read there when `accessibility` and `pasteboard` find nothing; null elsewhere.
    std::unique_ptr<FocusedText> focusedText;
    std::unique_ptr<KeySynthesizer> keySynthesizer;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<GlobalShortcuts> shortcuts;
    std::unique_ptr<WindowSystem> windowSystem;
    std::unique_ptr<TrayWatch> trays;
    /// What the session cannot give and a stand-in replaces: "the clipboard", "the selection",
    /// "the copy chord", "the applications"; empty when everything runs.
    std::vector<std::string> missing;
    /// Run before the process ends, once the controller is gone and while the event loop
    /// still exists (the X11 clipboard's hand-over to the clipboard manager or the clipboard
    /// keeper); may be empty.
    std::function<void(QuitCause)> beforeQuit;
    /// Which desktop and which routes the services take, for the log: one line.
    std::string summary;
};

}  // namespace quillmark
