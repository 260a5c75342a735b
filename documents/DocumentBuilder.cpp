/*
 * Builds one string from runs of inline text, together with the byte offsets where its blocks end
 * and its sections begin. Text is appended to the block that starts at `blockStart_`; ending that
 * block records its offset, appends a line separator and moves `blockStart_` past it. Finishing
 * strips the last separator and gives up the collected data, or an error once the limit was
 * passed.
 */
#include "documents/DocumentBuilder.hpp"

#include <utility>

namespace quillmark {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Nested elements can end at the same offset; as ends never move backwards, comparing with the
// last one keeps the list ascending without duplicates.
void addOnce(std::vector<std::size_t>& ends, std::size_t offset) {
    if (ends.empty() || ends.back() != offset) {
        ends.push_back(offset);
    }
}

}  // namespace

void DocumentBuilder::addText(std::string_view text) {
    if (overLimit_) {
        return;
    }
    for (const char c : text) {
        if (isSpace(c)) {
            spacePending_ = true;
            continue;
        }
        // White space before a block's first word is dropped; between words it stays pending, even
        // across calls: "a " then " b" gives "a b".
        if (spacePending_ && text_.size() > blockStart_) {
            text_ += ' ';
        }
        spacePending_ = false;
        text_ += c;
    }
    overLimit_ = text_.size() > maxDocumentBytes;
}

void DocumentBuilder::endBlock(BlockKind kind) {
    spacePending_ = false;
    if (text_.size() == blockStart_) {
        // A paragraph of blocks (a list) ends where its last block did.
        if (kind == BlockKind::paragraph && lastEnd_ > 0) {
            addOnce(structure_.paragraphs, lastEnd_);
        }
        return;
    }
    const std::size_t end = text_.size();
    lastEnd_ = end;
    switch (kind) {
        case BlockKind::heading:
            // The title is copied before the separator is added: a first heading "Hi" starts at 0,
            // ends at 2, and the next block starts at 4.
            structure_.sections.push_back({blockStart_, text_.substr(blockStart_)});
            addOnce(structure_.headings, end);
            addOnce(structure_.paragraphs, end);
            break;
        case BlockKind::paragraph:
            addOnce(structure_.paragraphs, end);
            break;
        case BlockKind::listItem:
            addOnce(structure_.listItems, end);
            break;
    }
    text_ += kind == BlockKind::listItem ? "\n" : "\n\n";
    blockStart_ = text_.size();
}

void DocumentBuilder::startPart() {
    endBlock(BlockKind::paragraph);
    if (lastEnd_ > 0) {
        addOnce(structure_.headings, lastEnd_);
    }
}

Document DocumentBuilder::opening(BlockKind pending) const {
    // Ending the block on a copy leaves it open here, so collecting goes on undisturbed.
    DocumentBuilder copy(*this);
    copy.endBlock(pending);
    return std::get<Document>(std::move(copy).finish());
}

Extraction DocumentBuilder::finish() && {
    if (overLimit_) {
        return DocumentError{std::string(tooLargeMessage)};
    }
    endBlock(BlockKind::paragraph);
    while (!text_.empty() && text_.back() == '\n') {
        text_.pop_back();
    }
    return Document{std::move(text_), std::move(structure_), std::nullopt};
}

}  // namespace quillmark
