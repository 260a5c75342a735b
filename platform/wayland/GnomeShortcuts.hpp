#pragma once

// The hotkey on GNOME, which has no portal hotkey in GNOME 43: a custom keyboard shortcut of
// GNOME's own that runs `quillmark --trigger`, added on the person's click in the settings.

#include <map>
#include <string>

#include "platform/GlobalShortcuts.hpp"
#include "platform/wayland/GnomeKeybindings.hpp"

namespace quillmark {

/// A shortcut is active once GNOME's custom shortcuts bind its combination to the trigger,
/// held elsewhere when they bind it to something else (which is never changed), and unavailable
/// otherwise, with the advice's button adding it. The command reaches Quillmark through the
/// instance socket, not through `released`.
class GnomeShortcuts final : public GlobalShortcuts {
  public:
    /// `command` is what the binding runs (`triggerCommand`).
    GnomeShortcuts(UserDefaults& store, Warn warn, GSettingsAccess settings, std::string command);

    ShortcutAdvice advice(std::string_view name) const override;
    /// Adds the custom shortcut, when the advice offers it.
    void takeAdvice(std::string_view name) override;

  protected:
    ShortcutState bind(const std::string& name, const Shortcut& shortcut) override;
    void unbind(const std::string& name) override;

  private:
    /// What GNOME's custom shortcuts hold for a name's combination.
    struct Found {
        std::string binding;       ///< "<Super><Shift>r"
        bool readable = true;      ///< the list could be read
        std::string otherCommand;  ///< what another entry binds it to; empty when none
        bool ours = false;         ///< an entry binds it to the trigger
    };

    GSettingsAccess settings_;
    std::string command_;
    std::map<std::string, Found, std::less<>> found_;
};

}  // namespace quillmark
