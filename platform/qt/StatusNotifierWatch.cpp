/*
 * Asks the session bus whether a tray host is registered and passes on word of a new one. The
 * constructor subscribes to two events, the watcher service appearing and a host registering with
 * it. The second calls the callback directly; the first asks through `trayPresent` beforehand,
 * since a watcher can come up with no host yet.
 */
#include "platform/qt/StatusNotifierWatch.hpp"

#include <QDBusConnection>
#include <QDBusReply>
#include <QDBusVariant>

namespace quillmark {
namespace {

// Serves as the service name, the interface of the signal and the interface whose property is
// read.
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
/// How long a watcher that does not answer may keep the start-up waiting.
constexpr int answerBoundMs = 1000;

}  // namespace

StatusNotifierWatch::StatusNotifierWatch()
    : serviceWatcher_(watcherService, QDBusConnection::sessionBus(),
                      QDBusServiceWatcher::WatchForRegistration) {
    connect(&serviceWatcher_, &QDBusServiceWatcher::serviceRegistered, this,
            &StatusNotifierWatch::watcherArrived);
    QDBusConnection::sessionBus().connect(watcherService, watcherPath, watcherService,
                                          QStringLiteral("StatusNotifierHostRegistered"), this,
                                          SLOT(hostRegisteredSignal()));
}

bool StatusNotifierWatch::trayPresent() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage request = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    request << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // Asking must not make the bus launch a watcher; one that is not running simply means no tray.
    request.setAutoStartService(false);
    const QDBusReply<QDBusVariant> reply = bus.call(request, QDBus::Block, answerBoundMs);
    // An error, a timeout or a reply of another type makes the reply invalid and counts as no
    // tray.
    return reply.isValid() && reply.value().variant().toBool();
}

void StatusNotifierWatch::hostRegisteredSignal() {
    if (onHostAppeared_) {
        onHostAppeared_();
    }
}

void StatusNotifierWatch::watcherArrived() {
    // The callback is tested first, which spares the blocking call when nobody listens.
    if (onHostAppeared_ && trayPresent()) {
        onHostAppeared_();
    }
}

}  // namespace quillmark
