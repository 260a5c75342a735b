/*
 * Keeps one portal session whose shortcuts match the hotkeys bound now. bind and unbind edit
 * triggers_, and when it differs from sessionTriggers_ the session is closed and requested anew,
 * one request at a time. The answer comes later, as a Response signal or as an error of the call
 * itself; either one settles session_ or failure_ and has the hotkeys bound again. While a session
 * exists, its Deactivated signals are passed on as releases.
 */
#include "platform/wayland/PortalShortcuts.hpp"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QVariantMap>

#include <utility>

#include "platform/qt/Translations.hpp"
#include "platform/wayland/KeyNames.hpp"

namespace quillmark {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

/// One entry of the portal's a(sa{sv}) shortcut list.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcut>;

// Writes the fields in the order of the signature (sa{sv}); the reading operator has to use the
// same order, and registering the type with QtDBus needs both.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

}  // namespace
}  // namespace quillmark

// The macro specializes a template of Qt's and so has to stand outside the namespace, ahead of the
// code that puts these types into a QVariant.
Q_DECLARE_METATYPE(quillmark::PortalShortcut)
Q_DECLARE_METATYPE(quillmark::PortalShortcutList)

namespace quillmark {

PortalShortcuts::PortalShortcuts(UserDefaults& store, Warn warn, QDBusConnection bus)
    : GlobalShortcuts(store, std::move(warn)), bus_(std::move(bus)) {
    // QtDBus can only marshal the shortcut list inside CreateSession's options once both the entry
    // and the list type are registered.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcutList>();
    // Subscribed once for the object's lifetime and not per session; onDeactivated sorts out the
    // signals by session path.
    bus_.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("Deactivated"), this,
                 SLOT(onDeactivated(QDBusMessage)));
}

PortalShortcuts::~PortalShortcuts() {
    closeSession();
}

ShortcutState PortalShortcuts::bind(const std::string& name, const Shortcut& shortcut) {
    const std::optional<std::string> trigger = portalTrigger(shortcut);
    if (!trigger) {
        return ShortcutState::unavailable;
    }
    triggers_.insert_or_assign(name, *trigger);
    // While a request is pending only triggers_ changes, and onResponse compares the two maps and
    // catches up. The comparison also means that binding the same trigger again, even after a
    // refusal, sends no new request.
    if (triggers_ != sessionTriggers_ && pendingRequest_.isEmpty()) {
        recreateSession();
    }
    // A failure is cleared only by a Response with code 0, so after a refusal a new hotkey stays
    // unavailable until the portal has granted a session.
    return failure_ ? ShortcutState::unavailable : ShortcutState::active;
}

void PortalShortcuts::unbind(const std::string& name) {
    triggers_.erase(name);
    if (triggers_ != sessionTriggers_ && pendingRequest_.isEmpty()) {
        recreateSession();
    }
}

void PortalShortcuts::closeSession() {
    if (!session_.isEmpty()) {
        // Sent without waiting for a reply, so neither the destructor nor a change of hotkey
        // blocks on the portal.
        bus_.asyncCall(QDBusMessage::createMethodCall(portalService, session_, sessionInterface,
                                                      QStringLiteral("Close")));
        session_.clear();
    }
}

