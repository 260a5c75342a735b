#pragma once

// The XEmbed system tray of the X screen: whether a tray is there, and word when one appears.

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/EventLoop.hpp"
#include "platform/TrayWatch.hpp"
#include "platform/x11/X11Connection.hpp"

namespace quillmark {

/// Follows the owner of the `_NET_SYSTEM_TRAY_S<screen>` selection through XFixes, on a
/// connection of its own whose events the scheduler's descriptor watch delivers, so that it
/// wakes only when the X server has something to say.
class X11TrayWatch final : public TrayWatch {
  public:
    /// Connects to $DISPLAY; nothing when no X server answers or it lacks XFixes. `loop` must
    /// outlive the watch.
    static std::unique_ptr<X11TrayWatch> open(EventLoop& loop);

    /// Whether a tray owns the selection now.
    bool trayPresent() override;
    /// Called whenever a program takes the tray's selection.
    void whenTrayAppears(std::function<void()> onTrayAppeared) override {
        onTrayAppeared_ = std::move(onTrayAppeared);
    }

  private:
    X11TrayWatch(std::unique_ptr<X11Connection> connection, xcb_atom_t selection,
                 std::uint8_t selectionNotifyEvent);

    void readEvents();

    std::unique_ptr<X11Connection> connection_;
    xcb_atom_t selection_;
    std::uint8_t selectionNotifyEvent_;
    std::function<void()> onTrayAppeared_;
    FdWatch readable_;
};

}  // namespace quillmark
