#pragma once

// The context line's text measurement with Qt, in the font the reader view draws it in.

#include <QFontMetricsF>

#include "engine/TextMeasurer.hpp"

namespace quillmark {

/// Widths in the 13 px system font of the context line (`contextFont`). Needs a
/// QGuiApplication.
class QtTextMeasurer final : public TextMeasurer {
  public:
    QtTextMeasurer();

    double width(std::string_view line) const override;

  private:
    QFontMetricsF metrics_;
};

}  // namespace quillmark
