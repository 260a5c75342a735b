#pragma once

// The one place that knows which desktop Quillmark runs on: it picks the session's desktop
// before the toolkit starts, then opens every service of the desktop program for it.

#include <QtGlobal>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EventLoop.hpp"
#include "platform/GlobalShortcuts.hpp"
#include "platform/LoginItem.hpp"
#include "platform/Platform.hpp"
#include "platform/SessionServices.hpp"

namespace quillmark {

/// The desktops Quillmark has services for. `standIn`: a session whose window system it cannot
/// use, where stand-ins that do nothing replace what needs one.
enum class DesktopKind { x11, wayland, standIn };

/// Picks the desktop of this session from its environment, before the toolkit starts (it sets
/// Qt's platform plugin to match, unless QT_QPA_PLATFORM names one): Wayland when the session is
/// one (WAYLAND_DISPLAY is set, or XDG_SESSION_TYPE is "wayland"), on Qt's Wayland plugin even
/// where XWayland runs; else X11 when $DISPLAY names an X server that answers; else the
/// stand-ins. Nothing, after saying why on standard error (through the catalogues installed in
/// the running QCoreApplication, if any), when no graphical session is there.
std::optional<DesktopKind> chooseDesktop();

/// The services of the desktop program on one desktop, with everything they need: the event
/// loop, the preferences store, the application object, the login item, the update checker,
/// the notifications.
/// Needs a QApplication, and must be destroyed before it.
class Desktop {
  public:
    /// Opens `kind`'s services; problems (a login item that cannot be kept, services that stand
    /// in) go to `warn`, each once.
    Desktop(DesktopKind kind, const GlobalShortcuts::Warn& warn);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop();

    /// The services, valid while the desktop lives.
    Platform platform();
    EventLoop& eventLoop() { return *loop_; }

    /// What stands in for a service the session cannot give; empty when everything runs.
    const std::vector<std::string>& missing() const { return session_.missing; }
    /// Which desktop and which routes the services take: one line for the log.
    const std::string& summary() const { return session_.summary; }

    /// Before the process ends, once the controller is gone (a copy under way has put the
    /// user's clipboard back): hands what Quillmark holds for others (that clipboard) to
    /// whoever keeps it once Quillmark is gone, quickly after a signal.
    void beforeQuit(QuitCause cause);

  private:
    std::unique_ptr<EventLoop> loop_;
    std::unique_ptr<UserDefaults> store_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<PositionStore> positions_;
    std::unique_ptr<LoginItem> loginItem_;
    std::unique_ptr<UpdateChecker> updateChecker_;
    std::unique_ptr<Notifications> notifications_;
    std::unique_ptr<DesktopAppearance> appearance_;
    SessionServices session_;
};

/// The notice, shown once, of a session where some services stand in.
/// Marked for the translation catalogues (context "Notice"), translated where it is shown.
inline constexpr std::string_view missingServicesNotice = QT_TRANSLATE_NOOP(
    "Notice", "Quillmark cannot use X11 here, so reading the selection will not work");
inline constexpr double missingServicesSeconds = 6;

}  // namespace quillmark
