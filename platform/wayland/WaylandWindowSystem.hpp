#pragma once

// Windows on Wayland: the compositor places them and gives them the focus, and always composites.

#include "platform/WindowSystem.hpp"

namespace quillmark {

/// Wayland has no hints for staying out of the taskbar or on every desktop, and no user time a
/// client could bring forward; every Wayland compositor composites.
class WaylandWindowSystem final : public WindowSystem {
  public:
    void keepOnAllDesktops(WindowId) override {}
    bool isComposited(WindowId) override { return true; }
    void refreshUserTime(WindowId) override {}
    bool canShowWithoutFocus() const override { return false; }
};

}  // namespace quillmark
