#pragma once

// A document read for its text: the words as a reader sees them (no markup), the blocks its
// markup gives (paragraphs, headings, list items) and where its sections begin, or the reason
// it cannot be read. Extraction works on bytes in memory; the front ends read the file.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pauses/Blocks.hpp"

namespace quillmark {

/// The most bytes of a document file, and of the text uncompressed from all of a book's
/// entries together, that are read.
inline constexpr std::size_t maxDocumentBytes = std::size_t{256} << 20;

struct Document {
    std::string text;  ///< well-formed UTF-8
    /// The blocks and sections the markup gives; none for plain text, whose lines are read
    /// for its blocks.
    std::optional<TextStructure> structure;
    /// Said once to the reader before the reading (text read with replacement characters,
    /// scripts left out).
    std::optional<std::string> notice;
};

/// Why a document cannot be read, in words for the reader.
struct DocumentError {
    std::string message;

    bool operator==(const DocumentError&) const = default;
};

inline constexpr std::string_view noTextMessage = "This file has no text to read";
inline constexpr std::string_view tooLargeMessage = "This file is too large to read";
inline constexpr std::string_view lockedMessage = "This PDF is locked with a password";
inline constexpr std::string_view damagedBookMessage =
    "This book is damaged: part of it is missing";

/// A document, or why it cannot be read.
using Extraction = std::variant<Document, DocumentError>;

/// A long document's text is handed over in two steps: its opening, as soon as at least this
/// many bytes of it are extracted, then the whole.
inline constexpr std::size_t openingBytes = std::size_t{64} << 10;

/// Follows the extraction of a document, for a reader that starts before it ends.
struct ExtractionWatch {
    /// Called at most once, for a document of more than `openingBytes` of text, with its
    /// opening and the estimated share of the whole that the opening holds (above 0, below 1).
    /// The opening's text begins the whole's, cut at the end of a page, a book's item or a
    /// paragraph, and its blocks are the whole's before the cut.
    std::function<void(Document opening, double share)> opening;
    /// Asked between pages and items: once it says true the extraction stops early and what it
    /// returns means nothing.
    std::function<bool()> stopped;
};

/// The document in `bytes`, its format told by its content (PDF, EPUB) or the extension of
/// `fileName` (Markdown, HTML), else read as plain text. A PDF or a book without a word to
/// read is the no-text error.
Extraction extractDocument(std::string_view bytes, std::string_view fileName,
                           const ExtractionWatch& watch = {});

}  // namespace quillmark
