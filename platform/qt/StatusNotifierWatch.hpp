#pragma once

// The StatusNotifierItem hosts of the session bus (the trays of KDE, of GNOME's extensions and
// of most panels of today): whether one is registered, and word when one comes.

#include <QDBusServiceWatcher>
#include <QObject>

#include <functional>

namespace quillmark {

/// Follows the org.kde.StatusNotifierWatcher service: its arrival and its
/// StatusNotifierHostRegistered signal. Without a session bus it never reports anything.
class StatusNotifierWatch final : public QObject {
    Q_OBJECT

  public:
    /// Calls `onHostAppeared` whenever a watcher comes with a host registered, or a host
    /// registers with the watcher.
    explicit StatusNotifierWatch(std::function<void()> onHostAppeared);

    /// Whether the watcher runs now and says that a host is registered with it.
    bool hostRegistered() const;

  private slots:
    void hostRegisteredSignal();

  private:
    void watcherArrived();

    std::function<void()> onHostAppeared_;
    QDBusServiceWatcher serviceWatcher_;
};

}  // namespace quillmark
