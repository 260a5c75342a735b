/*
 * Parses a page with libxml2 and feeds its text and block ends to a `DocumentBuilder`. An
 * element's name is mapped to a role, which decides what happens as the walk enters and leaves it:
 * end a block, add a space, let its text through or leave its contents out. The builder belongs to
 * the caller of the walk, so several pages can go into one document; the single-page path makes
 * its own and finishes it.
 */
#include "documents/HtmlDocument.hpp"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quillmark {
namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

enum class Role { inlineText, skipped, block, heading, listItem, cell, lineBreak };

// Names are compared exactly, in the lower case that libxml2's HTML parser gives them; a name in
// none of the lists counts as inline, so its text still joins the words around it.
Role roleOf(std::string_view name) {
    static constexpr std::array<std::string_view, 11> skipped = {
        "script", "style",  "head",  "template", "svg",     "math",
        "iframe", "object", "embed", "noembed",  "noframes"};
    static constexpr std::array<std::string_view, 24> blocks = {
        "p",      "div", "blockquote", "pre",      "section",    "article", "aside",   "header",
        "footer", "nav", "main",       "figure",   "figcaption", "address", "table",   "ul",
        "ol",     "dl",  "form",       "fieldset", "hr",         "center",  "caption", "body"};
    static constexpr std::array<std::string_view, 5> items = {"li", "dt", "dd", "tr", "option"};
    static constexpr std::array<std::string_view, 6> headings = {"h1", "h2", "h3",
                                                                 "h4", "h5", "h6"};
    const auto in = [name](const auto& set) { return std::ranges::find(set, name) != set.end(); };
    if (in(skipped)) {
        return Role::skipped;
    }
    if (in(headings)) {
        return Role::heading;
    }
    if (in(items)) {
        return Role::listItem;
    }
    if (in(blocks)) {
        return Role::block;
    }
    // A cell only adds a space, so a row ends as one list item: cells "a" and "b" read "a b".
    if (name == "td" || name == "th") {
        return Role::cell;
    }
    if (name == "br") {
        return Role::lineBreak;
    }
    return Role::inlineText;
}

std::string_view nameOf(const xmlNode* node) {
    return node->name ? reinterpret_cast<const char*>(node->name) : "";
}

void leave(Role role, DocumentBuilder& builder) {
    switch (role) {
        case Role::heading:
            builder.endBlock(BlockKind::heading);
            break;
        case Role::listItem:
            builder.endBlock(BlockKind::listItem);
            break;
        case Role::block:
            builder.endBlock(BlockKind::paragraph);
            break;
        case Role::cell:
        case Role::lineBreak:
            builder.addText(" ");
            break;
        default:
            break;
    }
}

}  // namespace

HtmlWalk addHtml(std::string_view bytes, DocumentBuilder& builder) {
    HtmlWalk result;
    const std::unique_ptr<xmlDoc, DocFree> doc(
        htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                           HTML_PARSE_NONET | HTML_PARSE_COMPACT));
    if (!doc) {
        return result;
    }
    // Depth first without recursion: a page may nest as deep as the parser lets it.
    struct Step {
        const xmlNode* node;
        Role role;
    };
    // The ancestors of `node`, outermost first, each kept with its role for when its children are
    // done.
    std::vector<Step> open;
    const xmlNode* node = xmlDocGetRootElement(doc.get());
    // Past the limit the builder drops text anyway, so the walk ends early; the caller learns of
    // it from the builder.
    while (node != nullptr && !builder.overLimit()) {
        bool descend = false;
        Role role = Role::inlineText;
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content) {
                builder.addText(reinterpret_cast<const char*>(node->content));
            }
        } else if (node->type == XML_ELEMENT_NODE) {
            role = roleOf(nameOf(node));
            result.hadScripts = result.hadScripts || nameOf(node) == "script";
            if (role == Role::heading || role == Role::listItem || role == Role::block) {
                // What came before the block ends where the block starts.
                builder.endBlock(role == Role::listItem ? BlockKind::listItem
                                                        : BlockKind::paragraph);
            }
            descend = role != Role::skipped && node->children != nullptr;
        }
        if (descend) {
            open.push_back({node, role});
            node = node->children;
            continue;
        }
        leave(role, builder);
        // On to the next sibling, closing every element whose children are done.
        while (node != nullptr && node->next == nullptr) {
            if (open.empty()) {
                node = nullptr;
                break;
            }
            node = open.back().node;
            // For a page whose only text is a list with the item "a", the item is left first and
            // ends at 1; the list then finds an empty block and records 1 as a paragraph end too.
            leave(open.back().role, builder);
            open.pop_back();
        }
        if (node != nullptr) {
            node = node->next;
        }
    }
    return result;
}

Extraction htmlDocument(std::string_view bytes) {
    DocumentBuilder builder;
    const HtmlWalk walk = addHtml(bytes, builder);
    Extraction out = std::move(builder).finish();
    // The notice is set after finishing, which leaves it empty; a too-large error is passed on as
    // it is.
    if (auto* document = std::get_if<Document>(&out); document && walk.hadScripts) {
        document->notice = std::string(scriptsNotice);
    }
    return out;
}

}  // namespace quillmark
