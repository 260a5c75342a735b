#pragma once

// The context line's runs of text: the words before the frame, the frame's words and the words
// after it, fitted to one line.

#include <QString>

#include <vector>

#include "engine/Player.hpp"

class QFontMetricsF;

namespace quillmark {

/// A run of text drawn in white at `opacity`.
struct TextRun {
    QString text;
    double opacity = 1.0;

    bool operator==(const TextRun&) const = default;
};

/// The runs of `context` (before at 35 %, current at 95 %, after at 35 % opacity; empty pieces
/// left out; the marks of each cluster capped by `withMarksCapped`) as one line of at most `width`
/// in `metrics`: when the whole line is wider, it is cut at its end and "…" follows, in the opacity
/// of the run it cuts.
std::vector<TextRun> contextLineRuns(const Player::Context& context, const QFontMetricsF& metrics,
                                     double width);

}  // namespace quillmark
