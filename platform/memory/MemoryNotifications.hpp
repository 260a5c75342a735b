#pragma once

// Notifications for tests: what was shown, what is on screen, and the user's click on an
// action.

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Notifications.hpp"

namespace quillmark {

class MemoryNotifications final : public Notifications {
  public:
    void show(Notification notification) override {
        shown_.push_back(notification);
        std::erase_if(onScreen_,
                      [&](const Notification& shown) { return shown.tag == notification.tag; });
        onScreen_.push_back(std::move(notification));
    }

    /// Every notification shown, in order.
    const std::vector<Notification>& shown() const { return shown_; }
    /// What the desktop shows now: the latest of each tag.
    const std::vector<Notification>& onScreen() const { return onScreen_; }

    /// The user invokes the action of the notification of `tag` on screen; false when there is
    /// none with an action.
    bool invokeAction(std::string_view tag) {
        const auto found =
            std::find_if(onScreen_.begin(), onScreen_.end(),
                         [&](const Notification& shown) { return shown.tag == tag; });
        if (found == onScreen_.end() || found->actionLabel.empty() || !found->onAction) {
            return false;
        }
        const auto onAction = found->onAction;
        onScreen_.erase(found);
        onAction();
        return true;
    }

  private:
    std::vector<Notification> shown_;
    std::vector<Notification> onScreen_;
};

}  // namespace quillmark
