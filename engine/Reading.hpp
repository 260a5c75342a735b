#pragma once

// What a text gives a reading before a speed or a pause mode is chosen: the tokens, the block
// ends, the frames, the word count and the resolved pause candidates. A pure function of the
// text, the chunk size and the rhythm, so it may be built on any thread; the player plans the
// pauses and times the frames from it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/FrameTiming.hpp"
#include "pauses/Blocks.hpp"
#include "pauses/PauseCandidates.hpp"
#include "text/Frames.hpp"

namespace quillmark {

/// One text, built for reading.
struct Reading {
    std::int64_t chunkSize = 1;  ///< at least 1
    double rhythmScale = 1.0;
    FrameList frames;  ///< with the tokens and the text they were cut from
    BlockEnds blocks;
    std::int64_t wordCount = 0;
    std::vector<PauseCandidate> resolvedCandidates;  ///< kept so a speed change only replans
    PlannedTotal plannedTotal;
    std::vector<double> wordScales;  ///< each frame's; empty unless longer words stay longer
    /// Each section's first frame with its title, ascending; empty for a text without markup.
    std::vector<std::pair<std::int64_t, std::string>> sectionFrames;
};

/// Builds the reading of `text` (any bytes) with at most `chunkSize` words a frame (raised to
/// at least 1) and the punctuation pauses scaled by `rhythmScale`. The blocks and sections
/// come from `structure` when the text's markup gave it (a document), otherwise the blocks
/// from the text's lines. With `longerWordsStayLonger`, each frame's word time is scaled by its
/// words' lengths (`wordScales`).
Reading buildReading(std::string text, std::int64_t chunkSize, double rhythmScale,
                     const std::optional<TextStructure>& structure = std::nullopt,
                     bool longerWordsStayLonger = false);

/// `leadInText` of the frames of `buildReading(text, chunkSize, …)`, from the opening words alone,
/// so that it costs the same for any length of text.
std::string leadInPreview(std::string_view text, std::int64_t chunkSize);

}  // namespace quillmark
