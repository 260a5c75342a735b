#pragma once

// Desktop notifications through the notification server of the session bus
// (org.freedesktop.Notifications), which every Linux desktop runs or starts on demand.

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Notifications.hpp"

namespace quillmark {

/// Sends each notification without waiting for the server; a later one with the same tag
/// replaces the earlier on screen (sent once the server has said which one that is). The action
/// comes as the notification's default action (a click on it) and as a button with its label.
class QtNotifications final : public QObject, public Notifications {
    Q_OBJECT

  public:
    /// The notifications of `bus`, when a notification server runs on it or the bus can start
    /// one; else none.
    static std::unique_ptr<QtNotifications> open(const QDBusConnection& bus);

    explicit QtNotifications(const QDBusConnection& bus);

    void show(Notification notification) override;

  private slots:
    void actionInvokedSignal(uint id, const QString& actionKey);
    void notificationClosedSignal(uint id, uint reason);

  private:
    /// The notifications of one tag: what is on screen, and what waits to replace it.
    struct Tagged {
        std::uint32_t id = 0;  ///< the server's id of the one on screen; 0: none
        std::function<void()> onAction;
        bool sending = false;
        std::optional<Notification> next;
    };

    void capabilitiesArrived(const QStringList& capabilities);
    void send(Notification notification);
    void sent(const std::string& tag, std::optional<std::uint32_t> id,
              std::function<void()> onAction);
    /// The tag of the server's `id`, or none.
    Tagged* taggedOf(std::uint32_t id);

    QDBusConnection bus_;
    /// Whether the server said what it can do; until then notifications wait.
    bool knowsCapabilities_ = false;
    bool bodyMarkup_ = false;
    bool actions_ = false;
    std::map<std::string, Tagged, std::less<>> tagged_;
};

}  // namespace quillmark
