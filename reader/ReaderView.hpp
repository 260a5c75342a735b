#pragma once

// The whole content of the reader panel: the dark rounded body, the status row, the word area
// (guides, sliding focus markers, and the word line, the lead-in preview or the finished
// summary), the context line, the progress bar and the controls row. Everything but the
// markers' slide is drawn from the player's published state on each repaint; the context line
// is laid out once a frame.

#include <QPixmap>
#include <QRectF>
#include <QTextLayout>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Player.hpp"
#include "reader/ContextLine.hpp"
#include "reader/ReaderStyle.hpp"
#include "reader/WordLine.hpp"

class QVariantAnimation;

namespace quillmark {

class ReaderButton;

class ReaderView final : public QWidget {
  public:
    static constexpr int width = 680;
    static constexpr int height = 280;

    /// The view of one reading. `player` must outlive the view. `onClose` and `onOpenSettings`
    /// are kept for the owner; no control of this layout is bound to them.
    ReaderView(Player& player, std::function<void()> onClose, std::function<void()> onOpenSettings,
               QWidget* parent = nullptr);
    ReaderView(const ReaderView&) = delete;
    ReaderView& operator=(const ReaderView&) = delete;
    ~ReaderView() override;

    /// Progress of the markers' slide from the sides (0) to the focus column (1).
    double cue() const { return cue_; }

    /// Where everything sits, in view coordinates; fixed, since no size depends on the text
    /// shown.
    struct Layout {
        QRectF statusRow, wordArea, contextLine, progressBar, controlsRow;
        QRectF speedValue, escHint;
        std::array<double, 6> buttonX{};  ///< replay, previous, play/pause, next, slower, faster
    };
    const Layout& layout() const { return layout_; }

    /// The x of the focus column, the middle of the word area.
    static double focusColumn();

    /// The specified size times the look's scale.
    QSize sizeHint() const override;

    /// Paints the panel in `look` from now on (the specified dark look until then).
    void setLook(const ReaderLook& look);
    const ReaderLook& look() const { return look_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    /// A press on the progress bar (or just above or below it) seeks there, and so does every
    /// move of a drag begun there; a press elsewhere goes to the panel, which moves.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void seekTo(double x);

    static Layout computeLayout();

    void onPlayerChange(const PlayerChange& change);
    void startCue();
    /// Moves the buttons to their places at the look's scale, in the look's ink.
    void placeButtons();

    void paintStatusRow(QPainter& painter) const;
    void paintWordArea(QPainter& painter);
    void paintWordLine(QPainter& painter, const Frame& frame);
    void paintSummary(QPainter& painter) const;
    void paintContextLine(QPainter& painter);
    void paintProgressBar(QPainter& painter) const;
    void paintControlsRow(QPainter& painter) const;

    /// The context line of one frame, laid out, and where its top left corner goes.
    struct ContextLayout {
        std::optional<std::int64_t> frameIndex;  ///< none for the line of no frame
        std::unique_ptr<QTextLayout> text;
        QPointF origin;
    };
    ContextLayout layOutContextLine(std::optional<std::int64_t> frameIndex) const;

    Player& player_;
    ReaderLook look_ = readerLook("dark", "red", true);
    std::function<void()> onClose_;
    std::function<void()> onOpenSettings_;
    double cue_ = 0.0;
    Layout layout_;
    QPixmap body_;                       ///< the body drawn at the screen's pixel ratio
    QVariantAnimation* cueAnimation_;    ///< owned by the view
    ReaderButton* playPause_ = nullptr;  ///< owned by the view
    Player::ObserverToken observer_ = 0;
    bool seeking_ = false;  ///< a drag along the progress bar is under way

    /// The context line and the word line of the frame last painted.
    std::optional<ContextLayout> contextLine_;
    std::optional<std::pair<std::int64_t, std::unique_ptr<WordLineLayout>>> wordLine_;
};

}  // namespace quillmark
