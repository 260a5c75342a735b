#pragma once

// The application: the one controller, and its item in the desktop's tray with the menu.

#include <QMenu>

#include <functional>
#include <memory>

#include "app/AppController.hpp"
#include "app/TrayItem.hpp"
#include "platform/Platform.hpp"

namespace quillmark {

/// Created once at launch and kept until the process ends. The tray icon comes as soon as a
/// tray is there: at once when one runs, else when the first appears.
class QuillmarkApp {
  public:
    /// `quit` ends the program ("Quit Quillmark"). The services of `platform` and
    /// `contextMeasurer` must outlive it.
    QuillmarkApp(Platform platform, const TextMeasurer& contextMeasurer,
                 std::function<void()> quit);
    QuillmarkApp(const QuillmarkApp&) = delete;
    QuillmarkApp& operator=(const QuillmarkApp&) = delete;
    /// Stops following the trays, which outlive it.
    ~QuillmarkApp();

    AppController& controller() { return controller_; }
    QMenu& menu() { return *menu_; }
    TrayItem& trayItem() { return tray_; }

  private:
    TrayWatch& trays_;
    AppController controller_;
    std::unique_ptr<QMenu> menu_;
    TrayItem tray_;
};

}  // namespace quillmark
