#pragma once

// The workspace in memory, for tests: scripted running applications and the one in front,
// and a record of the activations.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Workspace.hpp"

namespace quillmark {

class MemoryWorkspace final : public Workspace {
  public:
    /// Starts `application`, behind the one in front.
    void launch(RunningApplication application) { running_.push_back(std::move(application)); }
    /// Ends the process; it leaves the front if it was there.
    void quit(std::int32_t processIdentifier) {
        std::erase_if(running_,
                      [&](const auto& a) { return a.processIdentifier == processIdentifier; });
        if (frontmost_ == processIdentifier) {
            frontmost_.reset();
        }
    }
    /// Gives the focus to a running application, or to none.
    void bringToFront(std::optional<std::int32_t> processIdentifier) {
        frontmost_ = processIdentifier;
    }
    /// The applications activated, in order.
    const std::vector<RunningApplication>& activations() const { return activations_; }

    std::optional<RunningApplication> frontmostApplication() override {
        return frontmost_ ? runningApplication(*frontmost_) : std::nullopt;
    }

    std::optional<RunningApplication> runningApplication(std::int32_t processIdentifier) override {
        const auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& a) {
            return a.processIdentifier == processIdentifier;
        });
        return it == running_.end() ? std::nullopt : std::optional(*it);
    }

    void activate(const RunningApplication& application) override {
        activations_.push_back(application);
        if (runningApplication(application.processIdentifier)) {
            frontmost_ = application.processIdentifier;
        }
    }

  private:
    std::vector<RunningApplication> running_;
    std::optional<std::int32_t> frontmost_;
    std::vector<RunningApplication> activations_;
};

}  // namespace quillmark
