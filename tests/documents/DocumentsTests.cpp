/*
 * Runs extractDocument over small documents in several formats and checks the text, blocks,
 * section titles and notice that come out. One short story is supplied as fixture files, as books
 * and as a PDF, and must give the same tokens in each as its plain text does. Block ends are
 * therefore compared as token indexes looked up in that plain text, not as offsets into each
 * format's own text. Tests that expect a document go through extracted(), which turns a refusal
 * into a test failure, while the test of refusals calls extractDocument itself and compares
 * messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "documents/Document.hpp"
#include "documents/HtmlDocument.hpp"
#include "documents/PdfDocument.hpp"
#include "documents/TextDecoding.hpp"
#include "pauses/Blocks.hpp"
#include "tests/support/TokenStrings.hpp"
#include "tests/support/fixtures/DocumentFixtures.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

using testing::epubEntries;
using testing::PdfLine;
using testing::pdfOf;
using testing::zipOf;

// Read in binary so that the bytes reach the extraction unchanged. A file that can't be opened
// gives an empty string, not an error, so a missing fixture shows up only in the checks that
// follow.
std::string fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(QUILLMARK_DOCUMENT_FIXTURES) / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A refusal is recorded as a failure that doesn't end the test, and an empty document is returned,
// so the caller's own checks still run. Callers must therefore test `structure` before they
// dereference it.
Document extracted(std::string_view bytes, std::string_view fileName) {
    auto out = extractDocument(bytes, fileName);
    if (const auto* error = std::get_if<DocumentError>(&out)) {
        ADD_FAILURE() << "not read: " << error->message;
        return {};
    }
    return std::get<Document>(std::move(out));
}

std::vector<std::string> sectionTitles(const Document& document) {
    std::vector<std::string> titles;
    // A document without structure gives no titles. The copy made by value_or lives until the loop
    // ends, because the range is bound to a member of it.
    for (const Section& section : document.structure.value_or(TextStructure{}).sections) {
        titles.push_back(section.title);
    }
    return titles;
}

/// The index of the first token `token` at or after `from`.
std::int64_t indexOf(const std::vector<std::string>& tokens, const std::string& token,
                     std::int64_t from = 0) {
    // A token that isn't found gives tokens.size(), one past the last valid index. `from` must not
    // be greater than the size.
    const auto at = std::find(tokens.begin() + from, tokens.end(), token);
    return at - tokens.begin();
}

// The story as two chapters, with markup that must leave no trace in the tokens: an italic word, é
// written as a character reference, and a list inside a section.
const std::vector<std::string> chapters = {
    "<h1>The Quiet Harbour</h1><p>Boats came in at dusk, one after another. The harbour master "
    "counted them <i>all</i>, caf&#233; owners waved.</p><p>Some carried fish, some carried "
    "nets, and one carried a piano.</p>",
    "<section><h2>What the Tide Left</h2><p>Morning showed the beach:</p><ul><li>driftwood</li>"
    "<li>glass floats</li><li>one brass key</li></ul><p>Nobody claimed the key.</p></section>",
};

/// The fixture's text on three pages, each with a running head and a page number.
std::string harbourPdf() {
    // Takes the body by value so that it can add the head in front and the number behind. At
    // heights 40 and 800 they stand clear of the body, which lies between 120 and 282. Neither is
    // in the plain text, so the extraction has to drop both for the tokens to match.
    const auto page = [](int number, std::vector<PdfLine> body) {
        body.insert(body.begin(), PdfLine{40, 9, "The Harbour Book"});
        body.push_back(PdfLine{800, 9, "Page " + std::to_string(number)});
        return body;
    };
    return pdfOf({
        page(1, {{120, 20, "The Quiet Harbour"},
                 {160, 11, "Boats came in at dusk, one after another. The harbour"},
                 {174, 11, "master counted them all, café owners waved."}}),
        page(2, {{120, 11, "Some carried fish, some carried nets, and one carried a piano."},
                 {200, 20, "What the Tide Left"},
                 {240, 11, "Morning showed the beach:"},
                 {254, 11, "driftwood"},
                 {268, 11, "glass floats"},
                 {282, 11, "one brass key"}}),
        page(3, {{120, 11, "Nobody claimed the key."}}),
    });
}

TEST(DocumentExtraction, EveryFormatReadsAsItsPlainTextWithItsHeadingsAsSections) {
    const std::vector<std::string> plainTokens = tokenStrings(tokenize(fixture("harbour.txt")));
    // The search is case-sensitive: it finds the heading's "Harbour" and not the "harbour" of the
    // harbour master.
    const std::int64_t firstHeadingEnd = indexOf(plainTokens, "Harbour");
    const std::int64_t secondHeadingEnd = indexOf(plainTokens, "Left");
    // "What the Tide Left" is four tokens, so four back from "Left" is the token just before the
    // heading. If "Left" were at 50, "What" would be at 47 and the full stop at 46.
    const std::int64_t chapterEnd = secondHeadingEnd - 4;  // the "." after "piano"
    // Each is the last token of its list item. "key" appears again in the closing sentence, but
    // the search returns the first one, which is in the list.
    const std::vector<std::int64_t> listEnds = {indexOf(plainTokens, "driftwood"),
                                                indexOf(plainTokens, "floats"),
                                                indexOf(plainTokens, "key")};
    struct Case {
        std::string name;
        std::string bytes;
        std::string fileName;
        std::vector<std::int64_t> headingEnds;
        std::vector<std::int64_t> listItemEnds;
        std::optional<std::string> notice;
    };
    // The two books expect one heading end more than the other formats, at the end of the first
    // chapter. The PDF expects no list items, since its list is set as ordinary lines. "harbour"
    // and "book" have no extension, so those two must be recognised from their bytes.
    const std::vector<Case> cases = {
        {"Markdown",
         fixture("harbour.md"),
         "harbour.md",
         {firstHeadingEnd, secondHeadingEnd},
         listEnds,
         std::nullopt},
        {"HTML",
         fixture("harbour.html"),
         "harbour.html",
         {firstHeadingEnd, secondHeadingEnd},
         listEnds,
         std::string(scriptsNotice)},
        {"HTML known by its content",
         fixture("harbour.html"),
         "harbour",
         {firstHeadingEnd, secondHeadingEnd},
         listEnds,
         std::string(scriptsNotice)},
        {"EPUB 2",
         zipOf(epubEntries(2, chapters)),
         "harbour.epub",
         {firstHeadingEnd, chapterEnd, secondHeadingEnd},
         listEnds,
         std::nullopt},
        {"EPUB 3",
         zipOf(epubEntries(3, chapters)),
         "book",
         {firstHeadingEnd, chapterEnd, secondHeadingEnd},
         listEnds,
         std::nullopt},
        {"PDF", harbourPdf(), "harbour.pdf", {firstHeadingEnd, secondHeadingEnd}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Document document = extracted(c.bytes, c.fileName);
        const TokenList tokens = tokenize(document.text);
        EXPECT_EQ(tokenStrings(tokens), plainTokens) << document.text;
        ASSERT_TRUE(document.structure);
        // Turns the structure's ends into indexes of the tokens, the only positions that can be
        // compared between formats whose texts differ in spacing.
        const BlockEnds blocks = blockEnds(tokens, *document.structure);
        EXPECT_EQ(blocks.headings, c.headingEnds);
        EXPECT_EQ(blocks.listItems, c.listItemEnds);
        // Every heading ends a paragraph, and so does the text's last block.
        for (const std::int64_t end : c.headingEnds) {
            EXPECT_TRUE(std::ranges::count(blocks.paragraphs, end)) << end;
        }
        EXPECT_EQ(blocks.paragraphs.back(), static_cast<std::int64_t>(tokens.size()) - 1);
        // Two titles for the books as well: the end of a chapter counts among the heading ends but
        // opens no section.
        EXPECT_EQ(sectionTitles(document),
                  (std::vector<std::string>{"The Quiet Harbour", "What the Tide Left"}));
        EXPECT_EQ(document.notice, c.notice);
    }
}

TEST(DocumentExtraction, APdfInAStandardFontFoundOnTheSystem) {
    const Document document = extracted(fixture("standard-font.pdf"), "paper.pdf");
    const TokenList tokens = tokenize(document.text);
    EXPECT_EQ(tokenStrings(tokens),
              tokenStrings(tokenize("A Heading Some words in a line. And another line. A second "
                                    "paragraph.")));
    ASSERT_TRUE(document.structure);
    const BlockEnds blocks = blockEnds(tokens, *document.structure);
    // "A Heading" is tokens 0 and 1. The two sentences after it fill 2 to 11 with their full
    // stops, and the last paragraph 12 to 15, which gives the paragraph ends below.
    EXPECT_EQ(blocks.headings, std::vector<std::int64_t>{1});
    // The wider gap before the last line ends a paragraph; the lines before it run on.
    EXPECT_EQ(blocks.paragraphs, (std::vector<std::int64_t>{1, 11, 15}));
}

TEST(DocumentExtraction, PlainTextIsReadInItsEncodingAndKeepsLineBasedBlocks) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string text;
        // Whether a notice is expected, which isn't the same as whether the text holds replacement
        // characters: the UTF-16 case with a lone surrogate gets two of them and no notice.
        bool replaced;
    };
    // Inputs that contain zero bytes are built with an explicit length, since a plain literal
    // would end at the first one. Some literals are split because a hex escape takes in any hex
    // digits after it, such as the "caf" after \xBF. In the big-endian case the pair D83D DE00
    // becomes the one character U+1F600, four bytes in UTF-8. In the case of seven bytes, the lone
    // D800 and the single byte left at the end become one replacement character each.
    const std::vector<Case> cases = {
        {"UTF-8", "caf\xC3\xA9 au lait", "caf\xC3\xA9 au lait", false},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9",
         "caf\xC3\xA9", false},
        {"UTF-16 little-endian",
         std::string("\xFF\xFE"
                     "c\0a\0f\0\xE9\0",
                     10),
         "caf\xC3\xA9", false},
        {"UTF-16 big-endian, a pair of surrogates",
         std::string("\xFE\xFF\0h\0i\xD8\x3D\xDE\x00", 10), "hi\xF0\x9F\x98\x80", false},
        {"UTF-16 with a lone surrogate and an odd byte",
         std::string("\xFF\xFE"
                     "a\0\x00\xD8z",
                     7),
         "a\xEF\xBF\xBD\xEF\xBF\xBD", false},
        {"Latin-1 prose", "Un caf\xE9 tr\xE8s chaud, merci bien mon ami",
         "Un caf\xEF\xBF\xBD"
         " tr\xEF\xBF\xBDs chaud, merci bien mon ami",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Document document = extracted(c.bytes, "notes.txt");
        EXPECT_EQ(document.text, c.text);
        EXPECT_FALSE(document.structure);  // the reading finds blocks in the lines
        EXPECT_EQ(document.notice.has_value(), c.replaced);
    }
}

TEST(DocumentExtraction, BadDocumentsEndInANotice) {
    const std::string locked = fixture("locked.pdf");
    // Makes sure the fixture was found and is taken for a PDF, so that the refusal below is about
    // the lock and not about an empty or unknown file.
    ASSERT_TRUE(isPdf(locked));
    std::vector<testing::ZipEntry> missingItem = epubEntries(3, chapters);
    std::erase_if(missingItem, [](const auto& e) { return e.name.ends_with("chapter2.xhtml"); });
    std::vector<testing::ZipEntry> bomb = epubEntries(3, chapters);
    // Two million equal spaces shrink to far less than a hundredth of their size, and as a comment
    // they add no text to the book.
    bomb[2].data += "<!--" + std::string(2'000'000, ' ') + "-->";
    std::vector<testing::ZipEntry> noContainer = epubEntries(2, chapters);
    // Entries are picked by position here and in the book above, so these cases depend on the
    // order in which epubEntries lists them.
    noContainer.erase(noContainer.begin() + 1);
    std::vector<testing::ZipEntry> unknownIdref = epubEntries(2, chapters);
    // 16 is the length of idref="chapter1" with its quotes. If the last entry didn't contain it,
    // find would return npos and replace would throw, so the case can't pass by testing an
    // unchanged book.
    unknownIdref.back().data.replace(unknownIdref.back().data.find("idref=\"chapter1\""), 16,
                                     "idref=\"nowhere\"");
    // A zip archive keeps its directory at the end, so the first half of the book has lost it.
    const std::string book = zipOf(epubEntries(3, chapters));
    const std::string png = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + "\x01\x02\x03";

    struct Case {
        std::string name;
        std::string bytes;
        std::string fileName;
        std::string_view message;
    };
    // Each case must end in its own message, not just in some refusal. The last one is a single
    // byte over the bound, the smallest size that has to be refused.
    const std::vector<Case> cases = {
        {"a PDF locked with a password", locked, "locked.pdf", lockedMessage},
        {"a damaged PDF", "%PDF-1.7\n1 0 obj << /Type /Catalog >>\n%%EOF", "x.pdf",
         damagedPdfMessage},
        {"a PDF of no text", pdfOf({{}, {}}), "scan.pdf", noTextMessage},
        {"a book without its chapter", zipOf(missingItem), "book.epub", damagedBookMessage},
        {"a book whose spine names no item", zipOf(unknownIdref), "book.epub", damagedBookMessage},
        {"a book without a container", zipOf(noContainer), "book.epub", damagedBookMessage},
        {"a cut-off book", book.substr(0, book.size() / 2), "book.epub", damagedBookMessage},
        {"an entry compressed more than 100 to 1", zipOf(bomb), "book.epub", tooLargeMessage},
        {"an image given as text", png, "picture.txt", noTextMessage},
        {"a program given as text",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "prog", noTextMessage},
        {"UTF-16 without its mark", std::string("h\0i\0", 4), "notes.txt", noTextMessage},
        {"a file over the bound", std::string(maxDocumentBytes + 1, 'a'), "big.txt",
         tooLargeMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = extractDocument(c.bytes, c.fileName);
        // The text streamed here is fetched only when the check fails, which is when a document is
        // there to be fetched.
        ASSERT_TRUE(std::holds_alternative<DocumentError>(out)) << std::get<Document>(out).text;
        EXPECT_EQ(std::get<DocumentError>(out).message, c.message);
    }
}

TEST(DocumentExtraction, MarkupOfAnyDepthIsReadWithoutRunningOutOfStack) {
    // The tags are never closed, so each round leaves two more elements open: a depth of 100 puts
    // "deep" inside 200 of them. "shallow" stands before the nesting, so it can be read however
    // much of the rest the parser gives up.
    const auto nested = [](int depth) {
        std::string page = "<p>shallow</p>";
        for (int i = 0; i < depth; ++i) {
            page += "<div><span>";
        }
        return page + "deep";
    };
    EXPECT_EQ(tokenStrings(tokenize(extracted(nested(100), "deep.html").text)),
              (std::vector<std::string>{"shallow", "deep"}));
    // Past the parser's own bound on depth, what it kept is read.
    EXPECT_EQ(tokenize(extracted(nested(100'000), "deep.html").text).front(), "shallow");

    // Each > opens one more block quote, so this one line nests 100,000 deep. None of the marks
    // may be left in the text, and "deep" must still come through.
    std::string quotes(100'000, '>');
    quotes += " deep";
    const Document markdown = extracted(quotes, "deep.md");
    EXPECT_EQ(tokenStrings(tokenize(markdown.text)), std::vector<std::string>{"deep"});
}

}  // namespace
}  // namespace quillmark
