/*
 * Draws one reading and turns button clicks and progress-bar drags into calls on a Player.
 * Playback state is not copied here: an observer asks for a repaint on each player change, and
 * paintEvent then reads the player again and paints the rows from top to bottom over a cached body
 * pixmap. Positions come from one layout computed at construction in unscaled units, and the
 * painter applies the look's scale. The word and context lines are shaped once and kept by frame
 * index, while cue_, driven by an animation, moves the focus markers.
 */
#include "reader/ReaderView.hpp"

#include <QCoreApplication>

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextCharFormat>
#include <QVariantAnimation>

#include <algorithm>
#include <string_view>

#include "engine/ReaderKeyAction.hpp"
#include "reader/BidiLine.hpp"
#include "reader/PanelBody.hpp"
#include "reader/ReaderButton.hpp"
#include "reader/ReaderStyle.hpp"
#include "reader/WordLine.hpp"
#include "shell/ReaderTexts.hpp"
#include "text/Text.hpp"

namespace quillmark {
namespace {

constexpr double horizontalPadding = 24;
// 632 points: the 680 of the view less 24 on each side.
constexpr double contentWidth = ReaderView::width - 2 * horizontalPadding;
constexpr double wordAreaHeight = 100;
constexpr double gapAfterContext = 10;
constexpr double progressHeight = 3;
constexpr double gapBeforeControls = 10;
constexpr double controlSpacing = 14;
constexpr double speedValueWidth = 36;
constexpr double summaryLineSpacing = 6;
constexpr int cueDurationMs = 595;

/// The view's fonts and their metrics, made once.
struct Fonts {
    // The fonts stand above the metrics because members are initialised in declaration order, and
    // the metrics below read them while being made.
    QFont state = systemFont(12, QFont::DemiBold);
    QFont speed = systemFont(12, QFont::Medium, true);  ///< also the speed value's
    QFont preview = systemFont(26, QFont::Medium, true);
    QFont summary = systemFont(18, QFont::Medium, true);
    QFont keyHints = systemFont(12, QFont::Normal);
    QFont escHint = systemFont(11, QFont::Normal);
    QFontMetricsF stateMetrics{state};
    QFontMetricsF speedMetrics{speed};
    QFontMetricsF contextMetrics{contextFont()};
    QFontMetricsF summaryMetrics{summary};
    QFontMetricsF keyHintsMetrics{keyHints};
    QFontMetricsF escHintMetrics{escHint};
};

const Fonts& fonts() {
    // A function-local static, so no font is made before the first call; QFont needs the
    // application object, which does not exist yet during static initialisation.
    static const Fonts shared;
    return shared;
}

/// Ease-out: the cubic Bézier (0, 0), (0.58, 1).
QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The start (0, 0) is implied, so the call gives two control points and the end, which Qt
    // requires to be (1, 1).
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

/// A rounded-ended bar.
QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    // Half the shorter side: the full 3-point bar gets a radius of 1.5, and a fill only 1 point
    // wide gets 0.5, so the corners still fit.
    const double radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Sets font and pen on each call, so callers need not care what the painter held before. With
// TextDontClip, text larger than `rect` runs past it instead of being cut, so a caller that must
// stay inside shortens the text first, as paintStatusRow does.
void drawText(QPainter& painter, const QFont& font, const QColor& color, const QRectF& rect,
              int flags, const QString& text) {
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, flags | Qt::TextDontClip, text);
}

}  // namespace

