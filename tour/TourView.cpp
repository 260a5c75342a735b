/*
 * Shows a short tour one page at a time: symbol, title, body text, page dots and buttons.
 * tourSteps() builds the pages from the optional hotkey, and setStep() turns step_ into what is on
 * screen; Back, Next and setHotkey() all go through it. On the last page, Next gives way to two
 * buttons that call the functions passed to the constructor. heightForWidth() and
 * minimumSizeHint() measure the texts of every page, so the size they report does not depend on
 * the page showing.
 */
#include "tour/TourView.hpp"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <array>
#include <utility>

#include "widgets/SymbolImages.hpp"
#include "widgets/TitledWindow.hpp"

namespace quillmark {
namespace {

constexpr int viewWidth = 460;
constexpr int margin = 28;
constexpr int spacing = 18;
constexpr int symbolSize = 44;
constexpr int symbolFrameHeight = 60;
constexpr double symbolLineWidth = 1.6;  ///< light weight, in the 24-unit design square
constexpr int titlePixelSize = 17;
// The body label is fixed to this width and also measured at it; the two must agree or the
// computed heights are wrong.
constexpr int bodyMaximumWidth = 380;
constexpr int dotSize = 7;
constexpr int dotSpacing = 6;

}  // namespace

/// The page's symbol in the accent colour, centred in a frame 60 high.
class TourView::SymbolImage final : public QWidget {
  public:
    explicit SymbolImage(QWidget* parent) : QWidget(parent) {
        setFixedSize(symbolSize, symbolFrameHeight);
    }

    void setSymbol(std::string_view name) {
        // A name without a symbol gives an empty path, so the frame keeps its size and the layout
        // does not move.
        path_ = symbolPath(name, symbolLineWidth).value_or(QPainterPath());
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The square is centred vertically: (60 - 44) / 2 leaves 8 above and 8 below.
        const QRectF box(0, (symbolFrameHeight - symbolSize) / 2.0, symbolSize, symbolSize);
        drawSymbol(painter, path_, box, palette().color(QPalette::Highlight));
    }

  private:
    QPainterPath path_;
};

/// One dot per page: the current one in the text colour, the others faded.
class TourView::PageDots final : public QWidget {
  public:
    PageDots(int count, QWidget* parent) : QWidget(parent), count_(count) {
        // There is one gap fewer than there are dots: three pages take 3 * 7 + 2 * 6 = 33 pixels.
        setFixedSize(count * dotSize + (count - 1) * dotSpacing, dotSize);
    }

    void setCurrent(int current) {
        current_ = current;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor primary = palette().color(QPalette::WindowText);
        QColor faded = primary;
        // Multiplying by the colour's own alpha keeps the faded dots fainter than the current one
        // even when the text colour is itself translucent.
        faded.setAlphaF(0.3f * primary.alphaF());
        for (int i = 0; i < count_; ++i) {
            painter.setBrush(i == current_ ? primary : faded);
            // Dots start every 13 pixels: 0, 13 and 26 for three pages.
            painter.drawEllipse(QRectF(i * (dotSize + dotSpacing), 0, dotSize, dotSize));
        }
    }

