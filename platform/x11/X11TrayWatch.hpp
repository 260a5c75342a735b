#pragma once

// The XEmbed system tray of the X screen: whether a tray is there, and word when one appears.

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Scheduler.hpp"
#include "platform/x11/X11Connection.hpp"

namespace quillmark {

/// Follows the owner of the `_NET_SYSTEM_TRAY_S<screen>` selection through XFixes, on a
/// connection of its own whose events the scheduler's descriptor watch delivers, so that it
/// wakes only when the X server has something to say.
class X11TrayWatch {
  public:
    /// Connects to $DISPLAY; nothing when no X server answers or it lacks XFixes. Calls
    /// `onTrayAppeared` whenever a program takes the tray's selection. `scheduler` must outlive
    /// the watch.
    static std::unique_ptr<X11TrayWatch> open(Scheduler& scheduler,
                                              std::function<void()> onTrayAppeared);

    /// Whether a tray owns the selection now.
    bool trayPresent();

  private:
    X11TrayWatch(std::unique_ptr<X11Connection> connection, xcb_atom_t selection,
                 std::uint8_t selectionNotifyEvent, std::function<void()> onTrayAppeared);

    void readEvents();

    std::unique_ptr<X11Connection> connection_;
    xcb_atom_t selection_;
    std::uint8_t selectionNotifyEvent_;
    std::function<void()> onTrayAppeared_;
    FdWatch readable_;
};

}  // namespace quillmark
