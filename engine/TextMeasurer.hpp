#pragma once

// Width of text as the reader draws it, so that the engine can fit the context line without
// knowing about fonts.

#include <string_view>

#include "text/Text.hpp"

namespace quillmark {

/// Measures a one-line UTF-8 string in the context line's font.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;

    /// The width of `line` drawn on one line, in points.
    virtual double width(std::string_view line) const = 0;
};

/// A fixed width for every character (grapheme cluster): for tests and headless tools.
class FixedWidthTextMeasurer final : public TextMeasurer {
  public:
    explicit FixedWidthTextMeasurer(double widthPerCharacter)
        : widthPerCharacter_(widthPerCharacter) {}

    double width(std::string_view line) const override {
        const ValidUtf8 valid(line);
        return static_cast<double>(clusterCount(valid.view())) * widthPerCharacter_;
    }

  private:
    double widthPerCharacter_;
};

}  // namespace quillmark
