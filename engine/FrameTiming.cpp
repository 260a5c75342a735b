#include "engine/FrameTiming.hpp"

#include <algorithm>
#include <cmath>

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
                             double rampFactor) {
    const std::int64_t base = frame.wordsInFrame * msPerWord(wpm);
    return punctuationPauseMs(frame, rhythmScale) +
           std::llround(static_cast<double>(base) * rampFactor) + smartPauseMs(frame, pauses);
}

PlannedTotal::PlannedTotal(const std::vector<Frame>& frames, double rhythmScale) {
    ranges_.reserve(frames.size());
    for (const Frame& frame : frames) {
        words_ += frame.wordsInFrame;
        punctuationMs_ += punctuationPauseMs(frame, rhythmScale);
        ranges_.emplace_back(frame.firstToken, frame.lastToken);
    }
}

std::int64_t PlannedTotal::ms(std::int64_t wpm, const PauseMsByBoundaryIndex& pauses) const {
    std::int64_t total = words_ * msPerWord(wpm) + punctuationMs_;
    // Walk the pauses and the ranges together; both ascend.
    auto range = ranges_.begin();
    for (const auto& [index, pauseMs] : pauses) {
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
