#pragma once

// The reader panel's rounded body in a look, and a view that holds nothing else: what the panel
// shows while the text it is to read is still on its way (read once the panel has the focus).

#include <QPainter>
#include <QWidget>

#include "reader/ReaderStyle.hpp"

namespace quillmark {

/// Paints the body (its fill and its faint outline) over 680 × 280 units on `painter`, which
/// the caller has scaled by the look's scale.
void paintPanelBody(QPainter& painter, const ReaderLook& look);

class PanelBody final : public QWidget {
  public:
    explicit PanelBody(const ReaderLook& look, QWidget* parent = nullptr);

    /// The reader view's size at the look's scale, so that the panel keeps its size when the
    /// reading takes its place.
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ReaderLook look_;
};

}  // namespace quillmark
