/*
 * Turns Markdown into a document by letting md4c parse it and push events into callbacks. They
 * share one Walk, passed as the userdata pointer, which holds the builder being filled and the
 * list depth. Text events append words as they come, and block events close what has gathered with
 * a kind. Once md_parse returns, the builder is moved out and finished.
 */
#include "documents/MarkdownDocument.hpp"

#include <libxml/HTMLparser.h>
#include <md4c.h>
#include <unicode/utf8.h>

#include <charconv>
#include <string>

#include "documents/DocumentBuilder.hpp"

namespace quillmark {
namespace {

/// UTF-8 of code point `c`; U+FFFD for one that is not a character.
std::string utf8Of(std::uint32_t c) {
    // Surrogates and values past U+10FFFF must go before the append below, which checks neither
    // its input nor the buffer's room; what remains takes at most four bytes.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = 0xFFFD;
    }
    char buffer[4];
    std::int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(c));
    return {buffer, static_cast<std::size_t>(length)};
}

/// The character of an entity as md4c hands it over ("&amp;", "&#233;", "&#xE9;"); the entity's
/// own text when it names none.
std::string decodedEntity(std::string_view entity) {
    // At least three characters leave a body of one or more, so body.front() is valid.
    if (entity.size() < 3 || entity.front() != '&' || entity.back() != ';') {
        return std::string(entity);
    }
    const std::string_view body = entity.substr(1, entity.size() - 2);
    if (body.front() == '#') {
        const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        const std::string_view digits = body.substr(hex ? 2 : 1);
        std::uint32_t c = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), c, hex ? 16 : 10);
        // "&#xE9;" leaves the digits "E9" and gives 233. No digits, trailing junk or overflow pass
        // 0, which utf8Of turns into U+FFFD.
        return utf8Of(error == std::errc() && end == digits.data() + digits.size() ? c : 0);
    }
    const std::string name(body);
    const htmlEntityDesc* known = htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()));
    return known ? utf8Of(known->value) : std::string(entity);
}

struct Walk {
    DocumentBuilder builder;
    // Lists open around the current point: raised on entering a list, lowered on leaving it, 0
    // outside.
    int listDepth = 0;
};

Walk& walkOf(void* userdata) {
    return *static_cast<Walk*>(userdata);
}

int enterBlock(MD_BLOCKTYPE type, void* /*detail*/, void* userdata) {
    Walk& walk = walkOf(userdata);
    if (type == MD_BLOCK_UL || type == MD_BLOCK_OL) {
        ++walk.listDepth;
    }
    if (type == MD_BLOCK_LI && walk.listDepth > 1) {
        // A nested list ends the words of the item it belongs to.
        walk.builder.endBlock(BlockKind::listItem);
    }
    return 0;
}

int leaveBlock(MD_BLOCKTYPE type, void* /*detail*/, void* userdata) {
    Walk& walk = walkOf(userdata);
    DocumentBuilder& builder = walk.builder;
    switch (type) {
        case MD_BLOCK_H:
            builder.endBlock(BlockKind::heading);
            break;
        case MD_BLOCK_P:
        case MD_BLOCK_CODE:
        case MD_BLOCK_TABLE:
            // md4c reports paragraphs inside the items of a loose list, so the depth decides the
            // kind here.
            builder.endBlock(walk.listDepth > 0 ? BlockKind::listItem : BlockKind::paragraph);
            break;
        case MD_BLOCK_LI:
        case MD_BLOCK_TR:
            builder.endBlock(BlockKind::listItem);
            break;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            --walk.listDepth;
            builder.endBlock(BlockKind::paragraph);
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            // Keeps neighbouring cells' words apart, as the block ends only with the row.
            builder.addText(" ");
            break;
        default:
            break;
    }
    return 0;
}

// md4c calls its span callbacks without a null check, so they must be set even though spans add
// nothing.
int noSpan(MD_SPANTYPE /*type*/, void* /*detail*/, void* /*userdata*/) {
    return 0;
}

int addText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* userdata) {
    DocumentBuilder& builder = walkOf(userdata).builder;
    const std::string_view piece(text, size);
    switch (type) {
        case MD_TEXT_HTML:
            break;
        case MD_TEXT_ENTITY:
            builder.addText(decodedEntity(piece));
            break;
        case MD_TEXT_NULLCHAR:
            builder.addText("\xEF\xBF\xBD");
            break;
        case MD_TEXT_BR:
        case MD_TEXT_SOFTBR:
            builder.addText(" ");
            break;
        default:
            builder.addText(piece);
            break;
    }
    // A non-zero return makes md4c stop parsing, so an overlong text is not walked to its end.
    return builder.overLimit() ? 1 : 0;
}

}  // namespace

Extraction markdownDocument(std::string_view text) {
    MD_PARSER parser{};
    parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_PERMISSIVEAUTOLINKS;
    parser.enter_block = enterBlock;
    parser.leave_block = leaveBlock;
    parser.enter_span = noSpan;
    parser.leave_span = noSpan;
    parser.text = addText;
    Walk walk;
    md_parse(text.data(), static_cast<MD_SIZE>(text.size()), &parser, &walk);
    return std::move(walk.builder).finish();
}

}  // namespace quillmark
