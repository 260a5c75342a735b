#pragma once

#include <string_view>

#include "documents/Document.hpp"

namespace quillmark {

/// Whether `bytes` start as a PDF file does.
bool isPdf(std::string_view bytes);

/// The words of a PDF, page by page in poppler's reading order. A line that stands at the same
/// height on most pages (of three or more; of an even spread of 32 in a longer document), its
/// digits aside, is a running head or a page number and is left out. A wider gap between lines
/// than their own height ends a paragraph; lines set clearly larger than the body text are
/// headings. A PDF that needs a password is the locked error. Its opening is handed to `watch`
/// after the first pages that hold enough text.
Extraction pdfDocument(std::string_view bytes, const ExtractionWatch& watch);

inline constexpr std::string_view damagedPdfMessage = "This PDF is damaged and cannot be read";

}  // namespace quillmark
