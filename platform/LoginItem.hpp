#pragma once

// The login item: whether the application starts when the person logs in.

#include <system_error>

namespace quillmark {

/// What the login item is, with the raw values the settings window's handler compares.
enum class LoginItemStatus {
    notRegistered = 0,     ///< nothing starts the application at login
    enabled = 1,           ///< the application starts at login
    requiresApproval = 2,  ///< registered, waiting for the person's approval
    notFound = 3,          ///< an entry exists, but it does not start this application
};

/// Registers the running application to start at login and reads back whether it does.
class LoginItem {
  public:
    virtual ~LoginItem() = default;

    /// Makes the application start at login; an error says why it could not.
    virtual std::error_code registerItem() = 0;
    /// Stops the application starting at login; an error says why it could not.
    virtual std::error_code unregisterItem() = 0;
    /// What the system holds now.
    virtual LoginItemStatus status() const = 0;
};

}  // namespace quillmark