ReaderView::ReaderView(Player& player, std::function<void()> onClose,
                       std::function<void()> onOpenSettings, QWidget* parent)
    : QWidget(parent),
      player_(player),
      onClose_(std::move(onClose)),
      onOpenSettings_(std::move(onOpenSettings)),
      layout_(computeLayout()),
      cueAnimation_(new QVariantAnimation(this)) {
    setFixedSize(width, height);
    setAttribute(Qt::WA_TranslucentBackground);

    cueAnimation_->setStartValue(0.0);
    cueAnimation_->setEndValue(1.0);
    cueAnimation_->setDuration(cueDurationMs);
    cueAnimation_->setEasingCurve(easeOut());
    // Each animation step stores the slide's position and asks for a repaint; paintWordArea turns
    // it into marker positions.
    connect(cueAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        cue_ = value.toDouble();
        update();
    });

    struct Control {
        std::string_view symbol;
        QString helpText;
        std::function<void(Player&)> operation;
    };
    // The order here matches Layout::buttonX, because placeButtons pairs the two by index. The
    // play/pause entry takes its first symbol from the player's present state; later changes come
    // through onPlayerChange.
    const std::array<Control, 6> controls{{
        {"gobackward",
         QCoreApplication::translate("Reader",
                                     "Replay from the start (Return, or space when finished)"),
         [](Player& p) { p.restart(); }},
        {"backward.end", QCoreApplication::translate("Reader", "Previous sentence (←)"),
         [](Player& p) { p.previousSentence(); }},
        {player.isPlaying() ? "pause.fill" : "play.fill",
         QCoreApplication::translate("Reader", "Pause / play (space)"),
         [](Player& p) { p.togglePlayback(); }},
        {"forward.end", QCoreApplication::translate("Reader", "Next sentence (→)"),
         [](Player& p) { p.nextSentence(); }},
        {"minus", QCoreApplication::translate("Reader", "Slower (↓)"),
         [](Player& p) { p.changeSpeed(-readerSpeedStep); }},
        {"plus", QCoreApplication::translate("Reader", "Faster (↑)"),
         [](Player& p) { p.changeSpeed(readerSpeedStep); }},
    }};
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto* button = new ReaderButton(controls[i].symbol, controls[i].helpText, this);
        // The operation is copied into the lambda, because `controls` is gone once the constructor
        // returns.
        connect(button, &QAbstractButton::clicked, this,
                [this, operation = controls[i].operation] { operation(player_); });
        // Index 2 is play/pause, the one button whose symbol changes; moving it in `controls`
        // means changing this number too.
        if (i == 2) {
            playPause_ = button;
        }
    }
    placeButtons();

    // Registered last: onPlayerChange uses playPause_, which is null until the loop above has run.
    observer_ = player_.addObserver([this](const PlayerChange& change) { onPlayerChange(change); });
}

ReaderView::~ReaderView() {
    // The observer captured `this`, and the player outlives the view, so it must drop the observer
    // before the view is gone.
    player_.removeObserver(observer_);
}

double ReaderView::focusColumn() {
    // 24 + 632 / 2 = 340, which is also the middle of the whole view.
    return horizontalPadding + contentWidth / 2;
}

// Stacks the rows from top to bottom, then fills the controls row from left to right. All values
// are unscaled points, and the font metrics decide the heights of the text rows.
ReaderView::Layout ReaderView::computeLayout() {
    const Fonts& f = fonts();
    const double statusHeight = std::max(f.stateMetrics.height(), f.speedMetrics.height());
    const double contextHeight = f.contextMetrics.height();
    const double controlsHeight = std::max(
        {double{ReaderButton::height}, f.speedMetrics.height(), f.escHintMetrics.height()});
    const double contentHeight = statusHeight + wordAreaHeight + contextHeight + gapAfterContext +
                                 progressHeight + gapBeforeControls + controlsHeight;

    Layout layout;
    // Centres the stack in the view's 280 points: with a content height of 200, the first row
    // would start at 40.
    double y = (height - contentHeight) / 2;
    // Returns the row at the current y and moves y past it, so the calls below must stay in visual
    // order.
    const auto row = [&](double rowHeight, double gapAfter = 0) {
        const QRectF rect(horizontalPadding, y, contentWidth, rowHeight);
        y += rowHeight + gapAfter;
        return rect;
    };
    layout.statusRow = row(statusHeight);
    layout.wordArea = row(wordAreaHeight);
    layout.contextLine = row(contextHeight, gapAfterContext);
    layout.progressBar = row(progressHeight, gapBeforeControls);
    layout.controlsRow = row(controlsHeight);

    // Replay, previous, play/pause, next | slower, value, faster | hint: fourteen points between
    // neighbours, the two flexible spaces sharing what is left.
    const double button = ReaderButton::width;
    const double escWidth =
        f.escHintMetrics.horizontalAdvance(QString::fromStdString(closeHintText()));
    // Nine spacings separate ten items: six buttons, the speed value, the hint and the two
    // flexible spaces. If `fixed` came to 432, each flexible space would get (632 − 432) / 2 =
    // 100. The floor of 0 keeps neighbours from overlapping when the hint is too wide; the row
    // then runs past the content's right edge.
    const double fixed = 6 * button + speedValueWidth + escWidth + 9 * controlSpacing;
    const double flexible = std::max(0.0, (contentWidth - fixed) / 2);
    double x = horizontalPadding;
    for (std::size_t i = 0; i < 4; ++i) {
        layout.buttonX[i] = x;
        x += button + controlSpacing;
    }
    x += flexible + controlSpacing;
    layout.buttonX[4] = x;
    x += button + controlSpacing;
    layout.speedValue = QRectF(x, layout.controlsRow.top(), speedValueWidth, controlsHeight);
    x += speedValueWidth + controlSpacing;
    layout.buttonX[5] = x;
    x += button + controlSpacing + flexible + controlSpacing;
    layout.escHint = QRectF(x, layout.controlsRow.top(), escWidth, controlsHeight);
    return layout;
}

