// Feeds arbitrary bytes to the document extractors, as a file of the name the first byte picks,
// and checks what every document must be: well-formed UTF-8 text whose block offsets ascend
// within it and map onto its tokens.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "documents/Document.hpp"
#include "pauses/Blocks.hpp"
#include "text/Text.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG. libFuzzer reports
// the abort as a crash and keeps the input.
void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Offsets must strictly ascend, so a duplicate fails too. One equal to the size is allowed, since
// it marks the end of the text.
void checkOffsets(const std::vector<std::size_t>& offsets, std::size_t size) {
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        require(offsets[i] <= size);
        require(i == 0 || offsets[i - 1] < offsets[i]);
    }
}

// Unlike an offset, an end names an existing token, so it must stay below the count. The sign is
// tested first because a negative value would turn huge in the cast.
void checkEnds(const std::vector<std::int64_t>& ends, std::size_t tokenCount) {
    for (std::size_t i = 0; i < ends.size(); ++i) {
        require(ends[i] >= 0 && static_cast<std::size_t>(ends[i]) < tokenCount);
        require(i == 0 || ends[i - 1] < ends[i]);
    }
}

}  // namespace
}  // namespace quillmark

// NOLINTNEXTLINE(readability-identifier-naming): the entry point libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmark;
    // The first byte has to be there to pick the name; the document after it may be empty.
    if (size < 1) {
        return 0;
    }
    constexpr std::array<std::string_view, 5> names = {"notes.txt", "notes.md", "page.html",
                                                       "book.epub", "paper.pdf"};
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A first byte of 7, for example, gives 7 % 5 = 2, "page.html".
    const Extraction out = extractDocument(bytes, names[data[0] % names.size()]);
    const auto* document = std::get_if<Document>(&out);
    if (document == nullptr) {
        // Refusing the bytes is a valid result, as long as it comes with a message.
        require(!std::get<DocumentError>(out).message.empty());
        return 0;
    }
    const ValidUtf8 valid(document->text);
    // Text that is already well-formed comes back unchanged, so any difference means the extractor
    // let bad bytes through.
    require(valid.view() == document->text);
    if (document->structure) {
        for (const Section& section : document->structure->sections) {
            // Sections are only held to the bounds of the text; their order isn't checked, unlike
            // that of the blocks below.
            require(section.offset <= document->text.size());
        }
        const TextStructure& structure = *document->structure;
        checkOffsets(structure.paragraphs, document->text.size());
        checkOffsets(structure.headings, document->text.size());
        checkOffsets(structure.listItems, document->text.size());
        const auto tokens = tokenize(document->text);
        const BlockEnds blocks = blockEnds(tokens, structure);
        checkEnds(blocks.paragraphs, tokens.size());
        checkEnds(blocks.headings, tokens.size());
        checkEnds(blocks.listItems, tokens.size());
    }
    return 0;
}
