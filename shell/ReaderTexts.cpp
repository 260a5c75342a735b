/*
 * Words the reader's state, speeds and times under the "Reader" context. Numbers are filled in
 * after the translation, so a translation can move them, and the longer lines are put together
 * from the shorter ones. Times shown as minutes and seconds go through `wholeSeconds`, which also
 * gives the summary's speed its divisor.
 */
#include "shell/ReaderTexts.hpp"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace quillmark {
namespace {

/// Seconds as whole seconds, halves away from zero; NaN and negatives read as 0, and the count
/// stops far beyond any reading instead of overflowing.
long long wholeSeconds(double seconds) {
    // Well inside `long long`, so `llround` gets a value it can represent.
    constexpr double limit = 1e15;
    // Negated so that NaN, which fails every comparison, also gives 0.
    if (!(seconds > 0)) {
        return 0;
    }
    return std::llround(std::min(seconds, limit));
}

}  // namespace

std::string finishedHintText() {
    return QCoreApplication::translate("Reader", "space replay · ← back a sentence · esc close")
        .toStdString();
}

std::string closeHintText() {
    return QCoreApplication::translate("Reader", "esc closes").toStdString();
}

std::string terminalControlsText(bool isPlaying) {
    return (isPlaying
                ? QCoreApplication::translate("Reader", "↩ replay  ← prev  space pause  → next")
                : QCoreApplication::translate("Reader", "↩ replay  ← prev  space play   → next"))
        .toStdString();
}

std::string stateText(bool finished, bool isPlaying) {
    if (finished) {
        return QCoreApplication::translate("Reader", "Done").toStdString();
    }
    return (isPlaying ? QCoreApplication::translate("Reader", "Reading")
                      : QCoreApplication::translate("Reader", "Paused"))
        .toStdString();
}

std::string speedText(std::int64_t wpm, std::int64_t effectiveWpm) {
    return QCoreApplication::translate("Reader", "%1 wpm · %2 effective")
        .arg(wpm)
        .arg(effectiveWpm)
        .toStdString();
}

std::string stateAndSectionText(bool finished, bool isPlaying, std::string_view sectionTitle) {
    std::string text = stateText(finished, isPlaying);
    if (!sectionTitle.empty()) {
        text += " \u00B7 ";
        text += sectionTitle;
    }
    return text;
}

std::string speedAndTimeLeftText(std::int64_t wpm, std::int64_t effectiveWpm,
                                 std::int64_t timeLeftMs) {
    // 245000 ms become 245.0 s and read as "4:05 left".
    return speedText(wpm, effectiveWpm) + " \u00B7 " +
           QCoreApplication::translate("Reader", "%1 left")
               .arg(QString::fromStdString(
                   readingTimeText(static_cast<double>(timeLeftMs) / 1000.0)))
               .toStdString();
}

std::string leadInShown(const Player& player) {
    const auto frames = static_cast<std::int64_t>(player.frames().size());
    // A percentage needs an offer and built frames to measure it on; otherwise the plain lead-in
    // stands.
    if (!player.resumeOffer() || player.building() || frames == 0) {
        return player.leadIn();
    }
    const auto percent = std::llround(player.progressAt(*player.resumeOffer()) * 100);
    return QCoreApplication::translate("Reader", "Resume at %1 %").arg(percent).toStdString();
}

std::string readingTimeText(double seconds) {
    const long long total = wholeSeconds(seconds);
    // At the limit the minutes take 14 digits, so 48 bytes are ample.
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    return text;
}

std::int64_t summaryWpm(std::int64_t wordCount, double readingSeconds) {
    const long long shown = wholeSeconds(readingSeconds);
    // 412 words in 83.4 s divide by the 83 s shown: 24720 / 83 rounds to 298. A reading of 0.3 s
    // shows 0:00 and divides by 0.3 instead.
    const double seconds = shown > 0 ? static_cast<double>(shown) : readingSeconds;
    if (!(seconds > 0)) {
        return 0;
    }
    return std::llround(static_cast<double>(wordCount) * 60.0 / seconds);
}

std::string summaryText(std::int64_t wordCount, double readingSeconds) {
    // Qt picks the plural form from an `int`, so a larger count is held at the top of that range
    // instead of wrapping.
    const int count = static_cast<int>(std::clamp<std::int64_t>(wordCount, 0, INT32_MAX));
    return QCoreApplication::translate("Reader", "%n words · %1 · %2 effective wpm", nullptr, count)
        .arg(QString::fromStdString(readingTimeText(readingSeconds)))
        .arg(summaryWpm(wordCount, readingSeconds))
        .toStdString();
}

}  // namespace quillmark
