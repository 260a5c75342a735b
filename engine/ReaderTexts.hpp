#pragma once

// The reader's texts that come from the reading itself, with no words of the interface: the
// lead-in preview. The interface's texts, in the user's language, are in shell/ReaderTexts.hpp.

#include <string>

#include "text/Frames.hpp"

namespace quillmark {

/// The lead-in preview: the texts of the first three frames (fewer if there are fewer), joined
/// with single spaces.
std::string leadInText(const FrameList& frames);

}  // namespace quillmark
