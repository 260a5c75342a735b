/*
 * Works out how long frames stay on screen, one at a time and summed over a list. A frame's
 * duration is its punctuation pause, its stretched word time and the smart pauses in its token
 * range. PlannedTotal gives the same sum without the ease-in, from running sums kept at every 64th
 * frame. Both must round at the same points, or the total drifts away from what is played.
 */
#include "engine/FrameTiming.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "text/Text.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

constexpr double msPerMinute = 60000.0;
// The start speed and the gain add up to 1, so the ramp meets full speed without a jump.
constexpr double easeInStartSpeed = 0.6;
constexpr double easeInGain = 0.4;

}  // namespace

// Needs a wpm above 0. The rounding comes before any multiplication by a word count, so three
// words at 350 take 3 * 171 = 513 ms, not 514.
std::int64_t msPerWord(std::int64_t wpm) {
    return std::llround(msPerMinute / static_cast<double>(wpm));
}

// Only the strongest flag counts: a frame that ends both a sentence and a paragraph pauses 350 ms,
// not 550.
std::int64_t punctuationPauseMs(const FrameList::Span& frame, double rhythmScale) {
    const double pause = frame.endsParagraph  ? 350.0
                         : frame.endsSentence ? 200.0
                         : frame.endsClause   ? 100.0
                                              : 0.0;
    return std::llround(pause * rhythmScale);
}

std::int64_t smartPauseMs(const FrameList::Span& frame, const PauseMsByBoundaryIndex& pauses) {
    std::int64_t sum = 0;
    for (auto it = pauses.lowerBound(frame.firstToken);
         it != pauses.end() && it->first <= frame.lastToken; ++it) {
        sum += it->second;
    }
    return sum;
}

// The speed, not the stretch, grows evenly: after 7.5 s it is 0.5 * 0.4 + 0.6 = 0.8, a stretch of
// 1.25.
double rampFactor(bool speedRamp, double playingSeconds) {
    if (!speedRamp) {
        return 1.0;
    }
    const double x = playingSeconds / easeInSeconds;
    if (x < 0) {
        return 1.0 / easeInStartSpeed;
    }
    return 1.0 / (std::min(x, 1.0) * easeInGain + easeInStartSpeed);
}

std::int64_t frameDurationMs(const FrameList::Span& frame, std::int64_t wpm,
                             const PauseMsByBoundaryIndex& pauses, double rhythmScale,
                             double rampFactor, double wordScale) {
    const std::int64_t base = frame.wordsInFrame * msPerWord(wpm);
    // Three words at 350 wpm with a stretch of 1.25 take 513 * 1.25 = 641.25, rounded to 641 ms,
    // before the pauses are added.
    return punctuationPauseMs(frame, rhythmScale) +
           std::llround(static_cast<double>(base) * rampFactor * wordScale) +
           smartPauseMs(frame, pauses);
}

double wordLengthFactor(std::string_view validUtf8) {
    constexpr std::size_t plainLength = 8;
    const std::size_t length = clusterCount(validUtf8);
    if (length <= plainLength) {
        return 1.0;
    }
    // 13 clusters give 1 + 0.04 * 5 = 1.2; the cap is reached at 23.
    return std::min(1.0 + 0.04 * static_cast<double>(length - plainLength), 1.6);
}

std::vector<double> wordScales(const FrameList& frames) {
    std::vector<double> scales;
    scales.reserve(frames.size());
    const TokenList& tokens = frames.tokens();
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const FrameList::Span& frame = frames.span(f);
        double sum = 0;
        std::int64_t words = 0;
        for (std::size_t i = frame.firstToken; i <= frame.lastToken; ++i) {
            const std::string_view token = tokens[i];
            if (isWordToken(token)) {
                sum += wordLengthFactor(token);
                ++words;
            }
        }
        // A mean, because the word count already multiplies the time: words with factors 1.0 and
        // 1.2 give the frame 1.1.
        scales.push_back(words > 0 ? sum / static_cast<double>(words) : 1.0);
    }
    return scales;
}

