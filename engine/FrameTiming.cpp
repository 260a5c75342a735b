#include "engine/FrameTiming.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "text/Text.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

constexpr double msPerMinute = 60000.0;
constexpr double easeInStartSpeed = 0.6;
constexpr double easeInGain = 0.4;

}  // namespace

std::int64_t msPerWord(std::int64_t wpm) {
    return std::llround(msPerMinute / static_cast<double>(wpm));
}

std::int64_t punctuationPauseMs(const Frame& frame, double rhythmScale) {
    const double pause = frame.endsParagraph  ? 350.0
                         : frame.endsSentence ? 200.0
                         : frame.endsClause   ? 100.0
                                              : 0.0;
    return std::llround(pause * rhythmScale);
}

std::int64_t smartPauseMs(const Frame& frame, const PauseMsByBoundaryIndex& pauses) {
    std::int64_t sum = 0;
    for (auto it = pauses.lowerBound(frame.firstToken);
         it != pauses.end() && it->first <= frame.lastToken; ++it) {
        sum += it->second;
    }
    return sum;
}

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

std::int64_t frameDurationMs(const Frame& frame, std::int64_t wpm,
                             const PauseMsByBoundaryIndex& pauses, double rhythmScale,
                             double rampFactor, double wordScale) {
    const std::int64_t base = frame.wordsInFrame * msPerWord(wpm);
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
    return std::min(1.0 + 0.04 * static_cast<double>(length - plainLength), 1.6);
}

std::vector<double> wordScales(const std::vector<Frame>& frames,
                               const std::vector<std::string>& tokens) {
    std::vector<double> scales;
    scales.reserve(frames.size());
    for (const Frame& frame : frames) {
        double sum = 0;
        std::int64_t words = 0;
        for (std::int64_t i = frame.firstToken; i <= frame.lastToken; ++i) {
            const std::string& token = tokens.at(static_cast<std::size_t>(i));
            if (isWordToken(token)) {
                sum += wordLengthFactor(token);
                ++words;
            }
        }
        scales.push_back(words > 0 ? sum / static_cast<double>(words) : 1.0);
    }
    return scales;
}

PlannedTotal::PlannedTotal(const std::vector<Frame>& frames, double rhythmScale,
                           std::vector<double> wordScales)
    : wordScales_(std::move(wordScales)) {
    if (!wordScales_.empty()) {
        words_.reserve(frames.size());
        for (const Frame& frame : frames) {
            words_.push_back(frame.wordsInFrame);
        }
    }
    ranges_.reserve(frames.size());
    wordsBefore_.reserve(frames.size() + 1);
    punctuationMsBefore_.reserve(frames.size() + 1);
    for (const Frame& frame : frames) {
        wordsBefore_.push_back(wordsBefore_.back() + frame.wordsInFrame);
        punctuationMsBefore_.push_back(punctuationMsBefore_.back() +
                                       punctuationPauseMs(frame, rhythmScale));
        ranges_.emplace_back(frame.firstToken, frame.lastToken);
    }
}

std::int64_t PlannedTotal::ms(std::int64_t wpm, const PauseMsByBoundaryIndex& pauses) const {
    return msFrom(0, wpm, pauses);
}

std::int64_t PlannedTotal::msFrom(std::int64_t frameIndex, std::int64_t wpm,
                                  const PauseMsByBoundaryIndex& pauses) const {
    const auto count = static_cast<std::int64_t>(ranges_.size());
    if (frameIndex >= count) {
        return 0;
    }
    const auto from = static_cast<std::size_t>(std::max<std::int64_t>(frameIndex, 0));
    std::int64_t total = punctuationMsBefore_.back() - punctuationMsBefore_[from];
    if (wordScales_.empty()) {
        total += (wordsBefore_.back() - wordsBefore_[from]) * msPerWord(wpm);
    } else {
        // Rounded frame by frame, as each frame's duration is.
        for (std::size_t i = from; i < words_.size(); ++i) {
            total += std::llround(static_cast<double>(words_[i] * msPerWord(wpm)) * wordScales_[i]);
        }
    }
    // Walk the pauses and the ranges together; both ascend.
    auto range = ranges_.begin() + static_cast<std::ptrdiff_t>(from);
    for (auto pause = pauses.lowerBound(range->first); pause != pauses.end(); ++pause) {
        const auto& [index, pauseMs] = *pause;
        while (range != ranges_.end() && range->second < index) {
            ++range;
        }
        if (range == ranges_.end()) {
            break;
        }
        if (range->first <= index) {
            total += pauseMs;
        }
    }
    return total;
}

std::int64_t effectiveWpm(std::int64_t wordCount, std::int64_t plannedTotalMs, std::int64_t wpm) {
    if (plannedTotalMs < 1 || wordCount < 1) {
        return wpm;
    }
    return std::llround(static_cast<double>(wordCount) /
                        (static_cast<double>(plannedTotalMs) / msPerMinute));
}

}  // namespace quillmark
