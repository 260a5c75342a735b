#pragma once

// Global shortcuts in memory, for tests: records what is bound and fires a shortcut on request.

#include <map>
#include <string>
#include <string_view>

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

  private:
    ShortcutState bindResult_ = ShortcutState::active;
    std::map<std::string, Shortcut, std::less<>> bound_;
};

}  // namespace quillmark
