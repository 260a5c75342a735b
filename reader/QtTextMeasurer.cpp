/*
 * Measures a line in the context font after capping its marks, so the width matches the drawn
 * text.
 */
#include "reader/QtTextMeasurer.hpp"

#include <QString>

#include "reader/ReaderStyle.hpp"
#include "text/Text.hpp"

namespace quillmark {

QtTextMeasurer::QtTextMeasurer() : metrics_(contextFont()) {}

double QtTextMeasurer::width(std::string_view line) const {
    return metrics_.horizontalAdvance(QString::fromStdString(withMarksCapped(line)));
}

}  // namespace quillmark
