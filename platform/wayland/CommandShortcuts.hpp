#pragma once

// The hotkey on a Wayland desktop that lets no program bind one: the person binds the
// combination to `quillmark --trigger` in the desktop's own keyboard settings, and the advice
// says so.

#include <QCoreApplication>

#include <optional>
#include <string>
#include <utility>

#include "platform/GlobalShortcuts.hpp"
#include "platform/qt/Translations.hpp"

namespace quillmark {

/// Every shortcut is `unavailable` to Quillmark itself; the command reaches it through the
/// instance socket once the desktop runs it.
class CommandShortcuts final : public GlobalShortcuts {
  public:
    /// `command` is what the desktop's binding should run (`triggerCommand`).
    CommandShortcuts(UserDefaults& store, Warn warn, std::string command)
        : GlobalShortcuts(store, std::move(warn)), command_(std::move(command)) {}

    ShortcutAdvice advice(std::string_view name) const override {
        const std::optional<Shortcut> stored = shortcut(name);
        if (!stored) {
            return {filled(QCoreApplication::translate(
                               "Hotkey",
                               "This desktop lets no program bind a hotkey: in its keyboard "
                               "settings, bind a combination to the command %1"),
                           command_),
                    {}};
        }
        return {filled(QCoreApplication::translate(
                           "Hotkey",
                           "This desktop lets no program bind a hotkey: in its keyboard "
                           "settings, bind %1 to the command %2"),
                       shortcutText(*stored), command_),
                {}};
    }

  protected:
    ShortcutState bind(const std::string&, const Shortcut&) override {
        return ShortcutState::unavailable;
    }
    void unbind(const std::string&) override {}

  private:
    std::string command_;
};

}  // namespace quillmark