void ReaderView::onPlayerChange(const PlayerChange& change) {
    // Every change repaints, since the rows read the player while painting; only the two fields
    // below need more than that.
    update();
    // The field is tested first because std::get throws when the variant holds another type. The
    // end of a countdown does not start a slide.
    if (change.field == PlayerField::isCountingDown && std::get<bool>(change.value)) {
        startCue();
    }
    if (change.field == PlayerField::isPlaying) {
        playPause_->setSymbol(std::get<bool>(change.value) ? "pause.fill" : "play.fill");
    }
}

// Restarts the slide from the sides. stop() comes first because start() does nothing on an
// animation that is already running.
void ReaderView::startCue() {
    cueAnimation_->stop();
    cue_ = 0.0;
    cueAnimation_->start();
    update();
}

void ReaderView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A slide that has reached 1 is not replayed when the view is shown again; an unfinished one
    // starts over.
    if (cue_ < 1.0) {
        startCue();
    }
}

QSize ReaderView::sizeHint() const {
    // At a scale of 1.25 this gives 850 × 350.
    return QSize(qRound(width * look_.scale), qRound(height * look_.scale));
}

// Dropping body_ makes the next paintEvent redraw it; that method otherwise compares only the
// pixel ratio and would keep the old body. look_ must be assigned before the size and the buttons,
// which are both worked out from it.
void ReaderView::setLook(const ReaderLook& look) {
    look_ = look;
    body_ = QPixmap();
    setFixedSize(sizeHint());
    placeButtons();
    update();
}

void ReaderView::placeButtons() {
    const double buttonY = layout_.controlsRow.center().y() - ReaderButton::height / 2.0;
    // The buttons are matched to buttonX by position, which relies on the children being listed in
    // the order the constructor made them. Another direct ReaderButton child listed before them
    // would shift every place.
    const auto buttons = findChildren<ReaderButton*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < buttons.size() && i < qsizetype(layout_.buttonX.size()); ++i) {
        buttons[i]->setLook(look_);
        buttons[i]->move(qRound(layout_.buttonX[static_cast<std::size_t>(i)] * look_.scale),
                         qRound(buttonY * look_.scale));
    }
}

void ReaderView::paintEvent(QPaintEvent*) {
    // Filling and stroking the body's curved outline is most of a repaint: it is drawn once for
    // the screen's pixel ratio and copied from then on.
    if (const qreal ratio = devicePixelRatioF();
        body_.isNull() || body_.devicePixelRatio() != ratio) {
        // Sized in device pixels: at scale 1.5 and pixel ratio 2, the 1020 × 420 widget needs 2040
        // × 840. The ratio is set before the painter opens, so that painting uses widget units,
        // and fill() is needed because a new pixmap's contents are undefined.
        body_ = QPixmap(size() * ratio);
        body_.setDevicePixelRatio(ratio);
        body_.fill(Qt::transparent);
        QPainter bodyPainter(&body_);
        bodyPainter.setRenderHint(QPainter::Antialiasing);
        bodyPainter.scale(look_.scale, look_.scale);
        paintPanelBody(bodyPainter, look_);
    }
    QPainter painter(this);
    // Copied before the painter is scaled, because body_ was already painted at the look's scale.
    painter.drawPixmap(0, 0, body_);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything is laid out at the specified size and drawn at the look's scale: the glyphs
    // are rendered at the size they show, so they stay sharp.
    painter.scale(look_.scale, look_.scale);
    // Every line of text takes its direction from its own text, right-to-left words included.
    painter.setLayoutDirection(Qt::LayoutDirectionAuto);

    paintStatusRow(painter);
    paintWordArea(painter);
    paintContextLine(painter);
    paintProgressBar(painter);
    paintControlsRow(painter);
}

