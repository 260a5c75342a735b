#pragma once

// The application: the one controller, and its item in the desktop's tray with the menu.

#include <QMenu>

#include <functional>
#include <memory>

#include "app/AppController.hpp"
#include "app/Platform.hpp"
#include "app/TrayItem.hpp"
#include "platform/qt/StatusNotifierWatch.hpp"
#include "platform/x11/X11TrayWatch.hpp"

namespace quillmark {

/// Created once at launch and kept until the process ends. The tray icon comes as soon as a
/// tray is there: at once when one runs, else when the first appears, whether an XEmbed tray
/// (followed on X11) or a StatusNotifierItem host (followed on the session bus).
class QuillmarkApp {
  public:
    /// `quit` ends the program ("Quit Quillmark"). The services of `platform` must outlive it.
    QuillmarkApp(Platform platform, std::function<void()> quit);

    AppController& controller() { return controller_; }
    QMenu& menu() { return *menu_; }
    TrayItem& trayItem() { return tray_; }

  private:
    AppController controller_;
    std::unique_ptr<QMenu> menu_;
    TrayItem tray_;
    std::unique_ptr<X11TrayWatch> xembedTrays_;
    StatusNotifierWatch statusNotifierHosts_;
};

}  // namespace quillmark
