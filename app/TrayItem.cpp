#include "app/TrayItem.hpp"

#include <QCursor>

#include "app/MenuBarGlyph.hpp"

namespace quillmark {

TrayItem::TrayItem(QMenu& menu) : menu_(menu) {}

void TrayItem::trayAppeared() {
    icon_.reset();  // before the new one, so that the tray never holds two
    icon_ = std::make_unique<QSystemTrayIcon>(menuBarGlyph());
    icon_->setToolTip(QStringLiteral("Quillmark"));
    icon_->setContextMenu(&menu_);
    // A click opens the same menu as the context click: the item is a plain pull-down menu.
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, &menu_,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger) {
                             menu_.popup(QCursor::pos());
                         }
                     });
    icon_->show();
}

}  // namespace quillmark
