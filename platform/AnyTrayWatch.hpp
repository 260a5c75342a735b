#pragma once

// Several kinds of tray followed as one: a desktop may offer an XEmbed tray, a
// StatusNotifierItem host, or both.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/TrayWatch.hpp"

namespace quillmark {

/// A tray is present when any of the watches finds one, and appears when any of them says so.
class AnyTrayWatch final : public TrayWatch {
  public:
    /// Watches that could not be opened may be passed as null; they are left out.
    explicit AnyTrayWatch(std::vector<std::unique_ptr<TrayWatch>> watches) {
        for (auto& watch : watches) {
            if (watch) {
                watches_.push_back(std::move(watch));
            }
        }
    }

    bool trayPresent() override {
        return std::ranges::any_of(watches_,
                                   [](const auto& watch) { return watch->trayPresent(); });
    }

    void whenTrayAppears(std::function<void()> onTrayAppeared) override {
        for (const auto& watch : watches_) {
            watch->whenTrayAppears(onTrayAppeared);
        }
    }

  private:
    std::vector<std::unique_ptr<TrayWatch>> watches_;
};

}  // namespace quillmark
