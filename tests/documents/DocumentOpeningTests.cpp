// A long document's opening, handed over while the rest is extracted: it begins the whole,
// reads as the whole's first frames do, and keeps the whole's blocks before its cut.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "documents/Document.hpp"
#include "engine/Reading.hpp"
#include "tests/support/TokenStrings.hpp"
#include "tests/support/fixtures/DocumentFixtures.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

using testing::epubEntries;
using testing::PdfLine;
using testing::pdfOf;
using testing::zipOf;

// One extraction's result together with what its watch was handed on the way. openings[i] and
// shares[i] are pushed in the same call, so the two lists stay equally long and an index means the
// same opening in both.
struct Watched {
    Extraction whole;
    std::vector<Document> openings;
    std::vector<double> shares;
};

// Runs extractDocument with a watch that stores each opening and its share. The watch refers to
// the local result, so it is good only while this function runs. With the default `stopped` the
// extraction is never asked to stop.
Watched extractWatched(
    std::string_view bytes, std::string_view fileName,
    std::function<bool()> stopped = [] { return false; }) {
    Watched out;
    const ExtractionWatch watch{[&out](Document opening, double share) {
                                    out.openings.push_back(std::move(opening));
                                    out.shares.push_back(share);
                                },
                                std::move(stopped)};
    out.whole = extractDocument(bytes, fileName, watch);
    return out;
}

/// The words of sentence `n`, each word of the document told apart by its number.
std::string sentence(int n) {
    std::string out;
    // Sentence n takes the numbers n * 10 to n * 10 + 8: sentence(2) runs from word20 to
    // "word28.". No two sentences share a word, so text that is lost, repeated or moved shows up
    // as a different token.
    for (int i = 0; i < 9; ++i) {
        out += "word" + std::to_string(n * 10 + i) + (i == 8 ? "." : " ");
    }
    return out;
}

/// Paragraphs of eight sentences, numbered on from `first`.
std::string paragraph(int first) {
    std::string out;
    // Callers step `first` by 8 so that paragraphs share no sentence: paragraph(0) holds sentences
    // 0 to 7 and paragraph(8) holds 8 to 15.
    for (int i = 0; i < 8; ++i) {
        if (i > 0) {
            out += ' ';
        }
        out += sentence(first + i);
    }
    return out;
}

std::string longEpub(int chapterCount) {
    std::vector<std::string> chapters;
    for (int c = 0; c < chapterCount; ++c) {
        std::string body = "<h1>Chapter " + std::to_string(c + 1) + "</h1>";
        for (int p = 0; p < 12; ++p) {
            // Paragraphs are numbered through the whole book, not within a chapter. The second
            // chapter (c = 1) starts at paragraph 12, so its first sentence is 96 and its first
            // word is word960.
            body += "<p>" + paragraph((c * 12 + p) * 8) + "</p>";
        }
        chapters.push_back(body);
    }
    return zipOf(epubEntries(3, chapters));
}

// Shared by longPdf and the test that works out the last word of the last page, so the two must
// agree.
constexpr int linesPerPage = 30;

/// A line of a page, short enough for its width: six words told apart by their numbers.
std::string pageLine(int n) {
    std::string out;
    for (int i = 0; i < 6; ++i) {
        out += "word" + std::to_string(n * 10 + i) + (i == 5 ? "." : " ");
    }
    return out;
}

/// Pages of a report, each with its running head and page number, a heading every tenth page
/// and paragraphs that go on from one page to the next.
std::string longPdf(int pageCount) {
    std::vector<std::vector<PdfLine>> pages;
    int next = 0;
    for (int p = 0; p < pageCount; ++p) {
        std::vector<PdfLine> page{{40, 9, "The Long Report"}};
        double y = 100;
        // Headings fall on pages 0, 10, 20 and so on. 80 pages give "Part 1" to "Part 8", and the
        // body below each heading starts 40 lower.
        if (p % 10 == 0) {
            page.push_back({y, 20, "Part " + std::to_string(p / 10 + 1)});
            y += 40;
        }
        // Lines are 16 apart, and 32 after each sixth one. On a page with a heading the last line
        // lands at 140 + 29 * 16 + 4 * 16 = 668, well above the page number at 800.
        for (int line = 0; line < linesPerPage; ++line, y += 16) {
            page.push_back({y, 11, pageLine(next++)});
            if (line % 6 == 5) {
                y += 16;  // a paragraph's end
            }
        }
        page.push_back({800, 9, std::to_string(p + 1)});
        pages.push_back(std::move(page));
    }
    return pdfOf(pages);
}

