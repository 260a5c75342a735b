#pragma once

// Collects a document's text as an extractor walks its markup: runs of inline text whose white
// space collapses to single spaces as a browser shows it, and the ends of blocks, each of
// which starts a new line of the text.

#include <cstddef>
#include <string>
#include <string_view>

#include "documents/Document.hpp"

namespace quillmark {

enum class BlockKind { paragraph, heading, listItem };

class DocumentBuilder {
  public:
    /// Inline text (well-formed UTF-8), appended after a single space where white space was.
    void addText(std::string_view text);
    /// Ends the block that the text since the previous end belongs to. A heading also ends a
    /// paragraph and starts a section titled with its words; nothing when the block is empty.
    void endBlock(BlockKind kind);
    /// A new part of the document (a book's chapter) starts here: what comes before it ends a
    /// section, so that the pause before the chapter is a section's.
    void startPart();
    /// Whether the text has grown past `maxDocumentBytes`; later text is dropped.
    bool overLimit() const { return overLimit_; }

    /// The document so far, as `finish` would give it with the block under way ended as
    /// `pending`. Only while not over the limit.
    Document opening(BlockKind pending) const;
    /// The bytes of text collected so far.
    std::size_t size() const { return text_.size(); }

    /// The document, or the too-large error once the text has grown past the limit.
    Extraction finish() &&;

  private:
    void endPendingBlock(BlockKind kind);

    std::string text_;
    TextStructure structure_;
    std::size_t blockStart_ = 0;
    std::size_t lastEnd_ = 0;  ///< where the last block ended; 0 before the first
    bool spacePending_ = false;
    bool overLimit_ = false;
};

}  // namespace quillmark
