#pragma once

#include <string_view>

#include "documents/Document.hpp"
#include "documents/DocumentBuilder.hpp"

namespace quillmark {

/// What a page held besides its words.
struct HtmlWalk {
    bool hadScripts = false;
};

/// Adds the words of an HTML or XHTML page to `builder`, as libxml2's HTML parser reads it
/// (any encoding its byte-order mark or meta element gives, UTF-8 otherwise; markup errors
/// recovered): headings, paragraphs and the other block elements as blocks, list items, table
/// rows and definition terms as list items. Scripts, styles, the head and embedded objects are
/// left out and never run; nothing is fetched.
HtmlWalk addHtml(std::string_view bytes, DocumentBuilder& builder);

/// The document of one HTML page, with a notice when it had scripts.
Extraction htmlDocument(std::string_view bytes);

inline constexpr std::string_view scriptsNotice = "Scripts in this page are not run";

}  // namespace quillmark
