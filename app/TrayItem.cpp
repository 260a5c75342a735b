#include "app/TrayItem.hpp"

#include <QCursor>
#include <QGuiApplication>

#include <utility>

#include "app/MenuBarGlyph.hpp"

namespace quillmark {

TrayItem::TrayItem(QMenu& menu, std::function<void()> onWaylandClick)
    : menu_(menu), onWaylandClick_(std::move(onWaylandClick)) {}

void TrayItem::trayAppeared() {
    icon_.reset();  // before the new one, so that the tray never holds two
    icon_ = std::make_unique<QSystemTrayIcon>(menuBarGlyph());
    icon_->setToolTip(QStringLiteral("Quillmark"));
    icon_->setContextMenu(&menu_);
    // On X11 a click opens the same menu as the context click: the item is a plain pull-down
    // menu.
    const bool wayland = QGuiApplication::platformName() == QStringLiteral("wayland");
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, &menu_,
                     [this, wayland](QSystemTrayIcon::ActivationReason reason) {
                         if (reason != QSystemTrayIcon::Trigger) {
                             return;
                         }
                         if (wayland) {
                             onWaylandClick_();
                         } else {
                             menu_.popup(QCursor::pos());
                         }
                     });
    icon_->show();
}

}  // namespace quillmark
