#pragma once

// The application object in memory, for tests: scripted windows, the activation policy kept
// as state, and a record of its changes.

#include <algorithm>
#include <vector>

#include "platform/Application.hpp"

namespace quillmark {

class MemoryApplication final : public Application {
  public:
    /// Adds a window or replaces the one with the same id.
    void putWindow(ApplicationWindow window) {
        removeWindow(window.id);
        windows_.push_back(window);
    }
    void removeWindow(WindowId id) {
        std::erase_if(windows_, [&](const auto& w) { return w.id == id; });
    }
    /// Every policy set, in order.
    const std::vector<ActivationPolicy>& policyChanges() const { return policyChanges_; }

    std::vector<ApplicationWindow> windows() const override { return windows_; }
    ActivationPolicy activationPolicy() const override { return policy_; }
    void setActivationPolicy(ActivationPolicy policy) override {
        policy_ = policy;
        policyChanges_.push_back(policy);
    }

  private:
    std::vector<ApplicationWindow> windows_;
    ActivationPolicy policy_ = ActivationPolicy::accessory;
    std::vector<ActivationPolicy> policyChanges_;
};

}  // namespace quillmark
