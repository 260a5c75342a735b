#pragma once

// The desktop's colour scheme for tests: set by hand.

#include "platform/DesktopAppearance.hpp"

namespace quillmark {

class MemoryDesktopAppearance final : public DesktopAppearance {
  public:
    ColorScheme colorScheme() override { return scheme_; }
    void setColorScheme(ColorScheme scheme) { scheme_ = scheme; }

  private:
    ColorScheme scheme_ = ColorScheme::noPreference;
};

}  // namespace quillmark
