#pragma once

// The software-update service: a checker that can be started at launch and asked to check.

namespace quillmark {

/// Looks for a newer release and tells the user about it. It never downloads, installs or
/// runs anything itself. All calls on the main thread.
class UpdateChecker {
  public:
    virtual ~UpdateChecker() = default;

    /// Starts the checks of its own, at most one a day.
    virtual void start() = 0;

    /// A check the user asked for: runs now and shows its result, whatever it is.
    virtual void checkForUpdates() = 0;
};

}  // namespace quillmark
