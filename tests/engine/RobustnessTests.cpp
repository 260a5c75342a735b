/*
 * Pushes very large, unusual and random texts through tokenizing, block mapping and frame
 * building, to see that these steps finish and keep their counts consistent. Each test goes
 * through buildReading, which checks the invariants itself and returns the counts, so a test adds
 * expectations only where its input allows a known number. The block ends and the word count are
 * taken from the token list before it is moved into the frames, and that order has to stay.
 */
#include <gtest/gtest.h>

#include <random>

#include "pauses/Blocks.hpp"
#include "text/Frames.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

struct Build {
    std::size_t tokens = 0;
    std::size_t frames = 0;
    std::int64_t words = 0;
};

/// Tokens, all three block mappings and frames, checking the frame invariants.
Build buildReading(const std::string& text, std::int64_t chunkSize) {
    TokenList tokens = tokenize(text);
    auto ends = paragraphEndIndices(tokens);
    const auto headings = headingEndIndices(tokens);
    const auto items = listItemEndIndices(tokens);
    const auto n = static_cast<std::int64_t>(tokens.size());
    using Indices = std::vector<std::int64_t>;
    for (const Indices* indices : std::initializer_list<const Indices*>{&ends, &headings, &items}) {
        for (const std::int64_t index : *indices) {
            EXPECT_GE(index, 0);
            EXPECT_LT(index, n);
        }
    }
    // An end on the very last token has no paragraph after it, so only the ends between paragraphs
    // are handed to buildFrames.
    if (!ends.empty() && ends.back() == n - 1) {
        ends.pop_back();
    }
    const std::int64_t wordTokens = countWordTokens(tokens);
    const FrameList frames = buildFrames(std::move(tokens), chunkSize, ends);
    std::int64_t words = 0;
    for (const Frame& f : frames) {
        words += f.wordsInFrame;
        EXPECT_GE(f.orpIndex, 0);
    }
    // A word left out of the frames, or counted in two of them, shows up here as a different sum.
    EXPECT_EQ(words, wordTokens);
    return {frames.tokens().size(), frames.size(), words};
}

TEST(Robustness, TenMegabyteText) {
    std::string text;
    const std::string paragraph =
        "Reading fast is a skill, and practice\xE2\x80\x94"
        "daily practice\xE2\x80\x94"
        "helps. "
        "Does it? Studies (some of them) say 40% of readers improve.\n\n";
    while (text.size() < 10'000'000) {
        text += paragraph;
    }
    const Build build = buildReading(text, 3);
    // One paragraph is 125 bytes, so the text holds 80,000 of them. Each has about 21 words, which
    // is 7 frames of three, or 560,000 in all.
    EXPECT_GT(build.frames, 500'000u);
}

TEST(Robustness, OneMegabyteWord) {
    const std::string word(1'000'000, 'a');
    const Build plain = buildReading(word + ".", 1);
    // The full stop is a token of its own but shares the word's frame, hence two tokens and one
    // frame.
    EXPECT_EQ(plain.tokens, 2u);
    EXPECT_EQ(plain.frames, 1u);
    std::string hyphenated;
    while (hyphenated.size() < 1'000'000) {
        hyphenated += "ab-\xC3\xA9\xE2\x80\x94";
    }
    // The repeated piece is 8 bytes long, so it occurs 125,000 times, and the bound asks for a
    // little less than one token per piece.
    EXPECT_GT(buildReading(hyphenated, 2).tokens, 100'000u);
}

TEST(Robustness, NulBytesAreOrdinaryCharacters) {
    // The length is given because the constructor without one would stop at the first NUL and keep
    // only "a".
    const std::string text("a\0b c\0.\n\n\0", 10);
    const Build build = buildReading(text, 1);
    EXPECT_EQ(build.tokens, 3u);
    EXPECT_EQ(build.words, 3);
}

TEST(Robustness, RandomBytes) {
    // The constant seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 400);
    for (int i = 0; i < 500; ++i) {
        std::string text;
        for (int j = length(rng); j > 0; --j) {
            text += static_cast<char>(byte(rng));
        }
        buildReading(text, 1 + i % 3);
    }
}

}  // namespace
}  // namespace quillmark
