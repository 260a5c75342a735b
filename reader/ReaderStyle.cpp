/*
 * Supplies the reader's fonts and turns stored settings into colours and a scale. readerLook picks
 * a focus shade by name, then a body and ink to go with it; painting code later asks the look for
 * its ink at a given opacity. Unknown or out-of-range settings fall back to a default or the
 * nearest limit instead of failing.
 */
#include "reader/ReaderStyle.hpp"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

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

QColor ReaderLook::ink(double opacity) const {
    QColor color = inkColor;
    const double clamped = std::clamp(opacity, 0.0, 1.0);
    // The square root lifts faint inks most and keeps their order: 0.08 becomes about 0.28, 0.35
    // about 0.59, and 0 and 1 stay as they are.
    color.setAlphaF(static_cast<float>(strongInk ? std::sqrt(clamped) : clamped));
    return color;
}

double readerScale(std::int64_t percent) {
    // 125 gives 1.25, while 50 is raised to 0.8.
    return static_cast<double>(std::clamp<std::int64_t>(percent, 80, 200)) / 100.0;
}

ReaderLook readerLook(std::string_view panelColors, std::string_view focus, bool desktopIsDark) {
    struct FocusShades {
        std::string_view name;
        QColor onDark;
        QColor onLight;  ///< deeper, for the light body
    };
    // Red has to stay first, because an unknown focus name takes the first entry.
    const FocusShades shades[] = {
        {"red", focusColor(), QColor::fromRgbF(0.80f, 0.10f, 0.10f)},
        {"blue", QColor::fromRgbF(0.25f, 0.55f, 1.0f), QColor::fromRgbF(0.05f, 0.35f, 0.85f)},
        {"orange", QColor::fromRgbF(1.0f, 0.60f, 0.10f), QColor::fromRgbF(0.80f, 0.40f, 0.0f)},
    };
    const auto* shade = std::find_if(std::begin(shades), std::end(shades),
                                     [&](const FocusShades& s) { return s.name == focus; });
    if (shade == std::end(shades)) {
        shade = std::begin(shades);
    }
    if (panelColors == "light" || (panelColors == "desktop" && !desktopIsDark)) {
        return {QColor::fromRgbF(0.97f, 0.97f, 0.96f), QColor::fromRgbF(0.08f, 0.08f, 0.09f),
                shade->onLight};
    }
    if (panelColors == "highContrast") {
        return {Qt::black, Qt::white, shade->onDark, true};
    }
    // Reached by "dark", by "desktop" on a dark desktop and by unknown names. Like the other looks
    // it leaves `scale` at 1, so a caller that wants another text size sets it afterwards.
    return {QColor::fromRgbF(0.09f, 0.09f, 0.10f), Qt::white, shade->onDark};
}

}  // namespace quillmark
