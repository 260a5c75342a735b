#include "reader/ReaderStyle.hpp"

#include <QFontDatabase>

namespace quillmark {

QFont systemFont(int pixelSize, QFont::Weight weight, bool monospaced) {
    QFont font = QFontDatabase::systemFont(monospaced ? QFontDatabase::FixedFont
                                                      : QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

const QFont& wordFont() {
    static const QFont font = systemFont(44, QFont::Medium, true);
    return font;
}

const QFont& contextFont() {
    static const QFont font = systemFont(13, QFont::Normal);
    return font;
}

QColor focusColor() {
    return QColor::fromRgbF(0.95f, 0.30f, 0.30f);
}

QColor white(double opacity) {
    return QColor::fromRgbF(1.0f, 1.0f, 1.0f, static_cast<float>(opacity));
}

}  // namespace quillmark
