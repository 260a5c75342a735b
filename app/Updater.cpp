/*
 * Passes start and check requests to an optional checker; the returned bool reports its presence,
 * not the check's outcome.
 */
#include "app/Updater.hpp"

namespace quillmark {

Updater::Updater(UpdateChecker* checker) : checker_(checker) {
    if (checker_) {
        checker_->start();
    }
}

bool Updater::checkForUpdates() {
    if (checker_) {
        checker_->checkForUpdates();
    }
    return checker_ != nullptr;
}

}  // namespace quillmark