std::string longMarkdown() {
    std::string out;
    for (int s = 0; s < 20; ++s) {
        out += "# Section " + std::to_string(s + 1) + "\n\n";
        for (int p = 0; p < 10; ++p) {
            // The paragraphs use sentences 0 to 1599, so list items numbered from 90000 can't
            // repeat a word of theirs.
            out += paragraph((s * 10 + p) * 8) + "\n\n- " + sentence(90000 + s * 10 + p) + "\n\n";
        }
    }
    return out;
}

// Blank lines are the only marks of structure here, which makes this the case without headings or
// list items.
std::string longPlainText() {
    std::string out;
    for (int p = 0; p < 300; ++p) {
        out += paragraph(p * 8) + "\n\n";
    }
    return out;
}

/// The block ends of `ends` before `cut`.
std::vector<std::size_t> before(std::vector<std::size_t> ends, std::size_t cut) {
    // An end exactly at the cut is dropped too, because the opening stops there whether or not the
    // whole's block does. With ends 120, 480 and 900 and a cut at 480, only 120 stays.
    std::erase_if(ends, [cut](std::size_t end) { return end >= cut; });
    return ends;
}

TEST(DocumentOpening, ALongDocumentHandsOverAnOpeningThatBeginsTheWhole) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string fileName;
    };
    const std::vector<Case> cases = {
        {"EPUB, after its first chapters", longEpub(40), "book.epub"},
        {"PDF, after its first pages", longPdf(80), "report.pdf"},
        {"Markdown, at a paragraph's end", longMarkdown(), "notes.md"},
        {"plain text, at a blank line", longPlainText(), "notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Watched watched = extractWatched(c.bytes, c.fileName);
        ASSERT_TRUE(std::holds_alternative<Document>(watched.whole));
        const Document& whole = std::get<Document>(watched.whole);
        // Exactly one opening is wanted: none would leave nothing to compare, and a second would
        // mean it was handed over again.
        ASSERT_EQ(watched.openings.size(), 1U);
        const Document& opening = watched.openings.front();
        const std::size_t cut = opening.text.size();
        EXPECT_GE(cut, openingBytes);
        // Keeps the opening a true part of the whole, so that the share below is under 1 and there
        // is a rest still to come.
        ASSERT_LT(cut, whole.text.size());
        EXPECT_EQ(whole.text.substr(0, cut), opening.text);
        const double share = static_cast<double>(cut) / static_cast<double>(whole.text.size());
        // The share is handed over before the whole's length is known, so it may be off by a
        // tenth: for a real share of 0.25, anything from 0.15 to 0.35 passes. The two checks after
        // it rule out 0 and 1, which that margin alone could let through.
        EXPECT_NEAR(watched.shares.front(), share, 0.1) << "the share estimated";
        EXPECT_GT(watched.shares.front(), 0.0);
        EXPECT_LT(watched.shares.front(), 1.0);

        // Both have a structure or neither has, which makes it sound to dereference the opening's
        // after testing only the whole's.
        ASSERT_EQ(opening.structure.has_value(), whole.structure.has_value());
        if (whole.structure) {
            const TextStructure& all = *whole.structure;
            const TextStructure& first = *opening.structure;
            EXPECT_EQ(before(first.paragraphs, cut), before(all.paragraphs, cut));
            EXPECT_EQ(before(first.headings, cut), before(all.headings, cut));
            EXPECT_EQ(before(first.listItems, cut), before(all.listItems, cut));
            ASSERT_FALSE(first.sections.empty());
            // The opening knows only the sections it has reached, so it is held against as many of
            // the whole's, from the first on.
            EXPECT_EQ(first.sections,
                      std::vector(all.sections.begin(),
                                  all.sections.begin() +
                                      static_cast<std::ptrdiff_t>(first.sections.size())));
        }

        // The opening's frames are the whole's first frames, but for the last, which the rest
        // of its paragraph may fill out.
        const Reading openingReading = buildReading(opening.text, 3, 1.0, opening.structure);
        // Built with the same settings as the opening's reading, so that any difference in frames
        // comes from the text or its structure.
        const Reading wholeReading = buildReading(whole.text, 3, 1.0, whole.structure);
        const TokenList& tokens = openingReading.frames.tokens();
        // std::equal below takes its length from the opening's tokens alone, so the whole must
        // have at least as many.
        ASSERT_LT(tokens.size(), wholeReading.frames.tokens().size());
        EXPECT_TRUE(std::equal(tokens.begin(), tokens.end(), wholeReading.frames.tokens().begin()));
        ASSERT_GT(openingReading.frames.size(), 1U);
        // Stops one short of the last frame. The check before it makes sure that at least one
        // frame is compared.
        for (std::size_t i = 0; i + 1 < openingReading.frames.size(); ++i) {
            ASSERT_EQ(openingReading.frames[i].text, wholeReading.frames[i].text) << i;
        }
        EXPECT_EQ(
            openingReading.sectionFrames,
            std::vector(wholeReading.sectionFrames.begin(),
                        wholeReading.sectionFrames.begin() +
                            static_cast<std::ptrdiff_t>(openingReading.sectionFrames.size())));
    }
}

