#pragma once

// The context line's text measurement with Qt, in the font the reader view draws it in.

#include <QFontMetricsF>

#include "engine/TextMeasurer.hpp"

namespace quillmark {

/// Widths in the 13 px system font of the context line (`contextFont`), of the text as the
/// reader view draws it: the marks of each cluster capped by `withMarksCapped`. Needs a
/// QGuiApplication.
class QtTextMeasurer final : public TextMeasurer {
  public:
    QtTextMeasurer();

    double width(std::string_view line) const override;

  private:
    QFontMetricsF metrics_;
};

}  // namespace quillmark
