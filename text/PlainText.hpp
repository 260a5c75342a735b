#pragma once

// Whether bytes that claim to be text are text: what a selection, the clipboard or a file holds
// is read only when it passes, so that an image or a program answering a text request is never
// shown as words.

#include <string_view>

namespace quillmark {

/// Text holds no NUL byte and is UTF-8 with at most one ill-formed sequence (each would read
/// as U+FFFD) per 200 code points: a stray byte of another encoding passes, while binary data
/// (PNG, ELF), UTF-16 without a byte-order mark (a NUL beside every ASCII letter) and Latin-1
/// prose full of accents do not. Empty bytes pass (there is nothing to read, which callers
/// say in their own way).
bool isPlainText(std::string_view bytes);

}  // namespace quillmark
