/*
 * Picks the kind of desktop from the environment, then builds and owns the services that the
 * application uses on it. chooseDesktop() may set QT_QPA_PLATFORM, which Qt reads when its
 * application object is created, so it has to run before that. The constructor opens the common
 * services first and then the session's own for the chosen kind, sending whatever is lacking to
 * `warn` instead of failing. platform() lends all of them out, and beforeQuit() passes the cause
 * of quitting on to the session.
 */
#include "platform/factory/Desktop.hpp"

#include <stdlib.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/GuiEventLoop.hpp"
#include "platform/qt/BuildUpdateFeed.hpp"
#include "platform/qt/PortalAppearance.hpp"
#include "platform/qt/QtApplication.hpp"
#include "platform/qt/QtNotifications.hpp"
#include "platform/qt/Translations.hpp"
#include "platform/standin/StandInServices.hpp"
#include "platform/standin/StandInSession.hpp"
#include "platform/wayland/WaylandSession.hpp"
#include "platform/x11/X11Connection.hpp"
#include "platform/x11/X11Session.hpp"
#include "platform/xdg/JsonFileDefaults.hpp"
#include "platform/xdg/JsonPositionStore.hpp"
#include "platform/xdg/XdgLoginItem.hpp"

namespace quillmark {
namespace {

// A variable set to the empty string counts as unset.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Takes a list with at least one entry: "the clipboard" and "the selection" end the line with
// "(unavailable: the clipboard, the selection)".
std::string missingServicesLog(const std::vector<std::string>& missing) {
    std::string services;
    for (const std::string& service : missing) {
        services += (services.empty() ? "" : ", ") + service;
    }
    return std::string(missingServicesNotice) + " (unavailable: " + services + ")";
}

// Either sign is enough, so a session typed "wayland" counts even when WAYLAND_DISPLAY is unset.
bool isWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return isSet("WAYLAND_DISPLAY") || (type != nullptr && std::string_view(type) == "wayland");
}

}  // namespace

std::optional<DesktopKind> chooseDesktop() {
    // Tested before DISPLAY, because Wayland sessions commonly set that as well for X11 programs,
    // and would otherwise be taken for X11.
    if (isWaylandSession()) {
        // A platform the user chose for Qt is kept; the return value does not depend on it.
        if (!isSet("QT_QPA_PLATFORM")) {
            ::setenv("QT_QPA_PLATFORM", "wayland", 1);
        }
        return DesktopKind::wayland;
    }
    // Opens a connection only to learn whether the server answers, and does not keep it. Failing
    // here gives a readable message and no desktop, before any X11 service is opened.
    if (isSet("DISPLAY") && !X11Connection::open()) {
        const std::string said =
            filled(QCoreApplication::translate("quillmark", "no X server answers on DISPLAY=%1"),
                   std::getenv("DISPLAY"));
        std::fprintf(stderr, "quillmark: %s\n", said.c_str());
        return std::nullopt;
    }
    if (!isSet("DISPLAY") && !isSet("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "quillmark: %s\n",
                     QCoreApplication::translate(
                         "quillmark",
                         "no graphical session here (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                         "start it from a desktop session")
                         .toStdString()
                         .c_str());
        return std::nullopt;
    }
    if (!isSet("DISPLAY")) {
        return DesktopKind::standIn;
    }
    // The window hints and the X11 services need Qt on the same X server.
    if (!isSet("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    return DesktopKind::x11;
}

// Members are initialised in the order the class declares them, not the order written here, so
// loop_ has to be declared ahead of store_, which is given its pointer.
Desktop::Desktop(DesktopKind kind, const GlobalShortcuts::Warn& warn)
    : loop_(makeGuiEventLoop()),
      store_(std::make_unique<JsonFileDefaults>(defaultsFilePath(), loop_.get(), warn)),
      application_(std::make_unique<QtApplication>()),
      positions_(std::make_unique<JsonPositionStore>(positionsFilePath())) {
    auto loginItem = std::make_unique<XdgLoginItem>(XdgLoginItem::forRunningProgram());
    // A failure is only reported; the login item is still kept, since platform() dereferences it.
    if (const std::error_code error = loginItem->updateLink()) {
        warn("the login item's link cannot be updated: " + error.message());
    }
    loginItem_ = std::move(loginItem);
    updateChecker_ = buildUpdateChecker(*store_);
    notifications_ = QtNotifications::open(QDBusConnection::sessionBus());
    if (!notifications_) {
        warn(
            "no notification server on the session bus: notices show in Quillmark's windows "
            "alone");
        notifications_ = std::make_unique<StandInNotifications>();
    }
    appearance_ = std::make_unique<PortalAppearance>(QDBusConnection::sessionBus());
    switch (kind) {
        case DesktopKind::x11:
            session_ = openX11Session(*loop_, *store_, warn);
            break;
        case DesktopKind::wayland:
            session_ = openWaylandSession(*loop_, *store_, warn);
            break;
        case DesktopKind::standIn:
            session_ = openStandInSession(*store_, warn);
            break;
    }
    // Checked after the switch so that one warning names everything the session lacks, whichever
    // kind was opened.
    if (!session_.missing.empty()) {
        warn(missingServicesLog(session_.missing));
    }
}

Desktop::~Desktop() = default;

// Lends the services without giving up ownership, so the result must not be used after this
// Desktop is destroyed. The dereferenced members must not be null. focusedText is null on desktops
// that do not need it, so it goes out as a plain pointer for the caller to test, and
// updateChecker_ is handed over the same way.
Platform Desktop::platform() {
    return Platform{*store_,
                    *session_.pasteboard,
                    *session_.accessibility,
                    *session_.keySynthesizer,
                    *session_.workspace,
                    *application_,
                    *session_.shortcuts,
                    *loginItem_,
                    *loop_,
                    *session_.windowSystem,
                    *session_.trays,
                    *notifications_,
                    *appearance_,
                    *positions_,
                    updateChecker_.get(),
                    session_.focusedText.get()};
}

void Desktop::beforeQuit(QuitCause cause) {
    // A session with nothing to do leaves the function empty, and calling an empty std::function
    // throws.
    if (session_.beforeQuit) {
        session_.beforeQuit(cause);
    }
}

}  // namespace quillmark
