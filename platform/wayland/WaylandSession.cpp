#include "platform/wayland/WaylandSession.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "platform/qt/QtClipboardPasteboard.hpp"
#include "platform/qt/QtFocusedText.hpp"
#include "platform/qt/StatusNotifierWatch.hpp"
#include "platform/standin/StandInServices.hpp"
#include "platform/wayland/CommandShortcuts.hpp"
#include "platform/wayland/Compositor.hpp"
#include "platform/wayland/DataControlServices.hpp"
#include "platform/wayland/GnomeShortcuts.hpp"
#include "platform/wayland/PortalShortcuts.hpp"
#include "platform/wayland/SwayBindings.hpp"
#include "platform/wayland/SwayShortcuts.hpp"
#include "platform/wayland/WaylandWindowSystem.hpp"
#include "platform/wayland/XWaylandSelection.hpp"
#include "platform/x11/X11Pasteboard.hpp"

namespace quillmark {
namespace {

// An unset variable and an empty one both come back as an empty string; building a std::string
// straight from getenv's null would be undefined behaviour.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

/// What a desktop's binding runs to reach this program.
std::string runningTriggerCommand() {
    // The error_code overload keeps a failed read of the link, say without /proc mounted, from
    // throwing; `triggerCommand` then gets an empty path in place of the program's.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return triggerCommand(error ? std::string() : program.string());
}

}  // namespace

SessionServices openWaylandSession(EventLoop& loop, UserDefaults& store,
                                   GlobalShortcuts::Warn warn) {
    SessionServices session;
    const Compositor compositor =
        compositorOf(environment("XDG_CURRENT_DESKTOP"), environment("SWAYSOCK"));
    std::string selectionRoute;
    // One data-control object serves both the pasteboard and the selection, hence the shared
    // pointer. `focusedText` is not set on this route, as nothing has to wait for the panel's
    // focus.
    if (std::shared_ptr<DataControl> control = DataControl::open(loop)) {
        session.pasteboard = std::make_unique<DataControlPasteboard>(control);
        session.accessibility = std::make_unique<DataControlSelection>(control);
        selectionRoute = "the selection and the clipboard through data-control";
    } else {
        // GNOME: no data-control. Mutter keeps XWayland's selections in step with Wayland's;
        // where XWayland finds nothing, or runs not, they are read once the panel has the focus.
        session.focusedText = std::make_unique<QtFocusedText>();
        if (auto xwayland = XWaylandSelection::open()) {
            session.accessibility = std::move(xwayland);
            selectionRoute =
                "the selection and the clipboard through XWayland, else read once "
                "the panel has the focus";
        } else {
            session.accessibility = std::make_unique<StandInAccessibility>();
            selectionRoute = "the selection and the clipboard read once the panel has the focus";
        }
        // Only read: with no copy chord nothing is ever written, nor handed to a keeper.
        std::unique_ptr<Pasteboard> clipboard = X11Pasteboard::open({});
        // X11 is tried here separately from the XWayland selection above, so a clipboard that does
        // not open over X11 falls back to Qt's whatever became of the selection.
        session.pasteboard =
            clipboard ? std::move(clipboard) : std::make_unique<QtClipboardPasteboard>();
    }
    std::string hotkeyRoute;
    const std::string command = runningTriggerCommand();
    // `warn` is moved in exactly one branch of this chain, so no branch finds it emptied.
    // `command` is passed without a move because the route's phrase quotes it afterwards; the
    // portal branch takes no command.
    if (compositor == Compositor::sway) {
        session.shortcuts = std::make_unique<SwayShortcuts>(
            store, std::move(warn), swaySocketRequest(environment("SWAYSOCK")), command);
        hotkeyRoute = "the hotkey bound over sway's IPC to " + command;
    } else if (compositor == Compositor::kde) {
        session.shortcuts = std::make_unique<PortalShortcuts>(store, std::move(warn),
                                                              QDBusConnection::sessionBus());
        hotkeyRoute = "the hotkey through the GlobalShortcuts portal";
    } else if (compositor == Compositor::gnome) {
        session.shortcuts =
            std::make_unique<GnomeShortcuts>(store, std::move(warn), gsettingsProgram(), command);
        hotkeyRoute = "the hotkey through GNOME's custom keyboard shortcuts (" + command + ")";
    } else {
        session.shortcuts = std::make_unique<CommandShortcuts>(store, std::move(warn), command);
        hotkeyRoute = "the hotkey left to the desktop's keyboard settings (" + command + ")";
    }
    session.keySynthesizer = std::make_unique<StandInKeySynthesizer>();
    session.workspace = std::make_unique<StandInWorkspace>();
    session.windowSystem = std::make_unique<WaylandWindowSystem>();
    session.trays = std::make_unique<StatusNotifierWatch>();
    session.summary = "Wayland session on " + std::string(compositorName(compositor)) + ": " +
                      selectionRoute + ", " + hotkeyRoute +
                      ", no copy chord, the focus left to the compositor";
    return session;
}

}  // namespace quillmark
