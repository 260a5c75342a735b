#pragma once

// A tray for tests: present or not, and made to appear by hand.

#include <functional>
#include <utility>

#include "platform/TrayWatch.hpp"

namespace quillmark {

class MemoryTrayWatch final : public TrayWatch {
  public:
    bool trayPresent() override { return present_; }
    void whenTrayAppears(std::function<void()> onTrayAppeared) override {
        onTrayAppeared_ = std::move(onTrayAppeared);
    }

    /// A tray comes, as a panel started late would.
    void appear() {
        present_ = true;
        if (onTrayAppeared_) {
            onTrayAppeared_();
        }
    }

  private:
    bool present_ = false;
    std::function<void()> onTrayAppeared_;
};

}  // namespace quillmark
