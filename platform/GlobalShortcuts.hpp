#pragma once

// Global shortcuts: named key combinations that reach the application whichever application
// has the focus. Each one is kept in the preferences store under a key derived from its name,
// as a stored form (platform/Shortcut.hpp) or false once the person has cleared it.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Shortcut.hpp"
#include "platform/UserDefaults.hpp"

namespace quillmark {

/// What became of a named shortcut.
enum class ShortcutState {
    none,           ///< no shortcut is set: cleared, or the stored entry is not a shortcut
    active,         ///< the desktop delivers it: its release calls the handler
    heldElsewhere,  ///< another program holds the combination
    unavailable,    ///< the desktop cannot deliver it (no display, or no such key here)
};

/// What the settings add about a shortcut on a desktop that needs the person's help with it: a
/// line to read (a command to bind, a line to keep in a configuration) and, where the desktop
/// lets a program do that with the person's consent, a button that does it.
struct ShortcutAdvice {
    std::string text;         ///< empty: nothing to add
    std::string actionLabel;  ///< empty: no button

    bool operator==(const ShortcutAdvice&) const = default;
};

/// The shortcuts of one application, following their entries in the store: a change written by
/// the settings window or by another process to the file moves the shortcut at once. Problems
/// (another program holding a combination, no display) go to the warning callback and show in
/// `state`. All calls on the main thread.
class GlobalShortcuts {
  public:
    using Warn = std::function<void(const std::string& message)>;

    /// Keeps the shortcuts in `store`, which must outlive this object. Warnings go to `warn`,
    /// or to standard error when it is empty.
    GlobalShortcuts(UserDefaults& store, Warn warn);
    GlobalShortcuts(const GlobalShortcuts&) = delete;
    GlobalShortcuts& operator=(const GlobalShortcuts&) = delete;
    virtual ~GlobalShortcuts() = default;

    /// Registers the shortcut `name`: writes `defaultShortcut` into the store when its entry is
    /// missing, then makes the desktop deliver what the entry holds and calls `onKeyUp` on each
    /// release of the combination (never on its press, never for auto-repeat).
    void registerShortcut(const std::string& name, const Shortcut& defaultShortcut,
                          std::function<void()> onKeyUp);

    /// The stored shortcut of `name`; none when it is cleared or the entry holds no shortcut.
    std::optional<Shortcut> shortcut(std::string_view name) const;
    /// Stores `shortcut` for `name`, or false when none; the registered shortcut follows.
    void setShortcut(std::string_view name, const std::optional<Shortcut>& shortcut);

    /// `shortcut` as the user presses it, in the desktop's notation, its key labelled as the
    /// active keyboard layout labels it: "Super+Shift+P" for R's position under Dvorak.
    std::string label(const Shortcut& shortcut) const {
        return shortcutText(shortcut, keyLabel(shortcut.carbonKeyCode));
    }
    /// The stored shortcut of `name` as `label` writes it; none when it is cleared.
    std::optional<std::string> label(std::string_view name) const {
        const auto stored = shortcut(name);
        return stored ? std::optional(label(*stored)) : std::nullopt;
    }

    /// The state of the registered shortcut `name`; `none` for a name never registered.
    ShortcutState state(std::string_view name) const;

    /// Calls `onChange` after each change of the shortcut of `name` or of its state, for as long
    /// as the returned observation is kept.
    [[nodiscard]] DefaultsObservation observe(std::string name, std::function<void()> onChange);

    /// What the settings add about the shortcut `name` on this desktop; nothing by default.
    virtual ShortcutAdvice advice(std::string_view name) const;
    /// The person chose the advice's action for `name` (its button); the state and the advice
    /// follow, and observers hear of it.
    virtual void takeAdvice(std::string_view name);

    /// While recording, no shortcut is delivered, so that a recorder receives every combination
    /// (the current one too) and none fires; at the end every shortcut is bound again.
    void setRecording(bool recording);

  protected:
    /// Makes the desktop deliver `shortcut` for `name`, replacing what it delivered for it
    /// before; returns `active`, `heldElsewhere` or `unavailable`.
    virtual ShortcutState bind(const std::string& name, const Shortcut& shortcut) = 0;
    /// Stops delivering anything for `name`.
    virtual void unbind(const std::string& name) = 0;
    /// What the key at `carbonKeyCode` types in the active layout, upper-cased ("P"); none
    /// where that is not known or the key types no character (the key table names it then).
    virtual std::optional<std::string> keyLabel(std::uint32_t /*carbonKeyCode*/) const {
        return std::nullopt;
    }

    /// For implementations: the combination of `name` was released.
    void released(std::string_view name);
    /// For implementations: binds `name` again from the store, and tells its observers.
    void rebind(const std::string& name);
    /// For implementations: binds every registered shortcut again from the store, for instance
    /// after the keyboard's modifiers were remapped.
    void rebindAll();

    void warn(const std::string& message) const { warn_(message); }

  private:
    struct Registration {
        std::function<void()> onKeyUp;
        ShortcutState state = ShortcutState::none;
        DefaultsObservation entryObservation;
    };

    UserDefaults& store_;
    Warn warn_;
    std::map<std::string, Registration, std::less<>> registrations_;
    KeyedObservers observers_;
    bool recording_ = false;
};

}  // namespace quillmark
