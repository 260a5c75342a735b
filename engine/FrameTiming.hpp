#pragma once

// How long each frame stays on screen: the word time at the current speed (stretched while the
// speed eases in), a punctuation pause chosen by the frame's end flags and the smart pauses
// planned inside its token range.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pauses/BoundaryMap.hpp"
#include "text/Frames.hpp"

namespace quillmark {

/// Smart pauses by token boundary index, as a pause plan holds them.
using PauseMsByBoundaryIndex = BoundaryMap;

/// Length of the ease-in, in seconds of playing time.
inline constexpr double easeInSeconds = 15.0;

/// One word's time at `wpm`, rounded to whole milliseconds (171 at 350, 188 at 320).
std::int64_t msPerWord(std::int64_t wpm);

/// The pause after the frame's end: 350 ms for a paragraph end, 200 for a sentence end, 100 for
/// a clause end, times `rhythmScale`.
std::int64_t punctuationPauseMs(const FrameList::Span& frame, double rhythmScale);

/// The smart pauses at every token index from the frame's first through its last token.
std::int64_t smartPauseMs(const FrameList::Span& frame, const PauseMsByBoundaryIndex& pauses);

/// The stretch of the word time during the ease-in after `playingSeconds` of playing: from
/// 1 / 0.6 at the start down to 1 at 15 s and after; 1 when the ease-in is off.
double rampFactor(bool speedRamp, double playingSeconds);

/// The frame's duration; `rampFactor` and `wordScale` stretch only the word time, never the
/// pauses.
std::int64_t frameDurationMs(const FrameList::Span& frame, std::int64_t wpm,
                             const PauseMsByBoundaryIndex& pauses, double rhythmScale,
                             double rampFactor, double wordScale = 1.0);

/// How much longer a word of `validUtf8` stays when longer words stay longer: 1 up to 8
/// characters, then 0.04 more for each one past 8, at most 1.6.
double wordLengthFactor(std::string_view validUtf8);

/// Each frame's word time scale when longer words stay longer: the mean of its words'
/// `wordLengthFactor` (1 for a frame of no word).
std::vector<double> wordScales(const FrameList& frames);

/// The sum of a frame list's durations without the ease-in, at any speed and plan. What does
/// not depend on them (the words and the punctuation pauses) is summed once, so a speed change
/// costs one pass over the chosen pauses, not one over every frame. Equal to the sum of
/// `frameDurationMs` with no stretch because the ranges of a frame list never overlap. The sums
/// are kept at every 64th frame only, so they cost next to nothing beside the frames; a sum from
/// another frame adds the frames up to the next of them.
class PlannedTotal {
  public:
    PlannedTotal() = default;
    /// `wordScales`: each frame's word time scale, or empty for none (every frame's 1), the
    /// case whose speed changes cost no pass over the frames.
    PlannedTotal(const FrameList& frames, double rhythmScale, std::vector<double> wordScales = {});

    /// The total of `frames`, the list this was made from.
    std::int64_t ms(const FrameList& frames, std::int64_t wpm,
                    const PauseMsByBoundaryIndex& pauses) const;
    /// The same for the frames from `frameIndex` on (0 past the last).
    std::int64_t msFrom(const FrameList& frames, std::int64_t frameIndex, std::int64_t wpm,
                        const PauseMsByBoundaryIndex& pauses) const;

  private:
    /// The words and punctuation pauses of the frames from a frame on.
    struct Sums {
        std::int64_t words = 0;
        std::int64_t punctuationMs = 0;
    };
    Sums sumsFrom(const FrameList& frames, std::size_t from) const;

    static constexpr std::size_t stride = 64;
    double rhythmScale_ = 1.0;
    std::vector<Sums> sumsFromStride_;  ///< from frame 0, 64, 128, …, and past the last
    std::vector<double> wordScales_;
};

/// The speed the reader really gets once all pauses are counted; `wpm` when there is nothing
/// to read.
std::int64_t effectiveWpm(std::int64_t wordCount, std::int64_t plannedTotalMs, std::int64_t wpm);

}  // namespace quillmark
