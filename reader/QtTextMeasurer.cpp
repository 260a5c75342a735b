#include "reader/QtTextMeasurer.hpp"

#include <QString>

#include "reader/ReaderStyle.hpp"

namespace quillmark {

QtTextMeasurer::QtTextMeasurer() : metrics_(contextFont()) {}

double QtTextMeasurer::width(std::string_view line) const {
    return metrics_.horizontalAdvance(
        QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

}  // namespace quillmark
