#include "app/QuillmarkApp.hpp"

#include <utility>

#include "app/TrayMenu.hpp"

namespace quillmark {

QuillmarkApp::QuillmarkApp(Platform platform, std::function<void()> quit)
    : controller_(platform),
      menu_(buildTrayMenu(controller_, std::move(quit))),
      tray_(*menu_),
      xembedTrays_(X11TrayWatch::open(platform.scheduler, [this] { tray_.trayAppeared(); })),
      statusNotifierHosts_([this] { tray_.trayAppeared(); }) {
    if ((xembedTrays_ && xembedTrays_->trayPresent()) || statusNotifierHosts_.hostRegistered()) {
        tray_.trayAppeared();
    }
}

}  // namespace quillmark