void ReaderView::paintStatusRow(QPainter& painter) const {
    const Fonts& f = fonts();
    const QString speed = QString::fromStdString(
        speedAndTimeLeftText(player_.wpm(), player_.effectiveWpm(), player_.timeLeftMs()));
    // Without a frame there is no index to look up, so the section stays empty.
    const std::string_view section =
        player_.frame() ? player_.sectionTitle(player_.frame()->index) : std::string_view();
    // A long section title gives way to the speed.
    const double room = layout_.statusRow.width() - f.speedMetrics.horizontalAdvance(speed) - 16;
    drawText(painter, f.state, look_.ink(0.5), layout_.statusRow, Qt::AlignLeft | Qt::AlignVCenter,
             f.stateMetrics.elidedText(QString::fromStdString(stateAndSectionText(
                                           player_.finished(), player_.isPlaying(), section)),
                                       Qt::ElideRight, room));
    drawText(painter, f.speed, look_.ink(0.5), layout_.statusRow, Qt::AlignRight | Qt::AlignVCenter,
             speed);
}

void ReaderView::paintWordArea(QPainter& painter) {
    const QRectF& area = layout_.wordArea;
    painter.fillRect(QRectF(area.left(), area.top(), area.width(), 1), look_.ink(0.12));
    painter.fillRect(QRectF(area.left(), area.bottom() - 1, area.width(), 1), look_.ink(0.12));

    // The strips travel 632 × 0.5 − 20 = 296 points. At cue 0 they stand at x = 42 and 636, each
    // 18 points inside its edge of the area. At cue 1 the gap is 0, and the two 2-point strips at
    // 338 and 340 meet as one marker centred on 340.
    const double gap = (area.width() * 0.5 - 20) * (1 - cue_);
    const double column = focusColumn();
    for (const double stripLeft : {column - 2 - gap, column + gap}) {
        painter.fillRect(QRectF(stripLeft, area.top(), 2, 14), look_.ink(0.55));
        painter.fillRect(QRectF(stripLeft, area.bottom() - 14, 2, 14), look_.ink(0.55));
    }

    // Tested first, so the summary wins over any frame or countdown the player still reports.
    if (player_.finished()) {
        paintSummary(painter);
    } else if (player_.isCountingDown() || !player_.frame()) {
        // The lead-in, and until the reading is built, what it will show first.
        drawText(painter, fonts().preview, look_.ink(0.3), area, Qt::AlignCenter | Qt::TextWordWrap,
                 QString::fromStdString(withMarksCapped(leadInShown(player_))));
    } else if (player_.frame()) {
        paintWordLine(painter, *player_.frame());
    }
}

void ReaderView::paintWordLine(QPainter& painter, const Frame& frame) {
    // The line's shaping and fitting depend only on the frame: laid out once a frame.
    if (!wordLine_ || wordLine_->first != frame.index) {
        wordLine_.emplace(frame.index, std::make_unique<WordLineLayout>(wordLine(frame), wordFont(),
                                                                        layout_.wordArea));
    }
    wordLine_->second->draw(painter, look_.ink(1), look_.focus);
}

void ReaderView::paintSummary(QPainter& painter) const {
    const Fonts& f = fonts();
    const QRectF& area = layout_.wordArea;
    const double first = f.summaryMetrics.height();
    const double second = f.keyHintsMetrics.height();
    // Centres the two lines as one block: heights of 22 and 14 make 22 + 6 + 14 = 42, so the first
    // line starts 21 above the area's centre.
    const double top = area.center().y() - (first + summaryLineSpacing + second) / 2;
    const QString summary =
        QString::fromStdString(summaryText(player_.wordCount(), player_.readingTimeSeconds()));
    drawText(painter, f.summary, look_.ink(1), QRectF(area.left(), top, area.width(), first),
             Qt::AlignCenter, summary);
    drawText(painter, f.keyHints, look_.ink(0.45),
             QRectF(area.left(), top + first + summaryLineSpacing, area.width(), second),
             Qt::AlignCenter, QString::fromStdString(finishedHintText()));
}

