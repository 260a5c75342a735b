#include "app/TrayMenu.hpp"

#include <utility>

#include "app/AppController.hpp"

namespace quillmark {

std::unique_ptr<QMenu> buildTrayMenu(AppController& controller, std::function<void()> quit) {
    auto menu = std::make_unique<QMenu>();
    const auto item = [&](const char* text, std::function<void()> action) {
        QObject::connect(menu->addAction(QString::fromUtf8(text)), &QAction::triggered, menu.get(),
                         std::move(action));
    };
    item("Read selection", [&controller] { controller.readSelection(); });
    item("Read clipboard", [&controller] { controller.readClipboard(); });
    menu->addSeparator();
    item("How Quillmark works…", [&controller] { controller.showTour(); });
    item("Settings…", [&controller] { controller.showSettings(); });
    item("Check for updates…", [&controller] { controller.checkForUpdates(); });
    menu->addSeparator();
    item("Quit Quillmark", std::move(quit));
    return menu;
}

}  // namespace quillmark
