#pragma once

// The update feed this build was made with: the build settings QUILLMARK_UPDATE_PUBLIC_KEY
// (the update-signing key) and QUILLMARK_UPDATE_FEED_URL, fixed when the program is built.

#include <memory>

#include "platform/UpdateChecker.hpp"
#include "platform/UserDefaults.hpp"

namespace quillmark {

/// A checker of the build's feed that trusts the build's key; none when the build carries no
/// key (distribution packages get their updates from the package manager). `store` must
/// outlive it.
std::unique_ptr<UpdateChecker> buildUpdateChecker(UserDefaults& store);

}  // namespace quillmark
