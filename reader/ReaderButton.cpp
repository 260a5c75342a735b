/*
 * Draws a symbol button whose path is built when the symbol changes and reused on each repaint.
 * Painting works in 28 × 24 units and lets the painter apply the look's scale.
 */
#include "reader/ReaderButton.hpp"

#include <QPainter>

#include <algorithm>

#include "reader/ContinuousCorners.hpp"
#include "reader/ReaderStyle.hpp"
#include "widgets/SymbolImages.hpp"

namespace quillmark {
namespace {

/// A 13 px semibold symbol: drawn in a 14 px square, its lines 2.6 design units wide.
constexpr double symbolBox = 14.0;
constexpr double symbolLineWidth = 2.6;

}  // namespace

ReaderButton::ReaderButton(std::string_view symbol, const QString& helpText, QWidget* parent)
    : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(width, height);
    setToolTip(helpText);
    setSymbol(symbol);
}

void ReaderButton::setSymbol(std::string_view symbol) {
    const auto names = symbolNames();
    const auto known = std::ranges::find(names, symbol);
    if (known == names.end() || *known == symbol_) {
        return;
    }
    // Keeps the table's own name, not the argument, whose characters may be gone after the call.
    symbol_ = *known;
    path_ = *symbolPath(symbol_, symbolLineWidth);
    update();
}

void ReaderButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(look_.scale, look_.scale);
    const QRectF bounds(0, 0, width, height);
    painter.fillPath(continuousRoundedRect(bounds, 6), look_.ink(0.08));
    const QRectF box(0, 0, symbolBox, symbolBox);
    // Centres the symbol: the centres (14, 12) and (7, 7) give a shift of (7, 5).
    drawSymbol(painter, path_, box.translated(bounds.center() - box.center()), look_.ink(0.75));
}

}  // namespace quillmark
