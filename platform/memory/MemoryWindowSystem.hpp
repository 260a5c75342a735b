#pragma once

// The window system for tests: records which windows were asked for what.

#include <vector>

#include "platform/WindowSystem.hpp"

namespace quillmark {

class MemoryWindowSystem final : public WindowSystem {
  public:
    void keepOnAllDesktops(WindowId window) override { keptOnAllDesktops_.push_back(window); }
    bool isComposited(WindowId) override { return composited_; }
    void refreshUserTime(WindowId window) override { refreshedUserTimes_.push_back(window); }

    bool canShowWithoutFocus() const override { return withoutFocus_; }

    void setComposited(bool composited) { composited_ = composited; }
    /// False stands for Wayland, where every window shown may take the focus.
    void setCanShowWithoutFocus(bool withoutFocus) { withoutFocus_ = withoutFocus; }
    const std::vector<WindowId>& keptOnAllDesktops() const { return keptOnAllDesktops_; }
    const std::vector<WindowId>& refreshedUserTimes() const { return refreshedUserTimes_; }

  private:
    bool composited_ = false;
    bool withoutFocus_ = true;
    std::vector<WindowId> keptOnAllDesktops_;
    std::vector<WindowId> refreshedUserTimes_;
};

}  // namespace quillmark
