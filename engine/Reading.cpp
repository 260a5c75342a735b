#include "engine/Reading.hpp"

#include <algorithm>

#include "engine/ReaderTexts.hpp"
#include "text/Text.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

/// The paragraph ends that cut frames: the end of the text itself is not one.
std::vector<std::int64_t> innerParagraphEnds(std::vector<std::int64_t> ends,
                                             const std::vector<std::string>& tokens) {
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

std::vector<Frame> framesOf(std::string_view text, std::int64_t chunkSize) {
    const ValidUtf8 valid(text);
    const std::vector<std::string> tokens = tokenize(valid.view());
    const BlockEnds blocks = blockEnds(valid.view(), tokens);
    return buildFrames(tokens, chunkSize, innerParagraphEnds(blocks.paragraphs, tokens));
}

/// Each section's first frame: the frame holding the section's first token.
std::vector<std::pair<std::int64_t, std::string>> sectionFramesOf(const Reading& reading,
                                                                  const TextStructure& structure) {
    std::vector<std::pair<std::int64_t, std::string>> out;
    for (auto& [token, title] :
         sectionStarts(ValidUtf8(reading.text).view(), reading.tokens, structure)) {
        const auto frame =
            std::upper_bound(reading.frames.begin(), reading.frames.end(), token,
                             [](std::int64_t t, const Frame& f) { return t < f.firstToken; });
        if (frame != reading.frames.begin()) {
            out.emplace_back((frame - 1)->index, std::move(title));
        }
    }
    return out;
}

}  // namespace

Reading buildReading(std::string text, std::int64_t chunkSize, double rhythmScale,
                     const std::optional<TextStructure>& structure, bool longerWordsStayLonger) {
    Reading reading;
    reading.text = std::move(text);
    reading.chunkSize = std::max<std::int64_t>(chunkSize, 1);
    reading.rhythmScale = rhythmScale;
    reading.tokens = tokenize(reading.text);
    // The block ends serve both the frames and the pause candidates.
    reading.blocks = structure
                         ? blockEnds(ValidUtf8(reading.text).view(), reading.tokens, *structure)
                         : blockEnds(reading.text, reading.tokens);
    reading.frames = buildFrames(reading.tokens, reading.chunkSize,
                                 innerParagraphEnds(reading.blocks.paragraphs, reading.tokens));
    if (structure) {
        reading.sectionFrames = sectionFramesOf(reading, *structure);
    }
    if (longerWordsStayLonger) {
        reading.wordScales = wordScales(reading.frames, reading.tokens);
    }
    reading.plannedTotal = PlannedTotal(reading.frames, rhythmScale, reading.wordScales);
    reading.wordCount = countWordTokens(reading.tokens);
    reading.resolvedCandidates =
        resolveCandidates(detectCandidates(reading.tokens, reading.blocks));
    return reading;
}

std::string leadInPreview(std::string_view text, std::int64_t chunkSize) {
    // The frames of a growing opening of the text, until the opening holds enough frames past the
    // three shown that cutting the text where it ends cannot change them.
    constexpr std::size_t enoughFrames = 6;
    chunkSize = std::max<std::int64_t>(chunkSize, 1);
    for (std::size_t length = 256;; length *= 4) {
        const std::vector<Frame> frames = framesOf(opening(text, length), chunkSize);
        if (length >= text.size() || frames.size() >= enoughFrames) {
            return leadInText(frames);
        }
    }
}

}  // namespace quillmark