PlannedTotal::PlannedTotal(const FrameList& frames, double rhythmScale,
                           std::vector<double> wordScales)
    : rhythmScale_(rhythmScale), wordScales_(std::move(wordScales)) {
    // Summed from the end, so that each kept sum covers the frames from its own on.
    sumsFromStride_.resize((frames.size() + stride - 1) / stride + 1);
    Sums sums;
    for (std::size_t i = frames.size(); i-- > 0;) {
        const FrameList::Span& frame = frames.span(i);
        sums.words += frame.wordsInFrame;
        sums.punctuationMs += punctuationPauseMs(frame, rhythmScale);
        // Stored after frame i is added, so the entry includes its own frame.
        if (i % stride == 0) {
            sumsFromStride_[i / stride] = sums;
        }
    }
}

PlannedTotal::Sums PlannedTotal::sumsFrom(const FrameList& frames, std::size_t from) const {
    // Rounds up to the next kept sum. From frame 70 that is entry 2, for frame 128, and the loop
    // adds frames 70 to 127.
    const std::size_t next = std::min((from + stride - 1) / stride, sumsFromStride_.size() - 1);
    Sums sums = sumsFromStride_[next];
    for (std::size_t i = from; i < std::min(next * stride, frames.size()); ++i) {
        sums.words += frames.span(i).wordsInFrame;
        sums.punctuationMs += punctuationPauseMs(frames.span(i), rhythmScale_);
    }
    return sums;
}

std::int64_t PlannedTotal::ms(const FrameList& frames, std::int64_t wpm,
                              const PauseMsByBoundaryIndex& pauses) const {
    return msFrom(frames, 0, wpm, pauses);
}

std::int64_t PlannedTotal::msFrom(const FrameList& frames, std::int64_t frameIndex,
                                  std::int64_t wpm, const PauseMsByBoundaryIndex& pauses) const {
    const auto count = static_cast<std::int64_t>(frames.size());
    // Frame 0 of an empty list ends here, before the kept sums are read; a default-made
    // PlannedTotal has none.
    if (frameIndex >= count) {
        return 0;
    }
    const auto from = static_cast<std::size_t>(std::max<std::int64_t>(frameIndex, 0));
    std::int64_t total = 0;
    // Without scales each frame's word time is a whole number, so multiplying the summed words
    // gives exactly the sum over the frames.
    if (wordScales_.empty()) {
        const Sums sums = sumsFrom(frames, from);
        total = sums.punctuationMs + sums.words * msPerWord(wpm);
    } else {
        // Rounded frame by frame, as each frame's duration is.
        total = sumsFrom(frames, from).punctuationMs;
        for (std::size_t i = from; i < frames.size(); ++i) {
            total += std::llround(
                static_cast<double>(frames.span(i).wordsInFrame * msPerWord(wpm)) * wordScales_[i]);
        }
    }
    // Walk the pauses and the frames' token ranges together; both ascend.
    std::size_t frame = from;
    for (auto pause = pauses.lowerBound(frames.span(from).firstToken); pause != pauses.end();
         ++pause) {
        const auto& [index, pauseMs] = *pause;
        while (frame < frames.size() && frames.span(frame).lastToken < index) {
            ++frame;
        }
        if (frame == frames.size()) {
            break;
        }
        // A pause at a token between two frames belongs to neither and is not counted, just as
        // smartPauseMs would not find it.
        if (frames.span(frame).firstToken <= index) {
            total += pauseMs;
        }
    }
    return total;
}

// 100 words at 350 wpm take 17100 ms; with 2900 ms of pauses the total is 20000 ms, which makes
// 300 wpm.
std::int64_t effectiveWpm(std::int64_t wordCount, std::int64_t plannedTotalMs, std::int64_t wpm) {
    if (plannedTotalMs < 1 || wordCount < 1) {
        return wpm;
    }
    return std::llround(static_cast<double>(wordCount) /
                        (static_cast<double>(plannedTotalMs) / msPerMinute));
}

}  // namespace quillmark
