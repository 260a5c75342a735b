/*
 * Builds the tray's menu, whose entries each call one method of the controller, except for the
 * last, which runs the given quit function. The actions keep a reference to the controller, so it
 * must outlive the menu.
 */
#include "app/TrayMenu.hpp"

#include <QCoreApplication>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/AppController.hpp"

namespace quillmark {

std::unique_ptr<QMenu> buildTrayMenu(AppController& controller, std::function<void()> quit) {
    auto menu = std::make_unique<QMenu>();
    // The menu is the context of each connection, so the connections end with it. The lambda's own
    // references last only while the menu is being built.
    const auto item = [&](const QString& text, std::function<void()> action) {
        QObject::connect(menu->addAction(text), &QAction::triggered, menu.get(), std::move(action));
    };
    item(QCoreApplication::translate("Menu", "Read selection"),
         [&controller] { controller.readSelection(); });
    item(QCoreApplication::translate("Menu", "Read clipboard"),
         [&controller] { controller.readClipboard(); });
    item(QCoreApplication::translate("Menu", "Read file…"),
         [&controller] { controller.readFile(); });
    QMenu* recent = menu->addMenu(QCoreApplication::translate("Menu", "Recent"));
    // Filled as it opens, from the positions kept at that moment.
    QObject::connect(recent, &QMenu::aboutToShow, recent, [&controller, recent] {
        // Deletes the actions of the previous opening, which would otherwise pile up.
        recent->clear();
        const std::vector<std::string> files = controller.recentFiles();
        if (files.empty()) {
            recent->addAction(QCoreApplication::translate("Menu", "No recent files"))
                ->setEnabled(false);
        }
        // Entries show the file name alone, so /a/notes.txt and /b/notes.txt look the same and
        // only the tool tip's path differs. Each action copies its path, because the list is gone
        // by the time of the click.
        for (const std::string& path : files) {
            QAction* action = recent->addAction(
                QString::fromStdString(std::filesystem::path(path).filename().string()));
            action->setToolTip(QString::fromStdString(path));
            QObject::connect(action, &QAction::triggered, recent,
                             [&controller, path] { controller.openDocumentFile(path); });
        }
    });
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
