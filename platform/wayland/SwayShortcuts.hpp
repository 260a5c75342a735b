#pragma once

// The hotkey on sway: a binding added for the session over sway's IPC that runs
// `quillmark --trigger`, which asks the running Quillmark to read the selection. A binding the
// user already has for the combination is never replaced.

#include <map>
#include <optional>
#include <string>

#include "platform/GlobalShortcuts.hpp"
#include "platform/wayland/SwayIpc.hpp"

namespace quillmark {

/// The binding fires on the key's press (sway's `--release` bindings let the key reach the
/// application in front), and its command reaches Quillmark through the instance socket, not
/// through `released`. Bindings added over IPC last until sway reloads its configuration; the
/// advice shows the line that keeps the binding in the configuration.
class SwayShortcuts final : public GlobalShortcuts {
  public:
    /// `request` talks to sway; `command` is what the binding runs (`triggerCommand`).
    SwayShortcuts(UserDefaults& store, Warn warn, SwayRequest request, std::string command);
    ~SwayShortcuts() override;

    ShortcutAdvice advice(std::string_view name) const override;

  protected:
    ShortcutState bind(const std::string& name, const Shortcut& shortcut) override;
    void unbind(const std::string& name) override;

  private:
    /// What became of a name's combination in sway.
    struct Binding {
        std::string combination;               ///< "Mod4+Shift+r"
        bool ours = false;                     ///< added over IPC by this object
        std::optional<std::string> usersLine;  ///< the user's own binding of it, when there is
        bool usersRunsQuillmark = false;       ///< that binding already runs the trigger
    };

    bool run(const std::string& command) const;

    SwayRequest request_;
    std::string command_;
    std::map<std::string, Binding, std::less<>> bindings_;
};

}  // namespace quillmark
