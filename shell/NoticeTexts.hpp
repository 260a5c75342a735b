#pragma once

// Notices in the user's language. Every front end's notices are catalogued under "Notice"; the
// documents' errors and notices among them are worded in English by documents/ (it has no Qt).

#include <string>
#include <string_view>

namespace quillmark {

/// `message`, a notice marked under "Notice" (a `DocumentError`'s or a `Document`'s among them),
/// in the user's language.
std::string noticeText(std::string_view message);

}  // namespace quillmark
