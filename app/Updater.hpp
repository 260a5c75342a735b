#pragma once

// Updates: the one owner of the update checker, started at launch when the build carries an
// update-signing key, and the "Check for updates…" request.

#include <memory>

#include "platform/UpdateChecker.hpp"
#include "platform/UserDefaults.hpp"

namespace quillmark {

/// Whether this build carries an update-signing key (the build setting
/// QUILLMARK_UPDATE_PUBLIC_KEY is not empty). Fixed when the program is built.
bool isConfigured();

/// Owns `controller` for the life of the process.
class Updater {
  public:
    /// This build's updater: a checker of the build's feed (QUILLMARK_UPDATE_FEED_URL) that
    /// trusts the build's key, started when `isConfigured()`. `store` must outlive it.
    explicit Updater(UserDefaults& store);
    /// An updater over `controller`, started when `configured`.
    Updater(std::unique_ptr<UpdateChecker> controller, bool configured);

    /// "Check for updates…": asks the controller to check when configured; else does nothing.
    void checkForUpdates();

  private:
    std::unique_ptr<UpdateChecker> controller_;
    bool configured_;
};

}  // namespace quillmark
