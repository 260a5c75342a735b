#pragma once

// The StatusNotifierItem hosts of the session bus (the trays of KDE, of GNOME's extensions and
// of most panels of today): whether one is registered, and word when one comes.

#include <QDBusServiceWatcher>
#include <QObject>

#include <functional>
#include <utility>

#include "platform/TrayWatch.hpp"

namespace quillmark {

/// Follows the org.kde.StatusNotifierWatcher service: its arrival and its
/// StatusNotifierHostRegistered signal. Without a session bus it never reports anything.
class StatusNotifierWatch final : public QObject, public TrayWatch {
    Q_OBJECT

  public:
    StatusNotifierWatch();

    /// Whether the watcher runs now and says that a host is registered with it.
    bool trayPresent() override;
    /// Called whenever a watcher comes with a host registered, or a host registers with the
    /// watcher.
    void whenTrayAppears(std::function<void()> onTrayAppeared) override {
        onHostAppeared_ = std::move(onTrayAppeared);
    }

  private slots:
    void hostRegisteredSignal();

  private:
    void watcherArrived();

    std::function<void()> onHostAppeared_;
    QDBusServiceWatcher serviceWatcher_;
};

}  // namespace quillmark