ReaderView::ContextLayout ReaderView::layOutContextLine(
    std::optional<std::int64_t> frameIndex) const {
    const QFontMetricsF& metrics = fonts().contextMetrics;
    const QRectF& line = layout_.contextLine;
    const Player::Context context = frameIndex ? player_.context(*frameIndex) : Player::Context{};

    // One bidirectional line, each run coloured by a format over its range.
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const TextRun& run : contextLineRuns(context, metrics, line.width())) {
        QTextCharFormat format;
        format.setForeground(look_.ink(run.opacity));
        // The range starts at the text's length so far, so the format is added before the run's
        // text. Runs of 5 and 3 UTF-16 units get the ranges (0, 5) and (5, 3).
        formats.push_back(
            {static_cast<int>(text.size()), static_cast<int>(run.text.size()), format});
        text += run.text;
    }
    ContextLayout layout{frameIndex, layOutBidiLine(text, contextFont(), formats), {}};
    // A layout without lines counts as 0 wide, since lineAt(0) needs a line to exist.
    const double lineWidth =
        layout.text->lineCount() > 0 ? layout.text->lineAt(0).naturalTextWidth() : 0;
    layout.origin =
        QPointF(line.center().x() - lineWidth / 2, line.center().y() - metrics.height() / 2);
    return layout;
}

void ReaderView::paintContextLine(QPainter& painter) {
    // The line's text, its fitting and its layout depend only on the frame (the view's size and
    // fonts never change), so they are worked out once a frame.
    const auto& frame = player_.frame();
    const std::optional<std::int64_t> frameIndex =
        frame ? std::optional(frame->index) : std::nullopt;
    // Two kinds of empty: no contextLine_ means nothing has been laid out yet, while one whose
    // frameIndex is none is the layout for no frame and is not built again.
    if (!contextLine_ || contextLine_->frameIndex != frameIndex) {
        contextLine_ = layOutContextLine(frameIndex);
    }
    contextLine_->text->draw(&painter, contextLine_->origin);
}

void ReaderView::paintProgressBar(QPainter& painter) const {
    const QRectF& track = layout_.progressBar;
    painter.fillPath(capsule(track), look_.ink(0.10));
    // Clamped so that the fill stays within the track: 0.25 fills 158 of the 632 points, and 0
    // draws no fill.
    const double progress = std::clamp(player_.progress(), 0.0, 1.0);
    if (progress > 0) {
        painter.fillPath(
            capsule(QRectF(track.left(), track.top(), track.width() * progress, track.height())),
            look_.ink(0.60));
    }
}

void ReaderView::mousePressEvent(QMouseEvent* event) {
    constexpr double reach = 8;  // the bar is 3 points high: a finger's width around it counts
    const QRectF& bar = layout_.progressBar;
    // The reach makes the 3-point bar's press band 19 points high; its width is not extended.
    if (event->button() != Qt::LeftButton ||
        !bar.adjusted(0, -reach, 0, reach).contains(event->position())) {
        event->ignore();
        return;
    }
    // Seeks on the press itself, so a plain click works without a move; the flag lets the moves
    // that follow seek as well.
    seeking_ = true;
    seekTo(event->position().x());
    event->accept();
}

void ReaderView::mouseMoveEvent(QMouseEvent* event) {
    if (!seeking_) {
        event->ignore();
        return;
    }
    seekTo(event->position().x());
    event->accept();
}

void ReaderView::mouseReleaseEvent(QMouseEvent* event) {
    if (!seeking_) {
        event->ignore();
        return;
    }
    seeking_ = false;
    event->accept();
}

void ReaderView::seekTo(double x) {
    const QRectF& bar = layout_.progressBar;
    // Maps the bar's left end, x = 24, to 0, the middle, 340, to 0.5 and the right end, 656, to 1.
    // Nothing is clamped here: an x past either end gives a value below 0 or above 1.
    player_.seek((x - bar.left()) / bar.width());
}

// Paints only the row's texts; the buttons are child widgets and paint themselves.
void ReaderView::paintControlsRow(QPainter& painter) const {
    const Fonts& f = fonts();
    drawText(painter, f.speed, look_.ink(0.6), layout_.speedValue, Qt::AlignCenter,
             QString::number(player_.wpm()));
    drawText(painter, f.escHint, look_.ink(0.3), layout_.escHint, Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromStdString(closeHintText()));
}

}  // namespace quillmark
