/*
 * Gathers the services for a session with no usable window system into one value: Qt's clipboard,
 * a watch that supplies the trays, and objects that do nothing elsewhere. It ends with the names
 * of the missing parts and a summary line.
 */
#include "platform/standin/StandInSession.hpp"

#include <utility>

#include "platform/qt/QtClipboardPasteboard.hpp"
#include "platform/qt/StatusNotifierWatch.hpp"
#include "platform/standin/StandInServices.hpp"

namespace quillmark {

SessionServices openStandInSession(UserDefaults& store, GlobalShortcuts::Warn warn) {
    SessionServices session;
    session.pasteboard = std::make_unique<QtClipboardPasteboard>();
    session.accessibility = std::make_unique<StandInAccessibility>();
    session.keySynthesizer = std::make_unique<StandInKeySynthesizer>();
    session.workspace = std::make_unique<StandInWorkspace>();
    // The class inherits its base's constructor, so it takes the store and the warning as any
    // shortcut service would.
    session.shortcuts = std::make_unique<StandInGlobalShortcuts>(store, std::move(warn));
    session.windowSystem = std::make_unique<StandInWindowSystem>();
    session.trays = std::make_unique<StatusNotifierWatch>();
    session.missing = {"the clipboard", "the selection", "the copy chord", "the applications"};
    session.summary = "no window system Quillmark can use: Qt's clipboard text, nothing else";
    return session;
}

}  // namespace quillmark
