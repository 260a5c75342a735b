#pragma once

// The application's presence in the desktop's tray: one icon with the glyph and the menu.

#include <QMenu>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

namespace quillmark {

/// Qt chooses between a StatusNotifierItem and an XEmbed icon once, when the first icon is made,
/// and an icon made while no tray runs never shows; at login the panel may well start after
/// Quillmark. So the icon is made only once a tray is there, and made afresh whenever a tray
/// appears (a panel started late or restarted).
class TrayItem {
  public:
    /// `menu` must outlive the item. A click on the icon opens `menu` under the pointer on X11;
    /// on Wayland, where a client cannot place a pop-up menu (it would open as a window of its
    /// own), it runs `onWaylandClick`, and the menu opens only as the tray host's menu.
    TrayItem(QMenu& menu, std::function<void()> onWaylandClick);

    /// A tray has appeared, or was there from the start: (re)makes the icon and shows it.
    void trayAppeared();

    /// The icon; none until a tray has appeared.
    QSystemTrayIcon* icon() const { return icon_.get(); }

  private:
    QMenu& menu_;
    std::function<void()> onWaylandClick_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace quillmark
