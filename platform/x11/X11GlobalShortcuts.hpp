#pragma once

// Global shortcuts on X11: passive key grabs on the root window, on a connection of their own.

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/GlobalShortcuts.hpp"
#include "platform/x11/X11Connection.hpp"

namespace quillmark {

/// Grabs each shortcut's key on the root window with every combination of Caps Lock and the
/// modifier that holds Num Lock (looked up, and again whenever the keyboard is remapped), so a
/// shortcut works whatever the lock keys are. The connection asks for detectable auto-repeat, so
/// a held combination comes as presses and one release, and the handler runs on that release.
/// The grabs need no window: a process with nothing mapped (a tray icon alone) still gets them.
/// Events are read from the Qt event loop of the thread that creates this object. A grab refused
/// with BadAccess means that another program holds the combination.
class X11GlobalShortcuts final : public GlobalShortcuts {
  public:
    /// Connects to the display that $DISPLAY names; without one every shortcut is `unavailable`.
    explicit X11GlobalShortcuts(UserDefaults& store, Warn warn = {});
    ~X11GlobalShortcuts() override;

  protected:
    ShortcutState bind(const std::string& name, const Shortcut& shortcut) override;
    void unbind(const std::string& name) override;
    /// The character of the key's first level in the keyboard group in use.
    std::optional<std::string> keyLabel(std::uint32_t carbonKeyCode) const override;

  private:
    /// One shortcut's grab: its key and modifiers, and the lock combinations grabbed with them.
    struct Grab {
        xcb_keycode_t keyCode = 0;
        std::uint16_t modifiers = 0;
        std::vector<std::uint16_t> lockCombinations;
    };

    void setUpXkb();
    void readEvents();
    void handle(const xcb_generic_event_t& event);
    void lookUpNumLock();
    void ungrab(const Grab& grab);

    std::unique_ptr<X11Connection> connection_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::uint8_t xkbEventBase_ = 0;  ///< the code of XKB's events; 0 without XKB
    std::uint16_t numLockMask_ = 0;
    std::map<std::string, Grab, std::less<>> grabs_;
    std::optional<std::string> pressed_;  ///< the shortcut whose key is down, until its release
};

}  // namespace quillmark
