#include "documents/Document.hpp"

#include <libxml/parser.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "documents/EpubDocument.hpp"
#include "documents/HtmlDocument.hpp"
#include "documents/MarkdownDocument.hpp"
#include "documents/PdfDocument.hpp"
#include "documents/TextDecoding.hpp"
#include "text/Text.hpp"

namespace quillmark {
namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool hasExtension(std::string_view fileName, std::initializer_list<std::string_view> extensions) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || fileName.find('/', dot) != std::string_view::npos) {
        return false;
    }
    const std::string extension = lowered(fileName.substr(dot + 1));
    return std::ranges::find(extensions, extension) != extensions.end();
}

/// Whether decoded text begins as an HTML page does, whatever the file is called.
bool looksLikeHtml(std::string_view text) {
    const std::string start = lowered(trimmed(text.substr(0, 256), TrimSet::whitespaceAndNewlines));
    return start.starts_with("<!doctype html") || start.starts_with("<html");
}

/// A PDF of scanned pages, or a book of pictures, has no text to read.
Extraction withoutEmpty(Extraction extraction) {
    if (const auto* document = std::get_if<Document>(&extraction);
        document && trimmed(document->text, TrimSet::whitespaceAndNewlines).empty()) {
        return DocumentError{std::string(noTextMessage)};
    }
    return extraction;
}

/// The structure's entries before `cut`.
TextStructure cutAt(const TextStructure& structure, std::size_t cut) {
    const auto before = [cut](std::vector<std::size_t> ends) {
        std::erase_if(ends, [cut](std::size_t end) { return end > cut; });
        return ends;
    };
    TextStructure out{before(structure.paragraphs), before(structure.headings),
                      before(structure.listItems), structure.sections};
    std::erase_if(out.sections, [cut](const Section& section) { return section.offset >= cut; });
    return out;
}

/// Hands `watch` the opening of a long document extracted whole at once: its text up to the
/// first paragraph's end past `openingBytes`.
void handOverOpening(const Document& whole, const ExtractionWatch& watch) {
    if (!watch.opening || whole.text.size() <= openingBytes) {
        return;
    }
    std::size_t cut = std::string::npos;
    if (whole.structure) {
        const auto& ends = whole.structure->paragraphs;
        if (const auto end = std::ranges::lower_bound(ends, openingBytes); end != ends.end()) {
            cut = *end;
        }
    } else {
        cut = whole.text.find("\n\n", openingBytes);
    }
    if (cut == std::string::npos || cut >= whole.text.size()) {
        return;
    }
    Document opening{whole.text.substr(0, cut), std::nullopt, whole.notice};
    if (whole.structure) {
        opening.structure = cutAt(*whole.structure, cut);
    }
    watch.opening(std::move(opening),
                  static_cast<double>(cut) / static_cast<double>(whole.text.size()));
}

Extraction fromText(std::string_view bytes, std::string_view fileName) {
    std::optional<DecodedText> decoded = decodeText(bytes);
    if (!decoded) {
        return DocumentError{std::string(noTextMessage)};
    }
    Extraction out;
    if (hasExtension(fileName, {"html", "htm", "xhtml", "xht"}) || looksLikeHtml(decoded->text)) {
        // The parser is given the decoded UTF-8, so that a page without a declared encoding
        // is not read as Latin-1.
        out = htmlDocument(decoded->text);
    } else if (hasExtension(fileName, {"md", "markdown", "mdown", "mkd"})) {
        out = markdownDocument(decoded->text);
    } else {
        out = Document{std::move(decoded->text), std::nullopt, std::nullopt};
    }
    if (auto* document = std::get_if<Document>(&out); document && decoded->replaced) {
        document->notice = std::string(replacedNotice);
    }
    return out;
}

}  // namespace

Extraction extractDocument(std::string_view bytes, std::string_view fileName,
                           const ExtractionWatch& watch) {
    // libxml2 sets up its globals on first use, unguarded: done once before any thread parses.
    static const bool parserReady = [] {
        xmlInitParser();
        return true;
    }();
    (void)parserReady;
    if (bytes.size() > maxDocumentBytes) {
        return DocumentError{std::string(tooLargeMessage)};
    }
    if (isPdf(bytes)) {
        return withoutEmpty(pdfDocument(bytes, watch));
    }
    if (isZip(bytes)) {
        return withoutEmpty(epubDocument(bytes, watch));
    }
    Extraction out = fromText(bytes, fileName);
    if (const auto* document = std::get_if<Document>(&out)) {
        handOverOpening(*document, watch);
    }
    return out;
}

}  // namespace quillmark
