#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVariantAnimation>

#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Player.hpp"
#include "engine/ReaderTexts.hpp"
#include "engine/VirtualScheduler.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "reader/ReaderButton.hpp"
#include "reader/ReaderStyle.hpp"
#include "reader/ReaderView.hpp"
#include "reader/WordLine.hpp"
#include "text/Text.hpp"

namespace quillmark {
namespace {

using std::chrono::milliseconds;

bool isRed(QRgb pixel) {
    return qRed(pixel) - qGreen(pixel) > 60 && qRed(pixel) - qBlue(pixel) > 60;
}

/// The columns of the red pixels in `rows`.
struct Extent {
    int left = INT_MAX;
    int right = INT_MIN;
    bool empty() const { return left > right; }
    double centre() const { return (left + right + 1) / 2.0; }
};

Extent redColumns(const QImage& image, const QRectF& rows) {
    Extent extent;
    for (int y = static_cast<int>(rows.top()); y < static_cast<int>(rows.bottom()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isRed(image.pixel(x, y))) {
                extent.left = std::min(extent.left, x);
                extent.right = std::max(extent.right, x);
            }
        }
    }
    return extent;
}

/// The brightest grey level among the pixels of `rect`.
int brightest(const QImage& image, const QRect& rect) {
    int level = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            level = std::max(level, qGray(image.pixel(x, y)));
        }
    }
    return level;
}

/// How many pixels of `a` differ from those of `b` (of the same size) by more than one level.
int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int difference =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
            count += difference > 1 ? 1 : 0;
        }
    }
    return count;
}

/// The whole pixels inside `rect`.
QRect pixelsOf(const QRectF& rect) {
    return QRect(
        QPoint(static_cast<int>(std::ceil(rect.left())), static_cast<int>(std::ceil(rect.top()))),
        QPoint(static_cast<int>(std::floor(rect.right())) - 1,
               static_cast<int>(std::floor(rect.bottom())) - 1));
}

class ReaderViewTest : public ::testing::Test {
  protected:
    Player& read(const std::string& text, std::int64_t chunkSize = 1) {
        view_.reset();
        player_ = std::make_unique<Player>(text, 350, chunkSize, SmartPauseMode::off, false, 1.0,
                                           scheduler_, measurer_);
        view_ = std::make_unique<ReaderView>(
            *player_, [] {}, [] {});
        return *player_;
    }

    QImage render() const {
        return view_->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    void advanceMs(long long ms) { scheduler_.advanceBy(milliseconds{ms}); }

    /// `crop` of the view as it looks with only `draw` painted on the body.
    QImage reference(const QImage& view, const QRect& crop,
                     const std::function<void(QPainter&)>& draw) const {
        QImage image(crop.size(), view.format());
        image.fill(view.pixel(12, ReaderView::height / 2));  // bare body
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-crop.topLeft());
        draw(painter);
        return image;
    }

    static std::function<void(QPainter&)> text(const QFont& font, double opacity,
                                               const QRectF& rect, int flags, const QString& s) {
        return [=](QPainter& painter) {
            painter.setFont(font);
            painter.setPen(white(opacity));
            painter.drawText(rect, flags | Qt::TextDontClip, s);
        };
    }

    std::map<QString, ReaderButton*> buttonsByHelpText() const {
        std::map<QString, ReaderButton*> buttons;
        for (ReaderButton* button : view_->findChildren<ReaderButton*>()) {
            buttons[button->toolTip()] = button;
        }
        return buttons;
    }

    VirtualScheduler scheduler_;
    QtTextMeasurer measurer_;
    std::unique_ptr<Player> player_;
    std::unique_ptr<ReaderView> view_;  // declared last: gone before the player
};

/// The pixel checks below hold for the test fonts (fonts.conf), so make sure they are in use.
TEST(ReaderFonts, TestsDrawInTheDejaVuFaces) {
    EXPECT_EQ(QFontInfo(systemFont(12, QFont::Normal)).family(), "DejaVu Sans");
    EXPECT_EQ(QFontInfo(systemFont(12, QFont::DemiBold)).styleName(), "Bold");
    EXPECT_EQ(QFontInfo(wordFont()).family(), "DejaVu Sans Mono");
}

