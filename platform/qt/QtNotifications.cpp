/*
 * Shows desktop notifications through asynchronous D-Bus calls, with at most one Notify call under
 * way per tag. A notification is sent at once or parked in its tag's next slot, which is emptied
 * when the server's capabilities or the reply to the call before it arrive. The id in each reply
 * is kept per tag: it lets the next notification replace the one on screen and leads the server's
 * signals back to the right action. Replies and signals come through the Qt event loop, so nothing
 * parked moves without it.
 */
#include "platform/qt/QtNotifications.hpp"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include <utility>

namespace quillmark {
namespace {

// Also the name of the interface, so calls and signal connections pass it twice.
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
/// The key of the action invoked by a click on the notification itself.
const QString defaultActionKey = QStringLiteral("default");
/// The key of the action's button.
const QString buttonActionKey = QStringLiteral("action");
/// Let the server choose how long a notification stays.
constexpr int serverTimeout = -1;

QDBusMessage call(const QString& method) {
    return QDBusMessage::createMethodCall(service, path, service, method);
}

}  // namespace

std::unique_ptr<QtNotifications> QtNotifications::open(const QDBusConnection& bus) {
    if (!bus.isConnected() || bus.interface() == nullptr) {
        return nullptr;
    }
    // Both queries block; a failed one yields false or an empty list, so it counts as no server.
    QDBusConnectionInterface& daemon = *bus.interface();
    const bool running = daemon.isServiceRegistered(service).value();
    if (!running && !daemon.activatableServiceNames().value().contains(service)) {
        return nullptr;
    }
    return std::make_unique<QtNotifications>(bus);
}

QtNotifications::QtNotifications(const QDBusConnection& bus) : bus_(bus) {
    bus_.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                 SLOT(actionInvokedSignal(uint, QString)));
    bus_.connect(service, path, service, QStringLiteral("NotificationClosed"), this,
                 SLOT(notificationClosedSignal(uint, uint)));
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(call(QStringLiteral("GetCapabilities"))), this);
    // A server that does not answer gets plain notifications without actions.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QStringList> reply = *w;
        w->deleteLater();
        capabilitiesArrived(reply.isValid() ? reply.value() : QStringList());
    });
}

void QtNotifications::capabilitiesArrived(const QStringList& capabilities) {
    knowsCapabilities_ = true;
    bodyMarkup_ = capabilities.contains(QStringLiteral("body-markup"));
    actions_ = capabilities.contains(QStringLiteral("actions"));
    // send looks up a tag that is already in the map, so it inserts nothing and this loop stays
    // valid.
    for (auto& [tag, tagged] : tagged_) {
        if (tagged.next && !tagged.sending) {
            Notification next = std::move(*tagged.next);
            tagged.next.reset();
            send(std::move(next));
        }
    }
}

void QtNotifications::show(Notification notification) {
    Tagged& tagged = tagged_[notification.tag];
    if (!knowsCapabilities_ || tagged.sending) {
        // Only the newest one waits: with A under way, showing B and then C leaves just C to
        // follow A.
        tagged.next = std::move(notification);
        return;
    }
    send(std::move(notification));
}

void QtNotifications::send(Notification notification) {
    Tagged& tagged = tagged_[notification.tag];
    tagged.sending = true;
    QStringList actions;
    if (actions_ && !notification.actionLabel.empty() && notification.onAction) {
        const QString label = QString::fromStdString(notification.actionLabel);
        // Notify takes a flat list of key and label pairs, so the label Open becomes default,
        // Open, action, Open.
        actions << defaultActionKey << label << buttonActionKey << label;
    }
    const QString body = QString::fromStdString(notification.body);
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromUtf8(programIconName));
    QDBusMessage message = call(QStringLiteral("Notify"));
    // An id of 0 asks for a new notification, another id replaces that one. The body is escaped
    // only for a server that parses markup; elsewhere the escapes themselves would be shown.
    message << QStringLiteral("Quillmark") << tagged.id << QString::fromUtf8(programIconName)
            << QString::fromStdString(notification.summary)
            << (bodyMarkup_ ? body.toHtmlEscaped() : body) << actions << hints << serverTimeout;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, tag = std::move(notification.tag),
             onAction = std::move(notification.onAction)](QDBusPendingCallWatcher* w) mutable {
                const QDBusPendingReply<uint> reply = *w;
                w->deleteLater();
                sent(tag,
                     reply.isValid() ? std::optional<std::uint32_t>(reply.value()) : std::nullopt,
                     std::move(onAction));
            });
}

void QtNotifications::sent(const std::string& tag, std::optional<std::uint32_t> id,
                           std::function<void()> onAction) {
    Tagged& tagged = tagged_[tag];
    tagged.sending = false;
    // A failed call leaves the earlier id and action in place, and the tag is free again either
    // way, so a waiting notification still goes out.
    if (id) {
        tagged.id = *id;
        tagged.onAction = std::move(onAction);
    }
    if (tagged.next) {
        Notification next = std::move(*tagged.next);
        tagged.next.reset();
        send(std::move(next));
    }
}

QtNotifications::Tagged* QtNotifications::taggedOf(std::uint32_t id) {
    for (auto& [tag, tagged] : tagged_) {
        // Several tags may hold 0 at once, meaning nothing is known to be on screen, so it must
        // match none of them.
        if (id != 0 && tagged.id == id) {
            return &tagged;
        }
    }
    return nullptr;
}

void QtNotifications::actionInvokedSignal(uint id, const QString& actionKey) {
    Tagged* tagged = taggedOf(id);
    // Signals can also concern other programs' notifications, whose ids are normally found under
    // no tag here.
    if (tagged == nullptr || (actionKey != defaultActionKey && actionKey != buttonActionKey)) {
        return;
    }
    // A copy: the action may show another notification, which changes the map.
    const auto onAction = tagged->onAction;
    if (onAction) {
        onAction();
    }
}

// Forgetting the id makes the tag's next notification a new one rather than a replacement for one
// that is gone. The map entry stays, and with it any notification still waiting.
void QtNotifications::notificationClosedSignal(uint id, uint /*reason*/) {
    if (Tagged* tagged = taggedOf(id)) {
        tagged->id = 0;
        tagged->onAction = nullptr;
    }
}

}  // namespace quillmark
