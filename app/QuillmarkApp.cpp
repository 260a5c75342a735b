/*
 * Ties the controller, its menu and the tray icon together, and shows the icon once a tray exists.
 */
#include "app/QuillmarkApp.hpp"

#include <utility>

#include "app/TrayMenu.hpp"

namespace quillmark {

QuillmarkApp::QuillmarkApp(Platform platform, const TextMeasurer& contextMeasurer,
                           std::function<void()> quit)
    : trays_(platform.trays),
      controller_(platform, contextMeasurer),
      menu_(buildTrayMenu(controller_, std::move(quit))),
      tray_(*menu_, [this] { controller_.readSelection(); }) {
    // Registered before the check below, so a tray that is already running is handled there.
    trays_.whenTrayAppears([this] { tray_.trayAppeared(); });
    if (trays_.trayPresent()) {
        tray_.trayAppeared();
    }
}

QuillmarkApp::~QuillmarkApp() {
    // The callback captures this, so it must not outlast the object.
    trays_.whenTrayAppears({});
}

}  // namespace quillmark
