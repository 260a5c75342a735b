#pragma once

// Global shortcuts in memory, for tests: records what is bound and fires a shortcut on request.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/GlobalShortcuts.hpp"

namespace quillmark {

class MemoryGlobalShortcuts final : public GlobalShortcuts {
  public:
    using GlobalShortcuts::GlobalShortcuts;

    /// Releases the combination of `name`, as a person would after pressing it.
    void trigger(std::string_view name) { released(name); }

    /// The state that binding any shortcut ends in from now on: `heldElsewhere` stands for
    /// another program holding every combination.
    void setBindResult(ShortcutState result) { bindResult_ = result; }

    /// The active layout changes to one that labels the key at `carbonKeyCode` `label`, as
    /// Dvorak labels R's position "P"; the shortcuts are bound again, as on a real layout change.
    void setKeyLabel(std::uint32_t carbonKeyCode, std::string label) {
        keyLabels_.insert_or_assign(carbonKeyCode, std::move(label));
        rebindAll();
    }

    /// The advice every shortcut gets from now on; taking it binds the shortcut, as a desktop
    /// that binds it with the person's consent does.
    void setAdvice(ShortcutAdvice advice) { advice_ = std::move(advice); }
    int advicesTaken() const { return advicesTaken_; }

    ShortcutAdvice advice(std::string_view) const override { return advice_; }
    void takeAdvice(std::string_view name) override {
        ++advicesTaken_;
        advice_ = {};
        bindResult_ = ShortcutState::active;
        rebind(std::string(name));
    }

    /// What the desktop delivers now, by name.
    const std::map<std::string, Shortcut, std::less<>>& bound() const { return bound_; }

  protected:
    ShortcutState bind(const std::string& name, const Shortcut& shortcut) override {
        if (bindResult_ != ShortcutState::active) {
            bound_.erase(name);
            return bindResult_;
        }
        bound_.insert_or_assign(name, shortcut);
        return ShortcutState::active;
    }

    void unbind(const std::string& name) override { bound_.erase(name); }

    std::optional<std::string> keyLabel(std::uint32_t carbonKeyCode) const override {
        const auto found = keyLabels_.find(carbonKeyCode);
        return found == keyLabels_.end() ? std::nullopt : std::optional(found->second);
    }

  private:
    ShortcutState bindResult_ = ShortcutState::active;
    ShortcutAdvice advice_;
    int advicesTaken_ = 0;
    std::map<std::string, Shortcut, std::less<>> bound_;
    std::map<std::uint32_t, std::string> keyLabels_;
};

}  // namespace quillmark
