#include "engine/ReaderTexts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quillmark {
namespace {

/// Seconds as whole seconds, halves away from zero; NaN and negatives read as 0, and the count
/// stops far beyond any reading instead of overflowing.
long long wholeSeconds(double seconds) {
    constexpr double limit = 1e15;
    if (!(seconds > 0)) {
        return 0;
    }
    return std::llround(std::min(seconds, limit));
}

}  // namespace

std::string stateText(bool finished, bool isPlaying) {
    if (finished) {
        return "Done";
    }
    return isPlaying ? "Reading" : "Paused";
}

std::string speedText(std::int64_t wpm, std::int64_t effectiveWpm) {
    return std::to_string(wpm) + " wpm \u00B7 " + std::to_string(effectiveWpm) + " effective";
}

std::string readingTimeText(double seconds) {
    const long long total = wholeSeconds(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    return text;
}

std::int64_t summaryWpm(std::int64_t wordCount, double readingSeconds) {
    const long long shown = wholeSeconds(readingSeconds);
    const double seconds = shown > 0 ? static_cast<double>(shown) : readingSeconds;
    if (!(seconds > 0)) {
        return 0;
    }
    return std::llround(static_cast<double>(wordCount) * 60.0 / seconds);
}

std::string summaryText(std::int64_t wordCount, double readingSeconds) {
    return std::to_string(wordCount) + (wordCount == 1 ? " word" : " words") + " \u00B7 " +
           readingTimeText(readingSeconds) + " \u00B7 " +
           std::to_string(summaryWpm(wordCount, readingSeconds)) + " effective wpm";
}

std::string leadInText(const std::vector<Frame>& frames) {
    std::string text;
    const std::size_t count = std::min<std::size_t>(frames.size(), 3);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += frames[i].text;
    }
    return text;
}

}  // namespace quillmark
