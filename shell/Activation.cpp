/*
 * Remembers the process last seen in front other than this one, and uses it to hand the focus back
 * when the last titled window closes.
 */
#include "shell/Activation.hpp"

#include <unistd.h>

#include <algorithm>

namespace quillmark {

Activation::Activation(Workspace& workspace, Application& application)
    : workspace_(workspace), application_(application) {}

std::optional<RunningApplication> Activation::frontmostOtherApplication() {
    // With no front application, or this one in front, the earlier id is kept.
    if (const auto front = workspace_.frontmostApplication();
        front && front->processIdentifier != ::getpid()) {
        lastExternalProcessID_ = front->processIdentifier;
    }
    if (!lastExternalProcessID_) {
        return std::nullopt;
    }
    return workspace_.runningApplication(*lastExternalProcessID_);
}

void Activation::restoreAccessoryMode(std::optional<WindowId> closingWindow,
                                      bool reactivatePrevious) {
    const auto windows = application_.windows();
    const bool titledWindowRemains =
        std::any_of(windows.begin(), windows.end(), [&](const ApplicationWindow& window) {
            // When `closingWindow` is empty it differs from every id, so no window is left out of
            // the count.
            return window.id != closingWindow && window.visible && window.titled;
        });
    if (titledWindowRemains) {
        return;
    }
    application_.setActivationPolicy(ActivationPolicy::accessory);
    if (reactivatePrevious) {
        // If this process is still in front, this falls back on the id remembered by an earlier
        // call.
        if (const auto previous = frontmostOtherApplication()) {
            workspace_.activate(*previous);
        }
    }
}

}  // namespace quillmark