TEST(DocumentOpening, ALongPdfLosesItsRunningHeadsAndKeepsItsParts) {
    const Watched watched = extractWatched(longPdf(80), "report.pdf");
    const Document& whole = std::get<Document>(watched.whole);
    const std::vector<std::string> tokens = tokenStrings(tokenize(whole.text));
    EXPECT_EQ(std::ranges::count(tokens, "Report"), 0) << "the running head is left out";
    // Body words all begin with "word" and the parts are numbered only to 8, so a bare "57" could
    // come only from the foot of page 57.
    EXPECT_EQ(std::ranges::count(tokens, "57"), 0) << "and so are the page numbers";
    EXPECT_EQ(std::ranges::count(tokens, "word0"), 1);
    const std::string last = "word" + std::to_string((80 * linesPerPage - 1) * 10 + 5);
    EXPECT_EQ(std::ranges::count(tokens, last), 1) << "the last page's last line";
    ASSERT_TRUE(whole.structure);
    ASSERT_EQ(whole.structure->sections.size(), 8U);
    EXPECT_EQ(whole.structure->sections.back().title, "Part 8");
}

TEST(DocumentOpening, ShortStoppedAndDamagedDocumentsHandNoOpening) {
    {
        SCOPED_TRACE("a document of less than the opening comes whole");
        const Watched watched = extractWatched(paragraph(0) + "\n\n" + paragraph(8), "short.md");
        EXPECT_TRUE(std::holds_alternative<Document>(watched.whole));
        EXPECT_TRUE(watched.openings.empty());
    }
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"book.epub", longEpub(40)}, {"report.pdf", longPdf(80)}}) {
        SCOPED_TRACE(name + ", stopped before its first page or item");
        // The stop is asked for from the first query on. Only the lack of an opening is checked,
        // not what the extraction returns.
        const Watched watched = extractWatched(bytes, name, [] { return true; });
        EXPECT_TRUE(watched.openings.empty());
    }
    {
        SCOPED_TRACE("a long book that lacks its last chapter is refused before its opening");
        std::vector<std::string> chapters;
        chapters.reserve(40);
        for (int c = 0; c < 40; ++c) {
            chapters.push_back("<p>" + paragraph(c * 32) + "</p><p>" + paragraph(c * 32 + 8) +
                               "</p><p>" + paragraph(c * 32 + 16) + "</p>");
        }
        std::vector<testing::ZipEntry> entries = epubEntries(3, chapters);
        // Only the chapter's own entry goes; the other entries stay as they were built. The
        // archive is zipped afterwards and so is itself intact, and the refusal comes from the
        // book's contents.
        std::erase_if(entries, [](const auto& e) { return e.name.ends_with("chapter40.xhtml"); });
        const Watched watched = extractWatched(zipOf(entries), "book.epub");
        ASSERT_TRUE(std::holds_alternative<DocumentError>(watched.whole));
        EXPECT_EQ(std::get<DocumentError>(watched.whole).message, damagedBookMessage);
        // The missing chapter is the fortieth, far behind where an opening would be cut, so the
        // loss has to be noticed before any opening is handed over.
        EXPECT_TRUE(watched.openings.empty());
    }
}

}  // namespace
}  // namespace quillmark