TEST_F(ReaderViewTest, FocusCharacterIsRedAndCentredOnTheFocusColumn) {
    struct Case {
        const char* name;
        std::string text;
        std::int64_t chunkSize;
        std::int64_t characters;
    };
    const std::string forty = std::string(13, 'x') + "o" + std::string(26, 'x');
    const Case cases[] = {
        {"one character", "o is where it starts.", 1, 1},
        {"seven characters", "croaked the frog.", 1, 7},
        {"forty characters, wider than the area", forty + " ends here.", 1, 40},
        {"a three-word chunk, spaces included", "a good word. Then more.", 3, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Player& player = read(c.text, c.chunkSize);
        const WordLine line = wordLine(*player.frame());
        ASSERT_EQ(line.characterCount, c.characters);
        ASSERT_EQ(line.focus, "o");

        const QImage image = render();
        const Extent red = redColumns(image, view_->layout().wordArea);
        ASSERT_FALSE(red.empty());
        EXPECT_NEAR(red.centre(), ReaderView::focusColumn(), 1.0);
        EXPECT_LT(red.right - red.left, characterWidth()) << "more than one red character";
        EXPECT_TRUE(
            redColumns(image, QRectF(0, 0, ReaderView::width, view_->layout().wordArea.top()))
                .empty());
    }
}

TEST_F(ReaderViewTest, MarksPiledOnALetterAreDrawnCappedWhileTheReadingKeepsThemAll) {
    const auto word = [](std::size_t marks) {
        std::string piled = "ma";
        for (std::size_t i = 0; i < marks; ++i) {
            piled += "\u0301";
        }
        return piled + "rks";
    };
    const std::string piled = word(10'000);
    const std::string text = "Read " + piled + " here.";
    Player& player = read(text);
    player.jump(1);
    EXPECT_TRUE(player.text() == text);
    EXPECT_TRUE(player.tokens().at(1) == piled);
    EXPECT_TRUE(player.frame()->text == piled);
    EXPECT_TRUE(player.context(1).current == piled);

    const WordLine line = wordLine(*player.frame());
    EXPECT_EQ(line.characterCount, 5);
    EXPECT_EQ(line.focusIndex, 1);
    const std::string focus = word(maxMarksPerCluster).substr(1, 1 + 2 * maxMarksPerCluster);
    ASSERT_EQ(line.focus.size(), focus.size());
    EXPECT_EQ(line.focus, focus);

    // The letter in the lower half of the word area, below the marks piled on it (which the
    // monospaced face spreads to the right).
    const QImage image = render();
    const QRectF area = view_->layout().wordArea;
    const Extent red =
        redColumns(image, QRectF(area.left(), area.center().y(), area.width(), area.height() / 2));
    ASSERT_FALSE(red.empty());
    EXPECT_NEAR(red.centre(), ReaderView::focusColumn(), 1.0);
    EXPECT_LT(red.right - red.left, characterWidth()) << "more than one red character";

    // The word line and the context line look as they do on the text with the marks capped, and
    // so does the lead-in preview.
    const std::string capped = "Read " + word(maxMarksPerCluster) + " here.";
    read(capped).jump(1);
    EXPECT_EQ(differingPixels(image, render()), 0);
    read(text).play();
    const QImage leadIn = render();
    read(capped).play();
    EXPECT_EQ(differingPixels(leadIn, render()), 0) << "the lead-in";
}

TEST_F(ReaderViewTest, ContextLineFollowsTheFrame) {
    const std::string text = "The first sentence is here. And then a second one follows it.";
    struct Case {
        const char* name;
        std::int64_t from;
        std::int64_t to;
    };
    const Case cases[] = {
        {"within a sentence", 1, 2},
        {"to the next sentence", 2, 7},
        {"back to the first frame", 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& player = read(text);
        player.jump(c.from);
        const QRect line = pixelsOf(view_->layout().contextLine);
        const QImage before = render().copy(line);
        player.jump(c.to);
        const QImage after = render().copy(line);
        EXPECT_GT(differingPixels(after, before), 20) << "still the line of the frame before";

        read(text).jump(c.to);
        EXPECT_EQ(differingPixels(after, render().copy(line)), 0)
            << "not the line a fresh view draws";
    }
}

TEST_F(ReaderViewTest, LeadInPreviewAndSummaryTakeThePlaceOfTheWord) {
    Player& player = read("Frames come here. And go again.");
    const QRect area = pixelsOf(view_->layout().wordArea);
    const QRect middle(area.center().x() - 200, area.center().y() - 10, 400, 20);
    const int bare = brightest(render(), middle.translated(0, 35));

    player.play();
    ASSERT_TRUE(player.isCountingDown());
    QImage image = render();
    EXPECT_TRUE(redColumns(image, area).empty()) << "the word shows during the lead-in";
    const int preview = brightest(image, middle);
    EXPECT_GT(preview, bare + 20) << "no preview";
    EXPECT_LT(preview, 150) << "the preview is drawn faint";

    advanceMs(700);
    ASSERT_FALSE(player.isCountingDown());
    EXPECT_FALSE(redColumns(render(), area).empty());

    advanceMs(60'000);
    ASSERT_TRUE(player.finished());
    image = render();
    EXPECT_TRUE(redColumns(image, area).empty()) << "the word shows on a finished reading";
    EXPECT_GT(brightest(image, middle), 200) << "no summary";
}

TEST_F(ReaderViewTest, StatusRowAndSpeedValueFollowThePlayer) {
    Player& player = read("One sentence of words here. Another sentence follows it. The end.");
    const ReaderView::Layout& layout = view_->layout();
    const QFont stateFont = systemFont(12, QFont::DemiBold);
    const QFont speedFont = systemFont(12, QFont::Medium, true);
    const QRect row = pixelsOf(layout.statusRow);
    const QRect value = pixelsOf(layout.speedValue);

    struct Case {
        const char* name;
        std::function<void()> act;
        const char* state;
    };
    const Case cases[] = {
        {"before playing", [] {}, "Paused"},
        {"lead-in", [&] { player.play(); }, "Reading"},
        {"playing", [&] { advanceMs(900); }, "Reading"},
        {"paused", [&] { player.pause(); }, "Paused"},
        {"faster", [&] { player.changeSpeed(25); }, "Paused"},
        {"finished",
         [&] {
             player.play();
             advanceMs(60'000);
         },
         "Done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        const QString speed =
            QString::fromStdString(speedText(player.wpm(), player.effectiveWpm()));
        const QImage image = render();
        const auto rowWith = [&](const char* state) {
            return reference(image, row, [&](QPainter& painter) {
                text(stateFont, 0.5, layout.statusRow, Qt::AlignLeft | Qt::AlignVCenter,
                     state)(painter);
                text(speedFont, 0.5, layout.statusRow, Qt::AlignRight | Qt::AlignVCenter,
                     speed)(painter);
            });
        };
        EXPECT_EQ(differingPixels(image.copy(row), rowWith(c.state)), 0);
        for (const char* other : {"Reading", "Paused", "Done"}) {
            if (std::string(other) != c.state) {
                EXPECT_GT(differingPixels(image.copy(row), rowWith(other)), 20)
                    << "reads as " << other;
            }
        }
        EXPECT_EQ(differingPixels(image.copy(value),
                                  reference(image, value,
                                            text(speedFont, 0.6, layout.speedValue, Qt::AlignCenter,
                                                 QString::number(player.wpm())))),
                  0);
    }
    EXPECT_EQ(player.wpm(), 375);
}

TEST_F(ReaderViewTest, EachButtonCallsItsPlayerOperationAndNeverTakesTheFocus) {
    const std::string text =
        "First sentence is here. Second sentence is here. Third sentence ends it.";
    struct Case {
        const char* helpText;
        const char* symbol;
        std::function<void(Player&)> before;
        std::function<void(const Player&)> check;
    };
    const Case cases[] = {
        {"Replay from the start (\u21A9, or space when finished)", "gobackward",
         [](Player& p) { p.jump(6); },
         [](const Player& p) {
             EXPECT_EQ(p.frame()->index, 0);
             EXPECT_TRUE(p.isPlaying());
             EXPECT_TRUE(p.isCountingDown());
         }},
        {"Previous sentence (\u2190)", "backward.end", [](Player& p) { p.jump(5); },
         [](const Player& p) { EXPECT_EQ(p.frame()->index, 4); }},
        {"Pause / play (space)", "play.fill", [](Player&) {},
         [](const Player& p) { EXPECT_TRUE(p.isPlaying()); }},
        {"Next sentence (\u2192)", "forward.end", [](Player&) {},
         [](const Player& p) { EXPECT_EQ(p.frame()->index, 4); }},
        {"Slower (\u2193)", "minus", [](Player&) {},
         [](const Player& p) { EXPECT_EQ(p.wpm(), 325); }},
        {"Faster (\u2191)", "plus", [](Player&) {},
         [](const Player& p) { EXPECT_EQ(p.wpm(), 375); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.helpText);
        Player& player = read(text);
        view_->show();
        const auto buttons = buttonsByHelpText();
        ASSERT_EQ(buttons.size(), 6u);
        ASSERT_EQ(buttons.count(c.helpText), 1u) << "no button with this tooltip";
        ReaderButton* button = buttons.at(c.helpText);
        EXPECT_EQ(button->symbol(), c.symbol);
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(button->size(), QSize(28, 24));
        c.before(player);
        QTest::mouseClick(button, Qt::LeftButton);
        c.check(player);
        EXPECT_FALSE(button->hasFocus());
    }
}

TEST_F(ReaderViewTest, PlayButtonShowsPauseWhilePlaying) {
    Player& player = read("Some words to read here.");
    ReaderButton* button = buttonsByHelpText().at("Pause / play (space)");
    EXPECT_EQ(button->symbol(), "play.fill");
    player.play();
    EXPECT_EQ(button->symbol(), "pause.fill");
    player.pause();
    EXPECT_EQ(button->symbol(), "play.fill");
    player.togglePlayback();
    advanceMs(60'000);
    ASSERT_TRUE(player.finished());
    EXPECT_EQ(button->symbol(), "play.fill");
}

TEST_F(ReaderViewTest, ProgressBarFillsWithTheProgress) {
    Player& player = read("one two three four five six seven eight nine ten");
    const QRectF bar = view_->layout().progressBar;
    const auto level = [&](double fraction) {
        return qGray(render().pixel(static_cast<int>(bar.left() + bar.width() * fraction),
                                    static_cast<int>(bar.center().y())));
    };
    const int track = level(0.5);
    EXPECT_EQ(level(0.02), track) << "no fill at progress 0";
    player.jump(5);
    EXPECT_GT(level(0.45), track + 60);
    EXPECT_EQ(level(0.55), track);
}

TEST_F(ReaderViewTest, MarkersSlideInWhenTheLeadInStarts) {
    Player& player = read("A few words to read. And some more.");
    auto* cue = view_->findChild<QVariantAnimation*>();
    ASSERT_NE(cue, nullptr);
    const QRectF area = view_->layout().wordArea;
    const int tickY = static_cast<int>(area.top()) + 6;
    const int column = static_cast<int>(ReaderView::focusColumn());
    const int sideLeft = column - 2 - 296;  // gap = (632 / 2 − 20) × (1 − cue)
    const int sideRight = column + 296;
    const auto lit = [&](const QImage& image, int x) { return qGray(image.pixel(x, tickY)) > 100; };

    for (const char* start : {"first play", "restart of a finished reading"}) {
        SCOPED_TRACE(start);
        player.restart();
        EXPECT_EQ(view_->cue(), 0.0);
        QImage image = render();
        EXPECT_TRUE(lit(image, sideLeft) && lit(image, sideLeft + 1));
        EXPECT_TRUE(lit(image, sideRight) && lit(image, sideRight + 1));
        EXPECT_FALSE(lit(image, column - 1) || lit(image, column));

        cue->setCurrentTime(595 / 2);
        EXPECT_GT(view_->cue(), 0.6) << "ease-out is ahead of linear halfway";
        EXPECT_LT(view_->cue(), 1.0);

        cue->setCurrentTime(595);
        EXPECT_EQ(view_->cue(), 1.0);
        image = render();
        for (const int x : {column - 2, column - 1, column, column + 1}) {
            EXPECT_TRUE(lit(image, x)) << x;
        }
        EXPECT_FALSE(lit(image, sideLeft) || lit(image, sideRight));

        advanceMs(60'000);
        ASSERT_TRUE(player.finished());
    }
}

}  // namespace
}  // namespace quillmark
