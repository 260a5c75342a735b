#pragma once

// The word line of a frame: its text as drawn, the focus character in it, and its layout in the
// word area, one bidirectional line whose focus character's centre lies on the focus column.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QTextLayout>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "text/Frames.hpp"

class QPainter;

namespace quillmark {

/// A frame text as it is drawn (the marks of each cluster capped by `withMarksCapped`) and the
/// place of its focus character.
struct WordLine {
    std::string text;
    std::size_t focusBegin = 0;       ///< byte range of the focus character in `text`,
    std::size_t focusEnd = 0;         ///< empty for an empty text
    std::int64_t characterCount = 0;  ///< n, in characters (grapheme clusters)
    std::int64_t focusIndex = 0;      ///< i = min(orpIndex, max(n − 1, 0))

    std::string_view focus() const {
        return std::string_view(text).substr(focusBegin, focusEnd - focusBegin);
    }

    bool operator==(const WordLine&) const = default;
};

/// The word line of `frame`, its focus position clamped to the last character.
WordLine wordLine(const Frame& frame);

/// A word line laid out in the word area `area`, whose middle is the focus column. The line is
/// shaped once in `font`; the focus character's centre, where the layout draws its cluster, lies
/// on the column. A line too wide for either side of the column is laid out again in a smaller
/// size until it fits, down to half the font's size; past that it is clipped at the area's edges.
class WordLineLayout {
  public:
    WordLineLayout(const WordLine& line, const QFont& font, const QRectF& area);

    /// Draws the line in `color` and its focus character in `focus`: the shaped line is drawn
    /// once around the focus cluster and once through a clip to the cluster's area, so joined
    /// letters keep their forms.
    void draw(QPainter& painter, const QColor& color, const QColor& focus) const;

    /// The pixel size the line is drawn in.
    int pixelSize() const { return pixelSize_; }
    /// The line's box (its advance, its height), in the area's coordinates.
    QRectF lineRect() const { return lineRect_; }
    /// The y of the line's baseline.
    double baseline() const { return baseline_; }
    /// The focus character's advance over the area's height; empty for an empty line.
    QRectF focusRect() const { return focusRect_; }
    /// Whether the line runs past the area's edges even at the smallest size, and is clipped.
    bool clipped() const { return clipped_; }

  private:
    QRectF area_;
    std::unique_ptr<QTextLayout> layout_;
    int pixelSize_ = 0;
    QRectF lineRect_;
    double baseline_ = 0;
    QRectF focusRect_;
    bool clipped_ = false;
};

}  // namespace quillmark
