#pragma once

// The reader's fixed fonts and colours. Sizes are in device-independent pixels, one to a point.

#include <QColor>
#include <QFont>

#include <cstdint>
#include <string_view>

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

/// The colours the reader panel is painted in: its body, the ink of its texts and lines (drawn
/// at several opacities), and the focus character's colour.
struct ReaderLook {
    QColor body;
    QColor inkColor;
    QColor focus;
    /// High contrast strengthens every faint ink (an opacity o is drawn at its square root)
    /// while keeping their order, so that what is fainter still reads as fainter.
    bool strongInk = false;
    /// The text size: the panel and every size in it, 0.8 to 2 (1: as specified).
    double scale = 1;

    /// The ink at `opacity` (0 to 1), strengthened for `strongInk`.
    QColor ink(double opacity) const;

    friend bool operator==(const ReaderLook&, const ReaderLook&) = default;
};

/// The panel's colours as stored ("dark", "light", "highContrast", "desktop") and the focus
/// colour as stored ("red", "blue", "orange": each distinct from the panel's ink for the common
/// colour-vision deficiencies); an unknown value reads as the default, the specified dark panel
/// with the red focus. "desktop" takes the dark or the light panel as `desktopIsDark` says.
ReaderLook readerLook(std::string_view panelColors, std::string_view focus, bool desktopIsDark);

/// The panel's scale for a stored text size in percent, kept within 80 to 200.
double readerScale(std::int64_t percent);

}  // namespace quillmark