  private:
    int count_;
    int current_ = 0;
};

// Returns three pages with or without a hotkey; only the second one's texts differ. PageDots takes
// its count once, in the constructor, so a page count that varied with the hotkey would leave the
// dots out of step after setHotkey().
std::vector<TourStep> tourSteps(const std::optional<QString>& hotkey) {
    TourStep press{
        "keyboard",
        QCoreApplication::translate("Tour", "2. Press %1").arg(hotkey.value_or(QString())),
        QCoreApplication::translate(
            "Tour",
            "A floating reader appears and shows the text one word at a time. Your eye "
            "stays still; the words come to it. Press %1 again or Esc to close.")
            .arg(hotkey.value_or(QString()))};
    // Without a hotkey the texts built above have an empty key name, so both are replaced here.
    if (!hotkey) {
        press.title = QCoreApplication::translate("Tour", "2. Choose a hotkey");
        press.body = QCoreApplication::translate(
            "Tour",
            "No hotkey set: choose one in Settings, under Hotkey. Until then, copy "
            "the text and choose “Read clipboard” in Quillmark’s "
            "menu. A floating reader appears and shows the text one word at a time. "
            "Press Esc to close.");
    }
    return {
        {"cursorarrow.and.square.on.square.dashed",
         QCoreApplication::translate("Tour", "1. Select text anywhere"),
         QCoreApplication::translate(
             "Tour",
             "A page in the web browser, a mail, a document, a chat. Quillmark reads whatever is "
             "selected in the app in front.")},
        press,
        {"play.circle",
         QCoreApplication::translate("Tour", "3. Steer with the keys or the buttons"),
         QCoreApplication::translate(
             "Tour",
             "Space pauses. ← → jump a sentence. ↑ ↓ change speed. Return "
             "replays. Everything also has a button under the progress bar.")},
    };
}

// dots_ takes its count from steps_, so steps_ has to be declared before dots_ in the class:
// members are initialized in the order of declaration. Child widgets get this view as parent,
// which deletes them.
TourView::TourView(const std::optional<QString>& hotkey, std::function<void()> onTryNow,
                   std::function<void()> onDone, QWidget* parent)
    : QWidget(parent),
      onTryNow_(std::move(onTryNow)),
      onDone_(std::move(onDone)),
      steps_(tourSteps(hotkey)),
      symbol_(new SymbolImage(this)),
      title_(new QLabel(this)),
      body_(new QLabel(this)),
      dots_(new PageDots(static_cast<int>(steps_.size()), this)),
      back_(new QPushButton(QCoreApplication::translate("Tour", "Back"), this)),
      next_(new QPushButton(QCoreApplication::translate("Tour", "Next"), this)),
      tryNow_(new QPushButton(QCoreApplication::translate("Tour", "Try it now with my clipboard"),
                              this)),
      done_(new QPushButton(QCoreApplication::translate("Tour", "Done"), this)) {
    setMinimumWidth(viewWidth);

    QFont titleFont = title_->font();
    titleFont.setPixelSize(titlePixelSize);
    titleFont.setWeight(QFont::DemiBold);
    title_->setFont(titleFont);
    title_->setAlignment(Qt::AlignCenter);
    body_->setAlignment(Qt::AlignCenter);
    body_->setWordWrap(true);
    body_->setFixedWidth(bodyMaximumWidth);
    useSecondaryTextColor(*body_);
    next_->setDefault(true);
    tryNow_->setDefault(true);

    buttons_ = new QHBoxLayout;
    buttons_->addWidget(back_);
    buttons_->addStretch();
    buttons_->addWidget(next_);
    buttons_->addWidget(tryNow_);
    buttons_->addWidget(done_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignVCenter);
    layout->addWidget(symbol_, 0, Qt::AlignHCenter);
    layout->addWidget(title_, 0, Qt::AlignHCenter);
    layout->addWidget(body_, 0, Qt::AlignHCenter);
    layout->addWidget(dots_, 0, Qt::AlignHCenter);
    layout->addLayout(buttons_);

    connect(back_, &QPushButton::clicked, this, [this] { setStep(step_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { setStep(step_ + 1); });
    // onTryNow_ and onDone_ must both hold a function, since calling an empty std::function
    // throws.
    connect(tryNow_, &QPushButton::clicked, this, [this] { onTryNow_(); });
    connect(done_, &QPushButton::clicked, this, [this] { onDone_(); });
    // Qt has separate key codes for the main Return key and the keypad's Enter, so each gets a
    // shortcut. The context limits them to times when this view or one of its children has the
    // focus.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { pressDefaultButton(); });
    }
    // Fills the labels and picks the visible buttons, so it has to come after every widget exists.
    setStep(0);
}

// Rebuilds the texts and shows the same page again, so a hotkey changed during the tour does not
// send the user back to the start.
void TourView::setHotkey(const std::optional<QString>& hotkey) {
    steps_ = tourSteps(hotkey);
    setStep(step_);
}

void TourView::setStep(int step) {
    const int last = static_cast<int>(steps_.size()) - 1;
    // Callers may pass a step out of range: -1 becomes 0, and 3 becomes 2 with three pages.
    step_ = std::clamp(step, 0, last);
    const TourStep& page = steps_[static_cast<std::size_t>(step_)];
    symbol_->setSymbol(page.symbol);
    title_->setText(page.title);
    body_->setText(page.body);
    // The layout gives a label its height for its width only when asked to.
    body_->setMinimumHeight(body_->heightForWidth(bodyMaximumWidth));
    dots_->setCurrent(step_);
    // Back is disabled rather than hidden on the first page, so it keeps its place in the row.
    back_->setEnabled(step_ > 0);
    next_->setVisible(step_ < last);
    tryNow_->setVisible(step_ == last);
    done_->setVisible(step_ == last);
}

// The width is ignored because the body's width is fixed, so its line breaks do not change with
// the view's.
int TourView::heightForWidth(int /*width*/) const {
    // The labels' own measure of every page's texts, on labels like those shown.
    QLabel title;
    title.setFont(title_->font());
    QLabel body;
    body.setFont(body_->font());
    body.setWordWrap(true);
    int tallest = 0;
    for (const TourStep& page : steps_) {
        title.setText(page.title);
        body.setText(page.body);
        // Title and body are added per page before comparing, since the longest title and the
        // longest body may be on different pages.
        tallest =
            std::max(tallest, title.sizeHint().height() + body.heightForWidth(bodyMaximumWidth));
    }
    int buttonHeight = 0;
    // Hidden buttons are measured too, which keeps the height the same when the last page swaps
    // them.
    for (const QPushButton* button : {back_, next_, tryNow_, done_}) {
        buttonHeight = std::max(buttonHeight, button->sizeHint().height());
    }
    // Five rows (symbol, title, body, dots, buttons) have four gaps. The fixed parts come to 56 +
    // 60 + 7 + 72 = 195, so texts of 100 and buttons of 30 give 325.
    return 2 * margin + symbolFrameHeight + tallest + dotSize + buttonHeight + 4 * spacing;
}

QSize TourView::minimumSizeHint() const {
    QLabel title;
    title.setFont(title_->font());
    int widest = bodyMaximumWidth;
    for (const TourStep& page : steps_) {
        title.setText(page.title);
        // Titles do not wrap, so a long translated one can widen the view beyond the body's width.
        widest = std::max(widest, title.sizeHint().width());
    }
    // The last page's row: Back, then the try-it and done buttons.
    const int row = back_->sizeHint().width() + tryNow_->sizeHint().width() +
                    done_->sizeHint().width() + 3 * std::max(buttons_->spacing(), 0);
    // The content is at least 460 - 56 = 404 wide, which gives the usual 460; a button row of 450
    // would raise the total to 506.
    return {std::max({viewWidth - 2 * margin, widest, row}) + 2 * margin,
            heightForWidth(viewWidth)};
}

// Goes through click(), so a key press runs the same handler as the mouse. With three pages,
// Return advances on the first two and starts the try-out on the last; it does not trigger Done.
void TourView::pressDefaultButton() {
    (step_ < static_cast<int>(steps_.size()) - 1 ? next_ : tryNow_)->click();
}

}  // namespace quillmark
