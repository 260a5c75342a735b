#pragma once

// One of the reader's small control buttons: a symbol on a faint rounded square, with a
// tooltip. It never takes the keyboard focus, so keys always reach the reader panel.

#include <QAbstractButton>
#include <QPainterPath>

#include <string_view>

#include "reader/ReaderStyle.hpp"

namespace quillmark {

class ReaderButton final : public QAbstractButton {
  public:
    /// The button's size, 28 × 24.
    static constexpr int width = 28;
    static constexpr int height = 24;

    /// A button showing symbol `symbol` (a name of SymbolImages.hpp) with `helpText` as tooltip.
    ReaderButton(std::string_view symbol, const QString& helpText, QWidget* parent);

    /// Shows symbol `symbol` from now on; a name outside the set changes nothing.
    void setSymbol(std::string_view symbol);
    std::string_view symbol() const { return symbol_; }

    /// The specified size times the look's scale.
    QSize sizeHint() const override {
        return {qRound(width * look_.scale), qRound(height * look_.scale)};
    }

    /// Draws in `look`'s ink and at its scale from now on.
    void setLook(const ReaderLook& look) {
        look_ = look;
        setFixedSize(sizeHint());
        update();
    }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string_view symbol_;  ///< one of the set's names, which live for the process
    QPainterPath path_;
    ReaderLook look_ = readerLook("dark", "red", true);
};

}  // namespace quillmark
