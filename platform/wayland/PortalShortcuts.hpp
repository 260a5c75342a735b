#pragma once

// The hotkey through the desktop's GlobalShortcuts portal (org.freedesktop.portal.GlobalShortcuts,
// as KDE Plasma 5.27 offers it): a session with a constant handle token, whose shortcuts are
// passed when it is created, and the reading started on the key's release (Deactivated).

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/GlobalShortcuts.hpp"

namespace quillmark {

/// KWin 5.27 binds nothing through BindShortcuts: it takes the shortcuts, with their preferred
/// triggers, from CreateSession's options and keeps the person's binding under the session's
/// handle token, which is therefore the same on every start. A change of the hotkey closes the
/// session and creates it again with the new trigger. Until the portal has answered, a shortcut
/// counts as active; a portal that refuses or is missing makes it unavailable, with advice.
class PortalShortcuts final : public QObject, public GlobalShortcuts {
    Q_OBJECT

  public:
    /// The handle token of the session, the same on every start.
    static constexpr const char* sessionToken = "quillmark";

    /// Talks to the portal on `bus` (the session bus).
    PortalShortcuts(UserDefaults& store, Warn warn, QDBusConnection bus);
    ~PortalShortcuts() override;

    ShortcutAdvice advice(std::string_view name) const override;

  protected:
    ShortcutState bind(const std::string& name, const Shortcut& shortcut) override;
    void unbind(const std::string& name) override;

  private slots:
    void onResponse(const QDBusMessage& message);
    void onDeactivated(const QDBusMessage& message);

  private:
    /// Closes the session, if any, and creates one with every shortcut bound now.
    void recreateSession();
    void closeSession();

    QDBusConnection bus_;
    std::map<std::string, std::string, std::less<>> triggers_;  ///< name -> "LOGO+SHIFT+r"
    /// The triggers the session (or the one being created) was created with.
    std::map<std::string, std::string, std::less<>> sessionTriggers_;
    QString session_;                     ///< the session's object path once created
    QString pendingRequest_;              ///< the CreateSession request awaiting its Response
    int requests_ = 0;                    ///< numbers the requests' handle tokens
    std::optional<std::string> failure_;  ///< why the portal gave no session
};

}  // namespace quillmark
