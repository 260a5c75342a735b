#pragma once

// Updates: the update checker started at launch, and the "Check for updates…" request.

#include "platform/UpdateChecker.hpp"

namespace quillmark {

/// Uses the checker of a build with an update feed for the life of the process; without one
/// (no checker) it does nothing.
class Updater {
  public:
    /// Starts `checker` when there is one; it must outlive the updater.
    explicit Updater(UpdateChecker* checker);

    /// "Check for updates…": asks the checker to check; false without one, when updates come
    /// with the package manager.
    bool checkForUpdates();

  private:
    UpdateChecker* checker_;
};

}  // namespace quillmark
