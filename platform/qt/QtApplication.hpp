#pragma once

// The application object over Qt's top-level widgets.

#include <vector>

#include "platform/Application.hpp"

namespace quillmark {

/// Every top-level widget is a window, known by its native window id (0 before it has one) and
/// titled when it is a framed window or dialog; the reader panel and the notices are not. The
/// activation policy is kept as state: on X11 a titled window is in the taskbar whatever the
/// policy, and nothing else ever is. Needs a QApplication.
class QtApplication final : public Application {
  public:
    std::vector<ApplicationWindow> windows() const override;
    ActivationPolicy activationPolicy() const override { return policy_; }
    void setActivationPolicy(ActivationPolicy policy) override { policy_ = policy; }

  private:
    ActivationPolicy policy_ = ActivationPolicy::accessory;
};

}  // namespace quillmark
