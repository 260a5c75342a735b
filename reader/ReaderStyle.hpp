#pragma once

// The reader's fixed fonts and colours. Sizes are in device-independent pixels, one to a point.

#include <QColor>
#include <QFont>

namespace quillmark {

/// The system font (or its monospaced design) at `pixelSize`, with `weight`.
QFont systemFont(int pixelSize, QFont::Weight weight, bool monospaced = false);

/// The word line's font: monospaced system font, 44 px, medium. Created once.
const QFont& wordFont();

/// The context line's font, the 13 px system font, which the context measurer measures too.
const QFont& contextFont();

/// The focus character's red.
QColor focusColor();

/// White at `opacity` (0 to 1).
QColor white(double opacity);

}  // namespace quillmark
