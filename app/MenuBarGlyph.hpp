#pragma once

// The tray item's image: a quill over the line it writes, drawn in code so it stays crisp at
// every size the panels ask for.

#include <QIcon>
#include <QImage>
#include <QPainterPath>

namespace quillmark {

/// The glyph's shapes in a square of side `side` at the origin, drawn on a 16-unit grid.
QPainterPath menuBarGlyphPath(double side);

/// The glyph at `side` × `side` pixels on transparency: white shapes outlined in near-black, so
/// that it reads on light and dark panels alike.
QImage menuBarGlyphImage(int side);

/// "MenuBarGlyph": the glyph at the sizes trays use, 16 to 64 pixels.
QIcon menuBarGlyph();

}  // namespace quillmark
