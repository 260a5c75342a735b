#include "engine/Reading.hpp"

#include <algorithm>

#include "engine/ReaderTexts.hpp"
#include "text/Text.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

/// The paragraph ends that cut frames: the end of the text itself is not one.
std::vector<std::int64_t> innerParagraphEnds(std::vector<std::int64_t> ends,
                                             const TokenList& tokens) {
    if (!tokens.empty()) {
        std::erase(ends, static_cast<std::int64_t>(tokens.size()) - 1);
    }
    return ends;
}

/// The first `length` bytes of `text`, cut at the start of a code point.
std::string_view opening(std::string_view text, std::size_t length) {
    if (length >= text.size()) {
        return text;
    }
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    return text.substr(0, length);
}

FrameList framesOf(std::string_view text, std::int64_t chunkSize) {
    TokenList tokens = tokenize(std::string(text));
    std::vector<std::int64_t> ends = innerParagraphEnds(paragraphEndIndices(tokens), tokens);
    return buildFrames(std::move(tokens), chunkSize, ends);
}

/// Each section's first frame: the frame holding the section's first token.
std::vector<std::pair<std::int64_t, std::string>> sectionFramesOf(const Reading& reading,
                                                                  const TextStructure& structure) {
    std::vector<std::pair<std::int64_t, std::string>> out;
    const FrameList& frames = reading.frames;
    for (auto& [token, title] : sectionStarts(frames.tokens(), structure)) {
        // Past the last frame that starts at or before the token.
        std::size_t low = 0;
        std::size_t high = frames.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (token < frames.span(middle).firstToken) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        if (low > 0) {
            out.emplace_back(static_cast<std::int64_t>(low) - 1, std::move(title));
        }
    }
    return out;
}

}  // namespace

Reading buildReading(std::string text, std::int64_t chunkSize, double rhythmScale,
                     const std::optional<TextStructure>& structure, bool longerWordsStayLonger) {
    Reading reading;
    reading.chunkSize = std::max<std::int64_t>(chunkSize, 1);
    reading.rhythmScale = rhythmScale;
    TokenList tokens = tokenize(std::move(text));
    // The block ends serve both the frames and the pause candidates.
    reading.blocks = structure ? blockEnds(tokens, *structure) : blockEnds(tokens);
    reading.wordCount = countWordTokens(tokens);
    reading.resolvedCandidates = resolveCandidates(detectCandidates(tokens, reading.blocks));
    const std::vector<std::int64_t> ends = innerParagraphEnds(reading.blocks.paragraphs, tokens);
    reading.frames = buildFrames(std::move(tokens), reading.chunkSize, ends);
    if (structure) {
        reading.sectionFrames = sectionFramesOf(reading, *structure);
    }
    if (longerWordsStayLonger) {
        reading.wordScales = wordScales(reading.frames);
    }
    reading.plannedTotal = PlannedTotal(reading.frames, rhythmScale, reading.wordScales);
    return reading;
}

std::string leadInPreview(std::string_view text, std::int64_t chunkSize) {
    // The frames of a growing opening of the text, until the opening holds enough frames past the
    // three shown that cutting the text where it ends cannot change them.
    constexpr std::size_t enoughFrames = 6;
    chunkSize = std::max<std::int64_t>(chunkSize, 1);
    for (std::size_t length = 256;; length *= 4) {
        const FrameList frames = framesOf(opening(text, length), chunkSize);
        if (length >= text.size() || frames.size() >= enoughFrames) {
            return leadInText(frames);
        }
    }
}

}  // namespace quillmark
