#pragma once

// The documents' errors and notices in the user's language. documents/ words them in English
// (it has no Qt); their catalogue entries are under "Notice", where every front end's notices
// are.

#include <string>
#include <string_view>

namespace quillmark {

/// `message`, a `DocumentError`'s or a `Document`'s notice, in the user's language.
std::string documentText(std::string_view message);

}  // namespace quillmark
