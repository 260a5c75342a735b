#include "app/TrayMenu.hpp"

#include <QCoreApplication>

#include <utility>

#include "app/AppController.hpp"

namespace quillmark {

std::unique_ptr<QMenu> buildTrayMenu(AppController& controller, std::function<void()> quit) {
    auto menu = std::make_unique<QMenu>();
    const auto item = [&](const QString& text, std::function<void()> action) {
        QObject::connect(menu->addAction(text), &QAction::triggered, menu.get(), std::move(action));
    };
    item(QCoreApplication::translate("Menu", "Read selection"),
         [&controller] { controller.readSelection(); });
    item(QCoreApplication::translate("Menu", "Read clipboard"),
         [&controller] { controller.readClipboard(); });
    menu->addSeparator();
    item(QCoreApplication::translate("Menu", "How Quillmark works…"),
         [&controller] { controller.showTour(); });
    item(QCoreApplication::translate("Menu", "Settings…"),
         [&controller] { controller.showSettings(); });
    item(QCoreApplication::translate("Menu", "Check for updates…"),
         [&controller] { controller.checkForUpdates(); });
    menu->addSeparator();
    item(QCoreApplication::translate("Menu", "Quit Quillmark"), std::move(quit));
    return menu;
}

}  // namespace quillmark
