#include "app/Updater.hpp"

namespace quillmark {

Updater::Updater(UpdateChecker* checker) : checker_(checker) {
    if (checker_) {
        checker_->start();
    }
}

void Updater::checkForUpdates() {
    if (checker_) {
        checker_->checkForUpdates();
    }
}

}  // namespace quillmark
