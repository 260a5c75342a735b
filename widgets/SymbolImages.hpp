#pragma once

// Our own small set of symbol images, drawn as paths and looked up by symbol name: the reader's
// controls ("gobackward", "backward.end", "play.fill", "pause.fill", "forward.end", "minus",
// "plus") and the tour's pages ("cursorarrow.and.square.on.square.dashed", "keyboard",
// "play.circle").

#include <QPainterPath>

#include <optional>
#include <span>
#include <string_view>

class QColor;
class QPainter;
class QRectF;

namespace quillmark {

/// The side of the square every symbol is designed in.
inline constexpr double symbolDesignSize = 24.0;

/// The names of the symbols in the set.
std::span<const std::string_view> symbolNames();

/// The outline of symbol `name` in its 24-unit design square, lines `lineWidth` units wide (the
/// symbol's weight), as one path to fill; none for a name outside the set.
std::optional<QPainterPath> symbolPath(std::string_view name, double lineWidth);

/// Fills `path`, a symbol outline, scaled from its design square to a square of the shorter
/// side of `box`, centred in `box`.
void drawSymbol(QPainter& painter, const QPainterPath& path, const QRectF& box,
                const QColor& color);

}  // namespace quillmark
