#include "reader/WordLine.hpp"

#include <QFontInfo>
#include <QGlyphRun>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <vector>

#include "reader/BidiLine.hpp"
#include "text/Text.hpp"

namespace quillmark {
namespace {

/// The number of UTF-16 units of the UTF-8 text `utf8`.
int utf16Length(std::string_view utf8) {
    return static_cast<int>(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).size());
}

/// Where the glyphs of the characters [from, from + length) of `layout` are drawn, horizontally.
std::pair<double, double> horizontalExtent(const QTextLayout& layout, int from, int length) {
    QRectF box;
    for (const QGlyphRun& run : layout.glyphRuns(from, length)) {
        box |= run.boundingRect();
    }
    return {box.left(), box.right()};
}

}  // namespace

WordLine wordLine(const Frame& frame) {
    const std::string text = withMarksCapped(frame.text);
    const std::vector<Cluster> characters = clusters(text);

    WordLine line;
    line.characterCount = static_cast<std::int64_t>(characters.size());
    line.focusIndex = std::min(std::max<std::int64_t>(frame.orpIndex, 0),
                               std::max<std::int64_t>(line.characterCount - 1, 0));
    if (!characters.empty()) {
        const Cluster& focus = characters[static_cast<std::size_t>(line.focusIndex)];
        line.focusBegin = focus.begin;
        line.focusEnd = focus.end;
    }
    line.text = text;
    return line;
}

WordLineLayout::WordLineLayout(const WordLine& line, const QFont& font, const QRectF& area)
    : area_(area) {
    const QString text = QString::fromStdString(line.text);
    const int focusFrom = utf16Length(std::string_view(line.text).substr(0, line.focusBegin));
    const int focusLength = utf16Length(line.focus());
    const double half = area.width() / 2;
    const int full = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const int smallest = (full + 1) / 2;

    QFont sized = font;
    double left = 0;
    double right = 0;
    double width = 0;
    for (int size = full;;) {
        sized.setPixelSize(size);
        layout_ = layOutBidiLine(text, sized);
        std::tie(left, right) = horizontalExtent(*layout_, focusFrom, focusLength);
        width = layout_->lineCount() > 0 ? layout_->lineAt(0).naturalTextWidth() : 0;
        const double centre = (left + right) / 2;
        const double reach = std::max(centre, width - centre);
        pixelSize_ = size;
        clipped_ = reach > half;
        if (!clipped_ || size == smallest) {
            break;
        }
        // The layout scales about in proportion to the size; step down at least one pixel.
        const auto proportional = static_cast<int>(std::floor(size * half / reach));
        size = std::max(smallest, std::min(size - 1, proportional));
    }

    // Centred on the line's own height: a fallback font for a script the word font lacks may
    // stand taller than the word font.
    const double ascent = layout_->lineCount() > 0 ? layout_->lineAt(0).ascent() : 0;
    const double height = layout_->lineCount() > 0 ? ascent + layout_->lineAt(0).descent() : 0;
    const double x = area.center().x() - (left + right) / 2;
    const double y = area.center().y() - height / 2;
    lineRect_ = QRectF(x, y, width, height);
    baseline_ = y + ascent;
    focusRect_ =
        focusLength > 0 ? QRectF(x + left, area.top(), right - left, area.height()) : QRectF();
}

void WordLineLayout::draw(QPainter& painter, const QColor& color, const QColor& focus) const {
    if (focusRect_.isEmpty()) {
        return;
    }
    const QPointF origin = lineRect_.topLeft();
    // Whole pixels, over the painter's whole height: a pixel of the focus cluster's column,
    // marks stacked on it included, is drawn in the focus colour alone.
    const QRect window = painter.window();
    const QRect focusRect = focusRect_.toAlignedRect();
    const QRegion focusPixels(focusRect.left(), window.top(), focusRect.width(), window.height());
    const QRegion bounds(clipped_ ? area_.toAlignedRect() : window);
    painter.save();
    painter.setClipRegion(bounds.subtracted(focusPixels), Qt::IntersectClip);
    painter.setPen(color);
    layout_->draw(&painter, origin);
    painter.restore();

    painter.save();
    painter.setClipRegion(bounds.intersected(focusPixels), Qt::IntersectClip);
    painter.setPen(focus);
    layout_->draw(&painter, origin);
    painter.restore();
}

}  // namespace quillmark
