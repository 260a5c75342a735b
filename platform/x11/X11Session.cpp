#include "platform/x11/X11Session.hpp"

#include <utility>
#include <vector>

#include "platform/AnyTrayWatch.hpp"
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
    if (opened) {
        return opened;
    }
    missing.emplace_back(what);
    return standIn;
}

}  // namespace

SessionServices openX11Session(EventLoop& loop, UserDefaults& store, GlobalShortcuts::Warn warn) {
    SessionServices session;
    std::unique_ptr<X11Pasteboard> x11Pasteboard = X11Pasteboard::open();
    if (X11Pasteboard* owner = x11Pasteboard.get()) {
        session.beforeQuit = [owner] { owner->saveToClipboardManager(); };
    }
    session.pasteboard =
        openedOr<Pasteboard>(std::move(x11Pasteboard), std::make_unique<QtClipboardPasteboard>(),
                             "the clipboard", session.missing);
    session.accessibility =
        openedOr<Accessibility>(X11Accessibility::open(), std::make_unique<StandInAccessibility>(),
                                "the selection", session.missing);
    session.keySynthesizer = openedOr<KeySynthesizer>(X11KeySynthesizer::open(),
                                                      std::make_unique<StandInKeySynthesizer>(),
                                                      "the copy chord", session.missing);
    session.workspace =
        openedOr<Workspace>(X11Workspace::open(), std::make_unique<StandInWorkspace>(),
                            "the applications", session.missing);
    session.shortcuts = std::make_unique<X11GlobalShortcuts>(store, std::move(warn));
    session.windowSystem = std::make_unique<X11WindowSystem>();
    std::vector<std::unique_ptr<TrayWatch>> trays;
    trays.push_back(X11TrayWatch::open(loop));
    trays.push_back(std::make_unique<StatusNotifierWatch>());
    session.trays = std::make_unique<AnyTrayWatch>(std::move(trays));
    return session;
}

}  // namespace quillmark
