#pragma once

// The application object over Qt's top-level widgets, for widget tests: the windows as the
// activation logic sees them, and the activation policy kept as state.

#include <QApplication>
#include <QWidget>

#include <vector>

#include "platform/Application.hpp"

namespace quillmark {

/// Lists every top-level widget under its native window id (0 before it has one), titled when
/// it is a framed window or dialog; records every policy set.
class QtWidgetsApplication final : public Application {
  public:
    std::vector<ApplicationWindow> windows() const override {
        std::vector<ApplicationWindow> windows;
        for (const QWidget* widget : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = widget->windowType();
            const bool framed = !widget->windowFlags().testFlag(Qt::FramelessWindowHint);
            windows.push_back({static_cast<WindowId>(widget->internalWinId()), widget->isVisible(),
                               (type == Qt::Window || type == Qt::Dialog) && framed});
        }
        return windows;
    }
    ActivationPolicy activationPolicy() const override { return policy_; }
    void setActivationPolicy(ActivationPolicy policy) override {
        policy_ = policy;
        policyChanges_.push_back(policy);
    }

    const std::vector<ActivationPolicy>& policyChanges() const { return policyChanges_; }

  private:
    ActivationPolicy policy_ = ActivationPolicy::accessory;
    std::vector<ActivationPolicy> policyChanges_;
};

}  // namespace quillmark
