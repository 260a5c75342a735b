#pragma once

#include <string_view>

#include "documents/Document.hpp"

namespace quillmark {

/// The words of an EPUB 2 or 3 book (`bytes` is its zip container): the items of its
/// package's spine in reading order, each through the HTML path, each starting a part. An
/// item of the spine that the book does not hold is the damaged-book error; an entry that
/// claims more than 100 times its compressed size, or more than `maxDocumentBytes` read from
/// all entries together, the too-large error; these are found before any text is read. Its
/// opening is handed to `watch` after the first items that hold enough text.
Extraction epubDocument(std::string_view bytes, const ExtractionWatch& watch);

/// Whether `bytes` start as a zip container does.
bool isZip(std::string_view bytes);

}  // namespace quillmark
