/*
 * Checks how a text is divided into paragraphs, headings and list items, and how each block is
 * mapped to the index of its last token. Tables of written-out cases give the expected results
 * directly, while the random and edge-case tests compare the mappings with a plain reference that
 * cuts out and tokenizes every block, or with the paragraph pattern itself. Results are gathered
 * in one struct with equality and a printer, so GoogleTest compares and shows all three lists
 * together. The random texts come from constant seeds, so a failing one turns up again on the next
 * run.
 */
#include <gtest/gtest.h>

#include <random>

#include "pauses/Blocks.hpp"
#include "text/Text.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

using Indices = std::vector<std::int64_t>;

struct Blocks {
    Indices paragraphs;
    Indices headings;
    Indices listItems;
    bool operator==(const Blocks&) const = default;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks its printers up by
void PrintTo(const Blocks& b, std::ostream* os) {
    *os << "paragraphs " << testing::PrintToString(b.paragraphs) << " headings "
        << testing::PrintToString(b.headings) << " list items "
        << testing::PrintToString(b.listItems);
}

// Calls the three mappings separately on one token list, so that they can also be held against
// blockEnds, which returns all three at once.
Blocks blocksOf(const std::string& text) {
    const TokenList tokens = tokenize(text);
    return {paragraphEndIndices(tokens), headingEndIndices(tokens), listItemEndIndices(tokens)};
}

TEST(SplitByPattern, KeepsEmptyPiecesAndFallsBackToLiteral) {
    struct Case {
        std::string text;
        std::string pattern;
        std::vector<std::string> expected;
    };
    // A separator at either end, or two in a row, leaves an empty piece, and an empty text gives
    // one empty piece, not none.
    const Case cases[] = {
        {"a,b,,c", ",", {"a", "b", "", "c"}},
        {",a,", ",", {"", "a", ""}},
        {"no match", "\\d", {"no match"}},
        {"", ",", {""}},
        {"One.\n\n\nTwo.\n \nThree.", "\\n\\s*\\n+", {"One.", "Two.", "Three."}},
        {"x(y(z", "(", {"x", "y", "z"}},  // does not compile: literal split
        {"caf\xC3\xA9|th\xC3\xA9", "\\|", {"caf\xC3\xA9", "th\xC3\xA9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.pattern);
        EXPECT_EQ(splitByPattern(c.text, c.pattern), c.expected);
    }
}

TEST(BlockBoundaries, MapBlocksOntoTheirLastTokens) {
    struct Case {
        const char* name;
        std::string text;
        Blocks expected;
    };
    // The numbers are token indices from 0, with punctuation counted as tokens. In "Title\n\nBody
    // text here." Title is 0 and the last full stop is 4, so the paragraphs end at 0 and 4; only
    // the title is a heading, because the body ends with a full stop. In the list case "- apples"
    // ends at 1 and "12. Get milk" at 5, while "-apples" and "1.5 kg" lack the space after the
    // marker.
    const Case cases[] = {
        {"title and body", "Title\n\nBody text here.", {{0, 4}, {0}, {}}},
        {"title and body with CRLF", "Title\r\n\r\nBody text here.", {{0, 4}, {0}, {}}},
        {"single line break is one paragraph", "One.\nTwo.", {{3}, {}, {}}},
        {"spaces-only line separates", "One.\n   \nTwo.", {{1, 3}, {}, {}}},
        {"no line breaks", "Just one long paragraph, really.", {{6}, {}, {}}},
        {"heading-like lines",
         "Thanks\nChapter 3\nThanks.\nHello there, world",
         {{8}, {0, 2, 8}, {}}},
        {"eleven capitalised tokens", "A b c d e f g h i j k", {{10}, {}, {}}},
        {"ten capitalised tokens", "A b c d e f g h i j", {{9}, {9}, {}}},
        {"upper-case forms", "2024\n* * *\nALL CAPS.", {{6}, {0, 3}, {3}}},
        {"list items", "- apples\n  12. Get milk\n-apples\n1.5 kg", {{8}, {}, {1, 5}}},
        {"blank lines around", "\n\n  Para one.\n\n\nPara two.\n\n", {{2, 5}, {}, {}}},
        {"whitespace only", " \n\t\n ", {{}, {}, {}}},
        {"empty", "", {{}, {}, {}}},
        {"final line terminator before $", "Done.\r\nNext", {{2}, {2}, {}}},
        {"dividers only", "* * *\n\n\xE2\x80\x94 \xE2\x80\x94", {{2, 4}, {2, 4}, {2}}},
        {"right-to-left words",
         "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D\n\nEnd.",
         {{1, 3}, {1}, {}}},
        // Uncased lines: only the one without a sentence terminator of any script is a heading.
        {"Chinese and Arabic lines", "第一章\n你好吗？我很好。\nشكرا جدا؟", {{9}, {0}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(blocksOf(c.text), c.expected);
    }
}

// The block mapping counts a block's tokens from token offsets instead of cutting every block
// again. This reference cuts every block, as the plain definition does; both must agree.
std::optional<std::int64_t> mapBlock(std::string_view block, std::int64_t& total,
                                     std::int64_t tokenCount, std::int64_t* blockTokens = nullptr) {
    const auto count = static_cast<std::int64_t>(tokenize(std::string(block)).size());
    if (blockTokens) {
        *blockTokens = count;
    }
    // A block without tokens maps to nothing and leaves the running total as it was.
    if (count == 0) {
        return std::nullopt;
    }
    // The total runs on from call to call, so a block's last token is the sum of the counts so far
    // less one: blocks of 1 and 4 tokens end at 0 and 4. Blocks must therefore be passed in the
    // order of the text, with none left out.
    total += count;
    // Blocks cut out and tokenized alone can add up to more tokens than the whole text has, so the
    // index is held at the last token. With 5 tokens, a total of 7 gives 4, not 6.
    const std::int64_t index = std::min(total - 1, tokenCount - 1);
    return index < 0 ? std::nullopt : std::optional(index);
}

// Makes three passes over the same text, one for each kind of block, and each pass counts its
// tokens from zero. The text is made valid UTF-8 first, so that the patterns and the tokenizer
// work on the same bytes.
Blocks referenceBlocksOf(const std::string& rawText) {
    const std::string text = toValidUtf8(rawText);
    const auto n = static_cast<std::int64_t>(tokenize(text).size());
    Blocks out;
    // Without tokens there is no last index to hold the others to, so all lists stay empty.
    if (n == 0) {
        return out;
    }
    std::int64_t total = 0;
    for (const std::string& piece : splitByPattern(text, "\\n\\s*\\n+")) {
        const auto block = trimmed(piece, TrimSet::whitespaceAndNewlines);
        if (const auto index = block.empty() ? std::nullopt : mapBlock(block, total, n)) {
            // Blocks held at the last token can arrive at the same index; it is kept once.
            if (out.paragraphs.empty() || out.paragraphs.back() != *index) {
                out.paragraphs.push_back(*index);
            }
        }
    }
    const auto lines = splitByPattern(text, "\\n");
    const Regex endsWithPunctuation("[.!?]$");
    const Regex title("^[A-Z][^.!?]*$");
    // The lines cut the same text anew, so the count starts over.
    total = 0;
    for (const std::string& line : lines) {
        const auto block = trimmed(line, TrimSet::horizontalWhitespace);
        std::int64_t count = 0;
        std::optional<std::int64_t> index;
        if (!block.empty()) {
            // Each line that isn't blank is mapped, heading or not, because its tokens move the
            // total on for the lines after it.
            index = mapBlock(block, total, n, &count);
        }
        // A heading has at most ten tokens, doesn't end in one of the three marks, and either
        // equals its own upper case or starts with A to Z and holds none of the marks. "A.B"
        // passes by its upper case, although the title pattern refuses the dot. A blank line would
        // pass the count with 0 and is stopped below by its missing index.
        const bool heading = count <= 10 && !endsWithPunctuation.search(block) &&
                             (toUpperRoot(block) == block || title.search(block));
        if (index && heading && (out.headings.empty() || out.headings.back() != *index)) {
            out.headings.push_back(*index);
        }
    }
    // The marker is a dash, a star, or digits with a full stop, and whitespace must follow it:
    // "12. Get" matches and "1.5 kg" doesn't.
    const Regex listItem("^\\s*(?:[-*]\\s+|\\d+\\.\\s+)");
    total = 0;
    for (const std::string& line : lines) {
        // Mapped before the pattern is tried, so that ordinary lines are counted too. The line
        // goes in untrimmed, as the pattern allows for leading whitespace itself.
        const auto index = mapBlock(line, total, n);
        if (index && listItem.search(line)) {
            out.listItems.push_back(*index);
        }
    }
    return out;
}

std::string randomText(std::mt19937& rng) {
    // Entries that appear more than once, such as the single space and the line feed, are picked
    // more often, which makes texts with several words and lines likely. The NUL entry needs its
    // explicit length, since a plain literal would give an empty string.
    static const std::vector<std::string> fragments = {
        "word",
        "Title",
        "ALL",
        "the",
        "end.",
        "why?",
        "Wow!",
        ",",
        ";",
        ":",
        "(aside)",
        "well-known",
        "state-of-the-art",
        "yes\xE2\x80\x94no",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one word, split to end the \x escape
        "1990\xE2\x80\x93"
        "2000",
        "5%",
        "\xE2\x80\xA2",
        "*",
        "-",
        "1.",
        "12.",
        "\"Quoted.\"",
        "\xE2\x80\x9Cso.\xE2\x80\x9D",
        "caf\xC3\xA9",
        "e\xCC\x81",
        "\xCC\x81",
        "\xE4\xB8\xAD\xE6\x96\x87",
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
        "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
        "\xFF",
        std::string("\0", 1),
        "\xE0\xA4\xBF",
        " ",
        " ",
        " ",
        "  ",
        "\t",
        "\n",
        "\n",
        "\n\n",
        "\n \n",
        "\r\n",
        "\r\n\r\n",
        "\xC2\xA0",
        "\xE2\x80\xA8",
        "\x0B",
        "\x0C",
        "\xC2\x85",
        "\xE3\x80\x80",
    };
    std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
    // A length of 0 is possible, so the empty text is tried as well.
    std::uniform_int_distribution<int> length(0, 60);
    std::string text;
    for (int i = length(rng); i > 0; --i) {
        text += fragments[pick(rng)];
    }
    return text;
}

TEST(BlockBoundaries, OffsetMappingEqualsCuttingEveryBlock) {
    std::mt19937 rng(20261218);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = randomText(rng);
        SCOPED_TRACE(testing::PrintToString(text));
        const Blocks each = blocksOf(text);
        // ASSERT ends the test at the first text that differs, instead of reporting thousands of
        // them.
        ASSERT_EQ(each, referenceBlocksOf(text));
        // The combined call must give the same three lists as the separate ones.
        const BlockEnds together = blockEnds(tokenize(text));
        ASSERT_EQ((Blocks{together.paragraphs, together.headings, together.listItems}), each);
    }
}

TEST(BlockBoundaries, ParagraphSeparatorsAreThePatternsMatches) {
    // Random runs of every kind of whitespace, line feeds among them, and a letter or a mark.
    const std::string pieces[] = {
        "\n",           "\n",           " ",        "\t",       "\r",
        "\x0B",         "\x0C",         "\xC2\x85", "\xC2\xA0", "\xE2\x80\xA8",
        "\xE3\x80\x80", "\xE2\x80\x8B", "\xCC\x81", "a",        "."};
    // A match starts at a line feed, runs over whitespace as far as it can and ends at a line
    // feed. In "\n \n  a" it covers the first three bytes, and the two spaces before the letter
    // stay outside.
    const Regex pattern("\\n\\s*\\n+");
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        for (int n = length(rng); n > 0; --n) {
            text += pieces[pick(rng)];
        }
        SCOPED_TRACE(testing::PrintToString(text));
        // The function is compared with the pattern's own matches, not with pieces of text, so a
        // separator that is found but begins or ends elsewhere fails too.
        ASSERT_EQ(paragraphSeparators(text), pattern.matches(text));
    }
}

TEST(BlockBoundaries, PlainAsciiLinesAreDecidedAsThePatternsDecide) {
    // Lines of printable ASCII are told headings and list items by their bytes; lines at each
    // edge of the patterns, beside their neighbours with a character ICU must look at.
    const char* const lines[] = {
        "Title",
        "TITLE",
        "Title.",
        "TITLE!",
        "Title?",
        "Hello world",
        "hello World",
        "A.B",
        "A B C D E F",
        "ALL CAPS 42",
        "X",
        "a",
        "9 Lives",
        "Why not?!",
        "Say \"Hi\"",
        "Title\r",
        "Title.\r",
        "Title\x0B",
        "Title.\x0B",
        "Title.\xC2\x85",
        "\xC3\x89tude",
        "CAF\xC3\x89",
        "1. item",
        "12.item",
        "-item",
        "- item",
        "* item",
        "*",
        "  - x",
        "\x0B* x",
        "1.\t",
        "1..",
        ".5 x",
        "- ",
        "\t*\ty",
        "1.\xC2\xA0x",
        "-\xE3\x80\x80x",
        "one two three four five six seven eight nine ten",
        "One Two Three Four Five Six Seven Eight Nine Ten Eleven",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(testing::PrintToString(line));
        // Each line is tried alone, where it ends the text, and between two others, where tokens
        // come before it and a line feed after it. Both places matter because $ also matches
        // before a line terminator that ends its input, and because the indices must count the
        // tokens of earlier lines.
        for (const std::string& text :
             {std::string(line), "First line\n" + std::string(line) + "\nlast line."}) {
            // The expected result comes from the reference, so a line can be added to the list
            // without working out its indices.
            EXPECT_EQ(blocksOf(text), referenceBlocksOf(text));
        }
    }
}

}  // namespace
}  // namespace quillmark
