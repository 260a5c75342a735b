/*
 * Assembles the services of an X11 session, trying each real one and falling back to a substitute
 * where opening fails. The clipboard comes first, because the quit hook needs its concrete type
 * before it is stored behind the general interface. Each fallback adds a label to the session's
 * list of missing services, so the caller still gets a usable object in every one of those places.
 */
#include "platform/x11/X11Session.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/AnyTrayWatch.hpp"
#include "platform/qt/AtspiSelection.hpp"
#include "platform/qt/QtClipboardPasteboard.hpp"
#include "platform/qt/StatusNotifierWatch.hpp"
#include "platform/standin/StandInServices.hpp"
#include "platform/x11/X11Accessibility.hpp"
#include "platform/x11/X11GlobalShortcuts.hpp"
#include "platform/x11/X11KeySynthesizer.hpp"
#include "platform/x11/X11Pasteboard.hpp"
#include "platform/x11/X11TrayWatch.hpp"
#include "platform/x11/X11WindowSystem.hpp"
#include "platform/x11/X11Workspace.hpp"

namespace quillmark {
namespace {

/// `opened`, else `standIn` with `what` noted as missing.
template <class Service>
std::unique_ptr<Service> openedOr(std::unique_ptr<Service> opened, std::unique_ptr<Service> standIn,
                                  const char* what, std::vector<std::string>& missing) {
    // Both arguments are built before the call, so the substitute is constructed even when the
    // real service opened; it is then simply destroyed.
    if (opened) {
        return opened;
    }
    missing.emplace_back(what);
    return standIn;
}

/// The clipboard keeper installed with the running program: the relative path from the bin
/// folder to the libexec one, from the folder of the program (the build tree mirrors it).
std::filesystem::path installedKeeper() {
    // With the error code, an unreadable link gives an empty path instead of an exception, and the
    // result is then just the relative part.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Folds the ".." parts by text alone, without touching the disk: "/usr/bin/../libexec/k" would
    // become "/usr/libexec/k".
    return (program.parent_path() / QUILLMARK_KEEPER_FROM_BINDIR).lexically_normal();
}

}  // namespace

SessionServices openX11Session(EventLoop& loop, UserDefaults& store, GlobalShortcuts::Warn warn) {
    SessionServices session;
    const std::filesystem::path keeper = installedKeeper();
    std::unique_ptr<X11Pasteboard> x11Pasteboard = X11Pasteboard::open(keeper);
    // The raw pointer is taken before the unique_ptr is moved into the session. Moving does not
    // relocate the pasteboard, so the hook may use it for as long as `session.pasteboard` lives,
    // and must not run after that.
    if (X11Pasteboard* owner = x11Pasteboard.get()) {
        // A missing keeper only warns: the pasteboard works without it until the hand-over at
        // quit.
        if (::access(keeper.c_str(), X_OK) != 0) {
            warn("the clipboard keeper " + keeper.string() +
                 " is missing: a clipboard put back after a copy ends with Quillmark");
        }
        session.beforeQuit = [owner, warn](QuitCause cause) {
            const X11Pasteboard::HandedOver handedOver = owner->handOver(cause);
            if (!handedOver.problem.empty()) {
                warn("the clipboard may end with Quillmark: " + handedOver.problem);
            }
        };
    }
    // The interface is spelled out because it cannot be deduced from two unique_ptrs to different
    // classes.
    session.pasteboard =
        openedOr<Pasteboard>(std::move(x11Pasteboard), std::make_unique<QtClipboardPasteboard>(),
                             "the clipboard", session.missing);
    session.accessibility = openedOr<Accessibility>(X11Accessibility::open(&AtspiSelection::read),
                                                    std::make_unique<StandInAccessibility>(),
                                                    "the selection", session.missing);
    session.keySynthesizer = openedOr<KeySynthesizer>(X11KeySynthesizer::open(),
                                                      std::make_unique<StandInKeySynthesizer>(),
                                                      "the copy chord", session.missing);
    session.workspace =
        openedOr<Workspace>(X11Workspace::open(), std::make_unique<StandInWorkspace>(),
                            "the applications", session.missing);
    // `warn` is moved only here, after its last direct use; the quit hook holds its own copy.
    session.shortcuts = std::make_unique<X11GlobalShortcuts>(store, std::move(warn));
    session.windowSystem = std::make_unique<X11WindowSystem>();
    std::vector<std::unique_ptr<TrayWatch>> trays;
    trays.push_back(X11TrayWatch::open(loop));
    trays.push_back(std::make_unique<StatusNotifierWatch>());
    session.trays = std::make_unique<AnyTrayWatch>(std::move(trays));
    // Building a std::string from a null pointer is undefined, so an unset variable is shown as
    // empty.
    const char* display = std::getenv("DISPLAY");
    session.summary = "X11 session on DISPLAY=" + std::string(display != nullptr ? display : "") +
                      ": X11's selections, copy chord and key grabs";
    return session;
}

}  // namespace quillmark
