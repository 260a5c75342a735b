#pragma once

// Desktop notifications: a short message that the desktop shows where the user looks for them,
// with at most one action (a button such as "Open settings", or a click on the message).

#include <functional>
#include <string>
#include <string_view>

namespace quillmark {

/// The icon of the program in the desktop's icon theme, which its notifications and windows
/// carry.
inline constexpr std::string_view programIconName = "quillmark";

/// One notification. An empty `actionLabel` offers no action.
struct Notification {
    /// Names what the notification is about: a later one with the same tag replaces it on
    /// screen rather than adding another.
    std::string tag;
    std::string summary;
    std::string body;
    std::string actionLabel;
    /// Called on the main thread when the user invokes the action.
    std::function<void()> onAction;
};

/// Shows notifications. All calls on the main thread; showing never blocks on the desktop.
class Notifications {
  public:
    virtual ~Notifications() = default;

    virtual void show(Notification notification) = 0;
};

}  // namespace quillmark