void PortalShortcuts::recreateSession() {
    closeSession();
    // Recorded before the portal answers, so that later changes to triggers_ show up as a
    // difference from what was asked for. With no triggers left, closing the old session is all
    // there is to do.
    sessionTriggers_ = triggers_;
    if (triggers_.empty()) {
        return;
    }
    PortalShortcutList shortcuts;
    for (const auto& [name, trigger] : triggers_) {
        shortcuts.push_back(
            {QString::fromStdString(name),
             {{QStringLiteral("description"),
               QCoreApplication::translate("Hotkey", "Read the selected text")},
              {QStringLiteral("preferred_trigger"), QString::fromStdString(trigger)}}});
    }
    // The counter gives each request a path of its own, so an answer to an earlier request cannot
    // pass for the current one.
    const QString token = QStringLiteral("quillmark%1").arg(++requests_);
    // The portal derives the request's path from the caller's bus name without the colon and with
    // dots as underscores. For ":1.42" and the first request that is
    // "/org/freedesktop/portal/desktop/request/1_42/quillmark1".
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    pendingRequest_ = portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    // Subscribing before the call is sent matters: a quick portal could otherwise emit the
    // Response before anyone listens.
    bus_.connect(portalService, pendingRequest_, requestInterface, QStringLiteral("Response"), this,
                 SLOT(onResponse(QDBusMessage)));
    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, shortcutsInterface, QStringLiteral("CreateSession"));
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), QString(sessionToken)},
                        {QStringLiteral("shortcuts"), QVariant::fromValue(shortcuts)}};
    // Never blocks: the portal may ask the person first, and its answer comes as a Response.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    // The lambda keeps its own copy of the path, because pendingRequest_ may be empty or name a
    // newer request by the time the call finishes.
    const QString request = pendingRequest_;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                // A call that succeeds has only been accepted, and its outcome comes through
                // onResponse. An error means that no Response will follow, so the request has to
                // be ended here.
                if (!finished->isError() || request != pendingRequest_) {
                    return;
                }
                // Has to come before the clear, since the path identifies the subscription to
                // drop.
                bus_.disconnect(portalService, pendingRequest_, requestInterface,
                                QStringLiteral("Response"), this, SLOT(onResponse(QDBusMessage)));
                pendingRequest_.clear();
                failure_ = filled(QCoreApplication::translate(
                                      "Hotkey",
                                      "the desktop's GlobalShortcuts portal is missing or "
                                      "refused (%1)"),
                                  finished->error().message().toStdString());
                rebindAll();
            });
}

void PortalShortcuts::onResponse(const QDBusMessage& message) {
    if (message.path() != pendingRequest_) {
        return;
    }
    bus_.disconnect(portalService, pendingRequest_, requestInterface, QStringLiteral("Response"),
                    this, SLOT(onResponse(QDBusMessage)));
    pendingRequest_.clear();
    const QList<QVariant> arguments = message.arguments();
    const uint code = arguments.value(0).toUInt();
    // The nested map arrives as an undecoded QDBusArgument, which qdbus_cast unpacks.
    const QVariantMap results = qdbus_cast<QVariantMap>(arguments.value(1));
    if (code == 0) {
        session_ = results.value(QStringLiteral("session_handle")).toString();
        failure_.reset();
    } else {
        failure_ = filled(
            QCoreApplication::translate("Hotkey",
                                        "the desktop's GlobalShortcuts portal gave no session "
                                        "(answer %1)"),
            std::to_string(code));
    }
    // If the hotkeys changed in the meantime, the session just granted is already outdated:
    // recreateSession closes it and asks again. This runs after pendingRequest_ is cleared,
    // because recreateSession sets it anew.
    if (triggers_ != sessionTriggers_) {
        recreateSession();  // the hotkey changed while the portal answered
    }
    rebindAll();
}

void PortalShortcuts::onDeactivated(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    // The empty check is needed because an argument that is not an object path yields an empty
    // path, which would equal an empty session_.
    if (session_.isEmpty() || arguments.value(0).value<QDBusObjectPath>().path() != session_) {
        return;
    }
    released(arguments.value(1).toString().toStdString());
}

ShortcutAdvice PortalShortcuts::advice(std::string_view name) const {
    // A failure concerns the session as a whole, so it is reported for any name, before looking
    // whether that name has a trigger.
    if (failure_) {
        return {filled(QCoreApplication::translate(
                           "Hotkey",
                           "Quillmark cannot bind a hotkey here: %1. Bind one in the desktop's "
                           "keyboard settings to: quillmark --trigger"),
                       *failure_),
                {}};
    }
    if (triggers_.find(name) == triggers_.end()) {
        return {};
    }
    return {QCoreApplication::translate(
                "Hotkey",
                "Bound through the desktop's global shortcuts: change or remove it there too "
                "(System Settings, Shortcuts, Quillmark).")
                .toStdString(),
            {}};
}

}  // namespace quillmark
