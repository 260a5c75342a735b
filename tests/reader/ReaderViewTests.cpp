/*
 * Drives a player on virtual time, grabs the reader view as an image and checks what was painted.
 * The fixture's read() builds a fresh player and view, a test then moves the player by calls,
 * clicks or the clock, and render() takes the picture. Pictures are searched for red, bright or
 * differing pixels, or compared with a crop that reference() paints directly with Qt. Positions
 * come from the view's layout(), whose units match image pixels at scale 1; the text size test
 * multiplies them itself.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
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
#include "reader/BidiLine.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "reader/ReaderButton.hpp"
#include "reader/ReaderStyle.hpp"
#include "reader/ReaderView.hpp"
#include "reader/WordLine.hpp"
#include "shell/ReaderTexts.hpp"
#include "text/Text.hpp"

namespace quillmark {
namespace {

using std::chrono::milliseconds;

// Red has to lead green and blue by more than 60 levels each. Greys of any brightness have no lead
// and fail, as do the faint edges of a red letter: (200, 120, 120) passes, (90, 40, 40) does not.
bool isRed(QRgb pixel) {
    return qRed(pixel) - qGreen(pixel) > 60 && qRed(pixel) - qBlue(pixel) > 60;
}

/// The advance of "M" in the word font, that of every character of a monospaced word line.
double advanceOfM() {
    return QFontMetricsF(wordFont()).horizontalAdvance(QStringLiteral("M"));
}

/// The columns of the red pixels in `rows`.
struct Extent {
    // Starts inverted, so the first column found sets both ends through min and max, and a search
    // that finds nothing stays empty().
    int left = INT_MAX;
    int right = INT_MIN;
    bool empty() const { return left > right; }
    // The + 1 takes in the full width of the last pixel: columns 338 to 341 cover 338 to 342 and
    // centre on 340. Check empty() first, because an empty extent gives 0 here, which looks like a
    // real column.
    double centre() const { return (left + right + 1) / 2.0; }
};

// Only the top and bottom of `rows` count. The scan runs over the full width of the image, so red
// to the left or right of the rectangle is found too.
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
    // A QRect's bottom() and right() are the last pixels inside it, hence <=. The QRectF in
    // redColumns() ends at its bottom edge, hence < there.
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
        // A size mismatch gives -1, which fails both kinds of check made on the result: equal to
        // 0, and greater than some count.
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
            // One level of difference is forgiven as rounding in blending.
            count += difference > 1 ? 1 : 0;
        }
    }
    return count;
}

/// The whole pixels inside `rect`.
QRect pixelsOf(const QRectF& rect) {
    // Rounds inwards so that no partly covered pixel is included. The corner constructor takes the
    // last pixel rather than the edge, hence the - 1: a span from 23.5 to 656.5 becomes pixels 24
    // to 655.
    return QRect(
        QPoint(static_cast<int>(std::ceil(rect.left())), static_cast<int>(std::ceil(rect.top()))),
        QPoint(static_cast<int>(std::floor(rect.right())) - 1,
               static_cast<int>(std::floor(rect.bottom())) - 1));
}

// Holds one player and the view on it. Playback moves only when a test advances the scheduler, so
// a reading of a minute costs no waiting and the moment of each picture is exact.
class ReaderViewTest : public ::testing::Test {
  protected:
    // Replaces the player and the view, so a reference returned by an earlier call is dead after
    // the next one. Tests that read twice use the new return value or player_.
    Player& read(const std::string& text, std::int64_t chunkSize = 1) {
        // The old view goes first, because the assignment below destroys the player it was built
        // on.
        view_.reset();
        player_ = std::make_unique<Player>(text, 350, chunkSize, SmartPauseMode::off, false, 1.0,
                                           scheduler_, measurer_);
        view_ = std::make_unique<ReaderView>(
            *player_, [] {}, [] {});
        return *player_;
    }

    QImage render() const {
        // grab() paints the widget even if it was never shown. The fixed format is the one
        // reference() takes over, so both pictures blend alike and can be compared pixel by pixel.
        return view_->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    void advanceMs(long long ms) { scheduler_.advanceBy(milliseconds{ms}); }

    /// `crop` of the view as it looks with only `draw` painted on the body.
    QImage reference(const QImage& view, const QRect& crop,
                     const std::function<void(QPainter&)>& draw) const {
        QImage image(crop.size(), view.format());
        // The body colour is sampled from the picture, so the reference follows whatever the view
        // painted. This needs column 12 at half height to stay free of text.
        image.fill(view.pixel(12, ReaderView::height / 2));  // bare body
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Lets `draw` work in view coordinates: with a crop that starts at (24, 90), that point of
        // the view lands on (0, 0) of the image.
        painter.translate(-crop.topLeft());
        draw(painter);
        return image;
    }

    static std::function<void(QPainter&)> text(const QFont& font, double opacity,
                                               const QRectF& rect, int flags, const QString& s) {
        // Captures copies, so the returned function can be kept and called after the arguments are
        // gone. Without TextDontClip, glyphs reaching past the rectangle would be cut off.
        return [=](QPainter& painter) {
            painter.setFont(font);
            painter.setPen(white(opacity));
            painter.drawText(rect, flags | Qt::TextDontClip, s);
        };
    }

    std::map<QString, ReaderButton*> buttonsByHelpText() const {
        std::map<QString, ReaderButton*> buttons;
        for (ReaderButton* button : view_->findChildren<ReaderButton*>()) {
            // Keyed by tooltip, so two buttons with the same tooltip would collapse into one
            // entry. The count of six in the button test would then fail.
            buttons[button->toolTip()] = button;
        }
        return buttons;
    }

    // The scheduler and the measurer are declared before the player that is built on them, since
    // members are destroyed in reverse order.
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
    // Chinese, which DejaVu lacks, falls back to Noto Sans CJK.
    const auto chinese = layOutBidiLine(QStringLiteral("\u4F60"), wordFont());
    // An ASSERT, because the lines below index the first run. A single run also shows that the
    // character was not split between fonts.
    ASSERT_EQ(chinese->glyphRuns().size(), 1);
    EXPECT_TRUE(chinese->glyphRuns()[0].rawFont().familyName().startsWith("Noto Sans CJK"))
        << chinese->glyphRuns()[0].rawFont().familyName().toStdString();
}

TEST_F(ReaderViewTest, FocusCharacterIsRedAndCentredOnTheFocusColumn) {
    struct Case {
        const char* name;
        std::string text;
        std::int64_t chunkSize;
        std::int64_t characters;
    };
    // 13 letters, the o and 26 more make 40, with the focus at index 13.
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
        // These two hold the premise of the case. An o fills its cell evenly, so the centre of its
        // red ink can stand for the centre of the cell; a lopsided letter would need a wider
        // tolerance.
        ASSERT_EQ(line.characterCount, c.characters);
        ASSERT_EQ(line.focus(), "o");

        const QImage image = render();
        const Extent red = redColumns(image, view_->layout().wordArea);
        ASSERT_FALSE(red.empty());
        EXPECT_NEAR(red.centre(), ReaderView::focusColumn(), 1.0);
        // The ink of one letter is narrower than one advance, so a second red letter beside it
        // would break this bound.
        EXPECT_LT(red.right - red.left, advanceOfM()) << "more than one red character";
        // Nothing red may stand in the rows above the word area either.
        EXPECT_TRUE(
            redColumns(image, QRectF(0, 0, ReaderView::width, view_->layout().wordArea.top()))
                .empty());
    }
}

/// The columns of the pixels of `image` in `rows` brighter than the body (text of any colour).
Extent inkColumns(const QImage& image, const QRect& rows) {
    // Text counts from 40 levels above the body, which leaves out faint paint. Red needs its own
    // test, because a grey level gives red little weight: full red (255, 0, 0) is only grey 87 and
    // its softer edges fall below the limit.
    const int body = qGray(image.pixel(12, ReaderView::height / 2));
    Extent extent;
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > body + 40 || isRed(image.pixel(x, y))) {
                extent.left = std::min(extent.left, x);
                extent.right = std::max(extent.right, x);
            }
        }
    }
    return extent;
}

TEST_F(ReaderViewTest, RightToLeftFramesAreShapedAsOneRunWithTheFocusOnTheColumn) {
    struct Case {
        const char* name;
        std::string text;
        std::int64_t chunkSize;
    };
    const Case cases[] = {
        {"Hebrew", "\u05D3\u05E7 \u05E9\u05DC \u05D0\u05D5\u05E8.", 3},
        {"Arabic, joined letters", "\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645\u061F", 2},
        {"Arabic with its comma",
         "\u0646\u0639\u0645\u060C \u0634\u0643\u0631\u0627 \u062C\u062F\u0627.", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Player& player = read(c.text, c.chunkSize);
        const QImage image = render();
        const QRectF area = view_->layout().wordArea;
        const WordLine line = wordLine(*player.frame());
        // Laid out here with the same line, font and area, to learn where the focus cluster and
        // the baseline should be. The picture is then held against these numbers.
        const WordLineLayout laid(line, wordFont(), area);
        // The reference below is drawn with wordFont() at its full size, so a shrunk line could
        // not match it.
        ASSERT_EQ(laid.pixelSize(), wordFont().pixelSize()) << "fits without shrinking";

        // The red pixels are the focus cluster's, centred on the column.
        const Extent red = redColumns(image, area);
        ASSERT_FALSE(red.empty());
        EXPECT_NEAR(red.centre(), ReaderView::focusColumn(), 1.5);
        EXPECT_GE(red.left, static_cast<int>(std::floor(laid.focusRect().left())));
        EXPECT_LE(red.right, static_cast<int>(std::ceil(laid.focusRect().right())));

        // Outside the focus cluster the line is the same string drawn by Qt in one run, in the
        // band between the markers' ticks.
        const QRect band(static_cast<int>(area.left()), static_cast<int>(area.top()) + 16,
                         static_cast<int>(area.width()), static_cast<int>(area.height()) - 32);
        const QImage drawn = image.copy(band);
        // Draws the whole string in white in a single call, so Arabic letters take their joined
        // forms across the focus. If the view shaped the pieces on either side of the focus
        // separately, letters next to it would change form or shift and the comparison would fail.
        const QImage oneRun = reference(image, band, [&](QPainter& painter) {
            // Takes the direction from the text itself, so these strings are laid out from right
            // to left.
            painter.setLayoutDirection(Qt::LayoutDirectionAuto);
            painter.setFont(wordFont());
            painter.setPen(white(1));
            painter.drawText(QPointF(laid.lineRect().left(), laid.baseline()),
                             QString::fromStdString(line.text));
        });
        // focusRect() is in view coordinates. Moving it by the band's corner makes it match the x
        // of the cropped images.
        const QRect focus = laid.focusRect().toAlignedRect().translated(-band.topLeft());
        int differing = 0;
        int lit = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                // Skips the focus cluster, red in one image and white in the other, with one more
                // column on each side for edges that blend into it.
                if (x >= focus.left() - 1 && x <= focus.right() + 1) {
                    continue;
                }
                // Counts clearly lit pixels of the reference, so two blank images cannot pass as
                // equal.
                lit += qGray(oneRun.pixel(x, y)) > 128 ? 1 : 0;
                // Exact equality here, without the one level that differingPixels() forgives.
                differing += drawn.pixel(x, y) != oneRun.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 200) << "the reference draws nothing";
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(ReaderViewTest, ChineseWordsShowAsOneFrameWithoutASpace) {
    const Player& player = read("\u4F60\u597D\u4E16\u754C\u3002", 2);
    // The text holds no spaces, yet it counts as two words, which a chunk of 2 joins with nothing
    // between them.
    ASSERT_EQ(player.frame()->text, "\u4F60\u597D\u4E16\u754C\u3002");
    ASSERT_EQ(player.frame()->wordsInFrame, 2);
    const QRectF area = view_->layout().wordArea;
    const QImage image = render();

    // Ideographs are wider than the word font's letters: each takes a whole em, and the focus
    // «好» is centred on the column by its own width, not by the letters'.
    const double em = wordFont().pixelSize();
    const WordLineLayout laid(wordLine(*player.frame()), wordFont(), area);
    EXPECT_NEAR(laid.focusRect().width(), em, 0.5);
    EXPECT_NEAR(laid.focusRect().center().x(), ReaderView::focusColumn(), 0.01);
    const Extent red = redColumns(image, area);
    ASSERT_FALSE(red.empty());
    // Wider than for an o, because the strokes of an ideograph need not lie evenly in its square.
    EXPECT_NEAR(red.centre(), ReaderView::focusColumn(), 3.0);
    EXPECT_GT(red.right - red.left, advanceOfM()) << "not one ideograph wide";

    // «你» before the column and «世界。» after it, without spaces: five ems in all.
    const QRect rows(0, static_cast<int>(area.top()) + 16, ReaderView::width,
                     static_cast<int>(area.height()) - 32);
    const Extent ink = inkColumns(image, rows);
    ASSERT_FALSE(ink.empty());
    // Half the focus cell and the one cell before it reach 1.5 em to the left of the column. The
    // ink may start up to 8 pixels inside that edge, since a glyph need not touch the side of its
    // cell.
    EXPECT_GE(ink.left, ReaderView::focusColumn() - 1.5 * em - 1);
    EXPECT_LE(ink.left, ReaderView::focusColumn() - 1.5 * em + 8);
    // Half the focus cell and two more cells end at 2.5 em, so ink from there on has to be the
    // full stop's. Its own cell ends at 3.5 em, the upper bound. A space between the words would
    // push it further right.
    EXPECT_GE(ink.right, ReaderView::focusColumn() + 2.5 * em);  // «界» ends in the fourth em
    EXPECT_LE(ink.right, ReaderView::focusColumn() + 3.5 * em + 1);
}

TEST_F(ReaderViewTest, FramesTooWideForTheAreaShrinkOrAreClippedAtItsEdges) {
    struct Case {
        const char* name;
        std::string text;
        std::int64_t chunkSize;
        // Separate from `clipped`: a frame first shrinks, to no less than half the word size, and
        // is clipped only if it is still too wide then. The last case does both.
        bool shrinks;
        bool clipped;
    };
    const Case cases[] = {
        {"a frame that fits keeps the word size", "where snow had", 3, false, false},
        {"three words past the edge", "meadows, where snow", 3, true, false},
        {"three long words", "Remarkably thorough documentation.", 3, true, false},
        {"one word past half the size", std::string(70, 'w') + ".", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Player& player = read(c.text, c.chunkSize);
        const QRectF area = view_->layout().wordArea;
        // Leaves out the rows of the markers' ticks, which are bright and would keep the ink from
        // being empty on a blank line.
        const QRect rows(0, static_cast<int>(area.top()) + 16, ReaderView::width,
                         static_cast<int>(area.height()) - 32);
        const WordLineLayout laid(wordLine(*player.frame()), wordFont(), area);
        if (c.shrinks) {
            EXPECT_LT(laid.pixelSize(), wordFont().pixelSize());
            EXPECT_GE(laid.pixelSize(), wordFont().pixelSize() / 2);
        } else {
            EXPECT_EQ(laid.pixelSize(), wordFont().pixelSize());
        }
        EXPECT_EQ(laid.clipped(), c.clipped);
        // Neither shrinking nor clipping may move the focus, so this holds for every case.
        EXPECT_NEAR(laid.focusRect().center().x(), ReaderView::focusColumn(), 0.01);

        const QImage image = render();
        const Extent ink = inkColumns(image, rows);
        ASSERT_FALSE(ink.empty());
        EXPECT_GE(ink.left, static_cast<int>(std::floor(area.left())));
        EXPECT_LE(ink.right, static_cast<int>(std::ceil(area.right())));
        const Extent red = redColumns(image, area);
        ASSERT_FALSE(red.empty());
        EXPECT_NEAR(red.centre(), ReaderView::focusColumn(), 1.5);
        if (c.clipped) {
            // Ink nearly as wide as the area shows that the line runs on to both edges. A line
            // that lost whole letters would stay inside the area too, but would fall short of
            // this.
            EXPECT_GE(ink.right - ink.left, area.width() - 16) << "clipped short of the edges";
        }
    }
}

TEST_F(ReaderViewTest, EveryFrameOfThreeWordsShowsItsFocusInRed) {
    // Mixes short words, punctuation and very long words, so that three-word frames come out both
    // narrow and far too wide for the area.
    std::string article;
    for (const char* sentence :
         {"The river ran high that spring, and the meadows, where snow had lain for months, "
          "turned to marsh.",
          "Nobody in the village could remember a year like it; the old men said so, and the "
          "young ones believed them.",
          "By May the road to the market was gone, and the ferry ran twice a day instead.",
          "Children counted the boats from the bridge and argued about the names.",
          "An extraordinarily comprehensive reconstruction of the embankments followed, with "
          "responsibilities shared between the municipalities and the internationalization "
          "committee, whose recommendations nobody had anticipated.",
          "It is a small place; it is not a quiet one, and it never was."}) {
        article += std::string(sentence) + " ";
    }
    Player& player = read(article, 3);
    const QRectF area = view_->layout().wordArea;
    // Makes sure the loop really meets many frames, should the splitting of the text change.
    ASSERT_GT(player.frames().size(), 35u);
    for (std::size_t k = 0; k < player.frames().size(); ++k) {
        // One view shows the frames one after another, so a layout left over from the frame before
        // would put the red in the wrong place.
        player.jump(static_cast<std::int64_t>(k));
        SCOPED_TRACE(player.frame()->text);
        const Extent red = redColumns(render(), area);
        ASSERT_FALSE(red.empty()) << "no red letter";
        // Within the focus character's cell, which is centred on the column.
        const QRectF focus =
            WordLineLayout(wordLine(*player.frame()), wordFont(), area).focusRect();
        EXPECT_NEAR(focus.center().x(), ReaderView::focusColumn(), 0.01);
        // Bounded by the cell rather than by the centre of the ink, because the focus letter
        // changes from frame to frame and many letters sit unevenly in their cell. The extra pixel
        // allows for soft edges.
        EXPECT_GE(red.left, std::floor(focus.left()) - 1);
        EXPECT_LE(red.right, std::ceil(focus.right()) + 1);
    }
}

TEST_F(ReaderViewTest, MarksPiledOnALetterAreDrawnCappedWhileTheReadingKeepsThemAll) {
    // Builds "marks" with the given number of acute accents, two bytes each, on its a.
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
    // The player's text, tokens, frames and contexts keep every mark; the cap is applied only to
    // what is drawn. EXPECT_TRUE keeps a failure from printing some 20,000 bytes of accents.
    EXPECT_TRUE(player.text() == text);
    EXPECT_TRUE(player.tokens()[1] == piled);
    EXPECT_TRUE(player.frame()->text == piled);
    EXPECT_TRUE(player.context(1).current == piled);

    const WordLine line = wordLine(*player.frame());
    // The a with its accents is one character, so m, a, r, k and s make five, with the focus at
    // index 1.
    EXPECT_EQ(line.characterCount, 5);
    EXPECT_EQ(line.focusIndex, 1);
    // Skips the m, then takes one byte for the a and two for each accent that the cap allows.
    const std::string focus = word(maxMarksPerCluster).substr(1, 1 + 2 * maxMarksPerCluster);
    ASSERT_EQ(line.focus().size(), focus.size());
    EXPECT_EQ(line.focus(), focus);

    // The letter in the lower half of the word area, below the marks piled on it (which the
    // monospaced face spreads to the right).
    const QImage image = render();
    const QRectF area = view_->layout().wordArea;
    // Accents rise above their letter, so only the half of the area below the centre is searched.
    // Over the full height they would widen the red extent and shift its centre.
    const Extent red =
        redColumns(image, QRectF(area.left(), area.center().y(), area.width(), area.height() / 2));
    ASSERT_FALSE(red.empty());
    EXPECT_NEAR(red.centre(), ReaderView::focusColumn(), 1.0);
    EXPECT_LT(red.right - red.left, advanceOfM()) << "more than one red character";

    // The word line and the context line look as they do on the text with the marks capped, and
    // so does the lead-in preview.
    const std::string capped = "Read " + word(maxMarksPerCluster) + " here.";
    // Replaces the player and view. `image` is a copy of the earlier picture, so it can still be
    // compared with the new one.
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
    // Frames 0 to 4 are the first sentence and 5 to 11 the second, so frame 7 needs another
    // context line than frame 2.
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
        // More than 20 pixels have to change, so a stray pixel cannot pass for a new line.
        EXPECT_GT(differingPixels(after, before), 20) << "still the line of the frame before";

        // A view that has shown nothing but this frame gives the expected line. A difference would
        // mean that something of the earlier frame was kept. The `player` of this round is gone
        // after this call.
        read(text).jump(c.to);
        EXPECT_EQ(differingPixels(after, render().copy(line)), 0)
            << "not the line a fresh view draws";
    }
}

TEST_F(ReaderViewTest, RightToLeftContextAndPreviewRunFromTheRight) {
    // «One two three four five. Six.» in Hebrew: on the frame «five» the words before it stand
    // to its right and the one after it to its left.
    const std::string hebrew =
        "\u05D0\u05D7\u05D3 \u05E9\u05EA\u05D9\u05D9\u05DD "
        "\u05E9\u05DC\u05D5\u05E9 \u05D0\u05E8\u05D1\u05E2 "
        "\u05D7\u05DE\u05E9 \u05E9\u05E9.";
    Player& player = read(hebrew);
    player.jump(4);
    ASSERT_EQ(player.context(4).after, " \u05E9\u05E9.");
    const QImage image = render();
    const QRect line = pixelsOf(view_->layout().contextLine);
    // The levels below are measured against the body, which is sampled away from the text.
    const int body = qGray(image.pixel(12, ReaderView::height / 2));
    Extent current;
    std::vector<int> dim;
    for (int x = line.left(); x <= line.right(); ++x) {
        int level = 0;
        for (int y = line.top(); y <= line.bottom(); ++y) {
            level = std::max(level, qGray(image.pixel(x, y)));
        }
        // Sorts each column by its brightest pixel. On a body near grey 23, white at the current
        // word's opacity of 0.95 reaches about 243 and at the 0.35 of its neighbours about 104, so
        // 150 parts them.
        if (level > 150) {
            current.left = std::min(current.left, x);
            current.right = std::max(current.right, x);
        } else if (level > body + 20) {
            dim.push_back(x);
        }
    }
    ASSERT_FALSE(current.empty()) << "no current word";
    // Two columns beside the current word are left out, because its own soft edges can be dim
    // enough to count as neighbours.
    const auto dimLeft =
        std::count_if(dim.begin(), dim.end(), [&](int x) { return x < current.left - 2; });
    const auto dimRight =
        std::count_if(dim.begin(), dim.end(), [&](int x) { return x > current.right + 2; });
    EXPECT_GT(dimLeft, 5) << "nothing after the current word";
    // Four words stand before the current one and one after it, so with the right direction the
    // right side holds well over three times as many dim columns.
    EXPECT_GT(dimRight, 3 * dimLeft) << "the four words before it are not on its right";

    // The lead-in preview takes the direction of its text: the full stop ends it on the left.
    read("\u05D3\u05E7 \u05E9\u05DC \u05D0\u05D5\u05E8.").play();
    // Uses player_, because the read() above has destroyed the player behind the local reference.
    ASSERT_TRUE(player_->isCountingDown());
    const QImage leadIn = render();
    const QRect area = pixelsOf(view_->layout().wordArea);
    const QRectF areaF = view_->layout().wordArea;
    const QString preview = QString::fromStdString(leadInText(player_->frames()));
    // Paints the expected preview with a given direction over the area's two hairlines, so the
    // same drawing can be tried both ways.
    const auto previewIn = [&](Qt::LayoutDirection direction) {
        return reference(leadIn, area, [&](QPainter& painter) {
            painter.fillRect(QRectF(areaF.left(), areaF.top(), areaF.width(), 1), white(0.12));
            painter.fillRect(QRectF(areaF.left(), areaF.bottom() - 1, areaF.width(), 1),
                             white(0.12));
            painter.setLayoutDirection(direction);
            text(systemFont(26, QFont::Medium, true), 0.3, areaF,
                 Qt::AlignCenter | Qt::TextWordWrap, preview)(painter);
        });
    };
    // Only the text's rows: the sliding markers are elsewhere.
    const QRect rows(0, area.height() / 2 - 12, area.width(), 24);
    EXPECT_EQ(differingPixels(leadIn.copy(area).copy(rows), previewIn(Qt::RightToLeft).copy(rows)),
              0);
    // The other direction has to differ visibly. Otherwise the match above would hold for either
    // one and prove nothing.
    EXPECT_GT(differingPixels(leadIn.copy(area).copy(rows), previewIn(Qt::LeftToRight).copy(rows)),
              20);
}

TEST_F(ReaderViewTest, LeadInPreviewAndSummaryTakeThePlaceOfTheWord) {
    Player& player = read("Frames come here. And go again.");
    const QRect area = pixelsOf(view_->layout().wordArea);
    // A strip 20 rows high about the middle of the area, where a single line of preview or summary
    // runs.
    const QRect middle(area.center().x() - 200, area.center().y() - 10, 400, 20);
    // The level of the empty body, read from a strip 25 to 44 rows below the centre, under the
    // word that still shows at this point.
    const int bare = brightest(render(), middle.translated(0, 35));

    player.play();
    ASSERT_TRUE(player.isCountingDown());
    QImage image = render();
    EXPECT_TRUE(redColumns(image, area).empty()) << "the word shows during the lead-in";
    // Bounded on both sides: white at an opacity of 0.3 on this body comes to about grey 93, well
    // above bare and well below 150. A word or a summary at full strength would exceed the upper
    // bound.
    const int preview = brightest(image, middle);
    EXPECT_GT(preview, bare + 20) << "no preview";
    EXPECT_LT(preview, 150) << "the preview is drawn faint";

    // By 700 ms the lead-in is over and the word is back.
    advanceMs(700);
    ASSERT_FALSE(player.isCountingDown());
    EXPECT_FALSE(redColumns(render(), area).empty());

    // Six words at 350 a minute take about a second, so a minute is far more than the reading
    // needs.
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
    // The cases are steps of one session: each starts in the state the one before it left, so
    // their order matters. At 900 ms the lead-in is past, but the eleven words, nearly two seconds
    // of reading, are not yet done.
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
        // Built from the player's own numbers at this moment, so the row has to follow the time
        // left as well as the speed.
        const QString speed = QString::fromStdString(
            speedAndTimeLeftText(player.wpm(), player.effectiveWpm(), player.timeLeftMs()));
        const QImage image = render();
        // Paints the whole row, the state on the left and the speed on the right, with a given
        // state word. Only that word varies between calls.
        const auto rowWith = [&](const char* state) {
            return reference(image, row, [&](QPainter& painter) {
                text(stateFont, 0.5, layout.statusRow, Qt::AlignLeft | Qt::AlignVCenter,
                     state)(painter);
                text(speedFont, 0.5, layout.statusRow, Qt::AlignRight | Qt::AlignVCenter,
                     speed)(painter);
            });
        };
        EXPECT_EQ(differingPixels(image.copy(row), rowWith(c.state)), 0);
        // The row must also differ clearly from the same row with each other state word, which
        // shows that the comparison can tell the states apart.
        for (const char* other : {"Reading", "Paused", "Done"}) {
            if (std::string(other) != c.state) {
                EXPECT_GT(differingPixels(image.copy(row), rowWith(other)), 20)
                    << "reads as " << other;
            }
        }
        // The value between the speed buttons is the bare wpm(), while the status row also takes
        // the effective speed.
        EXPECT_EQ(differingPixels(image.copy(value),
                                  reference(image, value,
                                            text(speedFont, 0.6, layout.speedValue, Qt::AlignCenter,
                                                 QString::number(player.wpm())))),
                  0);
    }
    // The reading starts at 350 and the one change adds 25. Playing to the end leaves the speed
    // alone.
    EXPECT_EQ(player.wpm(), 375);
}

TEST_F(ReaderViewTest, EachButtonCallsItsPlayerOperationAndNeverTakesTheFocus) {
    const std::string text =
        "First sentence is here. Second sentence is here. Third sentence ends it.";
    struct Case {
        const char* helpText;
        const char* symbol;
        // Puts the player in position before the click; `check` looks at the same player right
        // after it.
        std::function<void(Player&)> before;
        std::function<void(const Player&)> check;
    };
    // The three sentences have four words each and start at frames 0, 4 and 8. Previous from frame
    // 5 therefore goes to 4, the start of the sentence being read, and next from frame 0 goes to 4
    // as well. The speeds are one step of 25 from 350.
    const Case cases[] = {
        {"Replay from the start (Return, or space when finished)", "gobackward",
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
        // A hidden widget cannot hold the focus, so without this the focus check at the end would
        // pass for any button.
        view_->show();
        const auto buttons = buttonsByHelpText();
        ASSERT_EQ(buttons.size(), 6u);
        // Has to stop the test here, since at() throws on a missing key.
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
    // Checked without rendering in between: the symbol changes with the player's state and does
    // not wait for the next paint.
    EXPECT_EQ(button->symbol(), "pause.fill");
    player.pause();
    EXPECT_EQ(button->symbol(), "play.fill");
    player.togglePlayback();
    advanceMs(60'000);
    ASSERT_TRUE(player.finished());
    // Reaching the end by itself, with no call to pause(), brings the play symbol back too.
    EXPECT_EQ(button->symbol(), "play.fill");
}

TEST_F(ReaderViewTest, ProgressBarFillsWithTheProgress) {
    Player& player = read("one two three four five six seven eight nine ten");
    const QRectF bar = view_->layout().progressBar;
    // Takes a new picture on each call and reads one pixel on the bar's middle row, so the result
    // belongs to the player's position at that moment.
    const auto level = [&](double fraction) {
        return qGray(render().pixel(static_cast<int>(bar.left() + bar.width() * fraction),
                                    static_cast<int>(bar.center().y())));
    };
    // Taken at frame 0, while the middle of the bar is still unfilled, as the level of the bare
    // track.
    const int track = level(0.5);
    EXPECT_EQ(level(0.02), track) << "no fill at progress 0";
    player.jump(5);
    // Frame 5 of ten is a progress of 0.5, so the edge of the fill has to lie between the samples
    // at 0.45 and 0.55.
    EXPECT_GT(level(0.45), track + 60);
    EXPECT_EQ(level(0.55), track);
}

TEST_F(ReaderViewTest, MarkersSlideInWhenTheLeadInStarts) {
    Player& player = read("A few words to read. And some more.");
    // The animation runs on Qt's clock, not on the virtual scheduler. The test finds it among the
    // view's children and sets its time by hand, so it neither waits nor depends on the machine's
    // speed.
    auto* cue = view_->findChild<QVariantAnimation*>();
    ASSERT_NE(cue, nullptr);
    const QRectF area = view_->layout().wordArea;
    // Six rows below the top of the area, inside the ticks and above the word, whose letters could
    // be as bright.
    const int tickY = static_cast<int>(area.top()) + 6;
    const int column = static_cast<int>(ReaderView::focusColumn());
    // At cue 0 the gap is 316 - 20 = 296. The ticks are two pixels wide: the left one ends 296
    // before the column and the right one starts 296 after it. At cue 1 the gap is 0 and they meet
    // as the four columns from column - 2 to column + 1.
    const int sideLeft = column - 2 - 296;  // gap = (632 / 2 − 20) × (1 − cue)
    const int sideRight = column + 296;
    const auto lit = [&](const QImage& image, int x) { return qGray(image.pixel(x, tickY)) > 100; };

    // The second round starts from the finished reading that ends the first, so the cue has to go
    // back from 1 to 0 and slide in again.
    for (const char* start : {"first play", "restart of a finished reading"}) {
        SCOPED_TRACE(start);
        player.restart();
        EXPECT_EQ(view_->cue(), 0.0);
        QImage image = render();
        EXPECT_TRUE(lit(image, sideLeft) && lit(image, sideLeft + 1));
        EXPECT_TRUE(lit(image, sideRight) && lit(image, sideRight + 1));
        EXPECT_FALSE(lit(image, column - 1) || lit(image, column));

        // Integer division gives 297 of the 595 ms, just short of halfway. A linear cue would
        // stand at 0.5 there.
        cue->setCurrentTime(595 / 2);
        EXPECT_GT(view_->cue(), 0.6) << "ease-out is ahead of linear halfway";
        EXPECT_LT(view_->cue(), 1.0);

        cue->setCurrentTime(595);
        EXPECT_EQ(view_->cue(), 1.0);
        image = render();
        for (const int x : {column - 2, column - 1, column, column + 1}) {
            EXPECT_TRUE(lit(image, x)) << x;
        }
        // The ticks have moved rather than been drawn a second time, so nothing may remain at the
        // sides.
        EXPECT_FALSE(lit(image, sideLeft) || lit(image, sideRight));

        advanceMs(60'000);
        ASSERT_TRUE(player.finished());
    }
}

/// How far two colours are apart: the largest difference of a channel.
int distance(QColor a, QColor b) {
    // Takes the worst channel, so a limit on the result holds for each of red, green and blue.
    // Alpha is ignored.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

TEST_F(ReaderViewTest, EachLookPaintsItsBodyItsTextAndItsFocusLetter) {
    struct Case {
        const char* colors;
        const char* focus;
        bool desktopIsDark;
        QColor body;
        QColor text;
        QColor focusLetter;
    };
    const QColor darkBody = QColor::fromRgbF(0.09f, 0.09f, 0.10f);
    const QColor lightBody = QColor::fromRgbF(0.97f, 0.97f, 0.96f);
    const QColor lightInk = QColor::fromRgbF(0.08f, 0.08f, 0.09f);
    // Unknown names fall back to the dark colours and the standard focus colour. "desktop" takes
    // the dark or the light look from the flag, which the named looks ignore: "dark" with pink has
    // it false, "light" has it true. On the light body red and orange are darker shades than on
    // the dark one.
    const Case cases[] = {
        {"dark", "red", true, darkBody, Qt::white, focusColor()},              // the specified look
        {"something else", "pink", false, darkBody, Qt::white, focusColor()},  // the default
        {"light", "red", true, lightBody, lightInk, QColor::fromRgbF(0.80f, 0.10f, 0.10f)},
        {"highContrast", "blue", true, Qt::black, Qt::white, QColor::fromRgbF(0.25f, 0.55f, 1.0f)},
        {"desktop", "orange", true, darkBody, Qt::white, QColor::fromRgbF(1.0f, 0.60f, 0.10f)},
        {"desktop", "orange", false, lightBody, lightInk, QColor::fromRgbF(0.80f, 0.40f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.colors) + " " + c.focus);
        read("croaked the frog. And then it left the pond for good.");
        // Set after read(), because each read() makes a new view that starts with its own look.
        view_->setLook(readerLook(c.colors, c.focus, c.desktopIsDark));
        const QImage image = render();
        // Two levels allow for rounding fractions such as 0.09 to eight bits.
        EXPECT_LE(distance(image.pixelColor(12, ReaderView::height / 2), c.body), 2) << "body";

        // The word's letters: the focus letter in its colour, the others in the text's.
        const QRect word = pixelsOf(view_->layout().wordArea);
        int focusPixels = 0;
        int textPixels = 0;
        for (int y = word.top(); y <= word.bottom(); ++y) {
            for (int x = word.left(); x <= word.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The narrow limit of 8 counts only solidly covered pixels. Soft edges blend with
                // the body and match neither colour. "croaked" has one focus letter against six
                // others, hence the lower count asked of it.
                focusPixels += distance(pixel, c.focusLetter) <= 8 ? 1 : 0;
                textPixels += distance(pixel, c.text) <= 8 ? 1 : 0;
            }
        }
        EXPECT_GT(focusPixels, 20) << "the focus letter";
        EXPECT_GT(textPixels, 100) << "the other letters";
        // The status row's text, fainter ink, still stands off the body (high contrast: strongly).
        const QRect status = pixelsOf(view_->layout().statusRow);
        // The text is thin and partly transparent, so the strongest of its pixels is taken. The
        // search covers the left 60 columns, where the state word stands.
        int strongest = 0;
        for (int y = status.top(); y <= status.bottom(); ++y) {
            for (int x = status.left(); x <= status.left() + 60; ++x) {
                strongest = std::max(strongest, distance(image.pixelColor(x, y), c.body));
            }
        }
        EXPECT_GT(strongest, std::string(c.colors) == "highContrast" ? 170 : 80);
    }
}

TEST_F(ReaderViewTest, TheTextSizeScalesThePanelAndEverythingInIt) {
    read("croaked the frog. And then it left the pond for good.");
    // The width of the same letter at the normal size, which the scaled pictures are measured
    // against.
    const Extent specified = redColumns(render(), view_->layout().wordArea);
    ASSERT_FALSE(specified.empty());
    for (const double scale : {0.8, 1.25, 2.0}) {
        SCOPED_TRACE(scale);
        ReaderLook look = readerLook("dark", "red", true);
        look.scale = scale;
        view_->setLook(look);
        const QImage image = render();
        // The panel is 680 by 280 at scale 1, so 0.8 gives 544 by 224 and 1.25 gives 850 by 350.
        EXPECT_EQ(image.size(), QSize(qRound(680 * scale), qRound(280 * scale)));
        const QRectF word = view_->layout().wordArea;
        // layout() keeps its unscaled numbers whatever the look, so they are multiplied here to
        // find the word area in the larger or smaller picture.
        const Extent red = redColumns(image, QRectF(word.left() * scale, word.top() * scale,
                                                    word.width() * scale, word.height() * scale));
        ASSERT_FALSE(red.empty());
        EXPECT_NEAR(red.centre(), ReaderView::focusColumn() * scale, 1.5);
        // Letters are drawn in whole pixels and do not grow in exact proportion, so the bound
        // grows with the size. For a letter of 12 columns at scale 2 the target is 24 and the
        // tolerance 2 + 2.4 = 4.4.
        EXPECT_NEAR(red.right - red.left + 1, (specified.right - specified.left + 1) * scale,
                    2.0 + 0.1 * scale * (specified.right - specified.left + 1))
            << "the letter grows with the panel";
        // The buttons move and grow with it.
        const auto* replay = view_->findChildren<ReaderButton*>().front();
        // At scale 0.8 the 28 by 24 button rounds to 22 by 19. Its position is compared with the
        // layout's first button, so the first child found has to be that one.
        EXPECT_EQ(replay->size(), QSize(qRound(28 * scale), qRound(24 * scale)));
        EXPECT_NEAR(replay->x(), view_->layout().buttonX[0] * scale, 1.0);
    }
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

TEST_F(ReaderViewTest, AClickOrADragOnTheProgressBarSeeksToTheStartOfASentence) {
    // Ten sentences of four words: frame 4 × k starts sentence k.
    std::string text;
    // Forty frames in all, so a fraction of the bar times 40 gives the frame under the pointer.
    for (int i = 0; i < 10; ++i) {
        text += "Sentence number " + std::to_string(i) + " here. ";
    }
    Player& player = read(text);
    const QRectF bar = view_->layout().progressBar;
    // A point at a fraction of the bar's width, `dy` below its middle line or above it when
    // negative.
    const auto at = [&](double fraction, double dy = 0) {
        return QPointF(bar.left() + bar.width() * fraction, bar.center().y() + dy).toPoint();
    };

    QTest::mouseClick(view_.get(), Qt::LeftButton, Qt::NoModifier, at(0.55));
    EXPECT_EQ(player.frame()->index, 20) << "frame 22 of 40 is in the sentence from frame 20";
    EXPECT_FALSE(player.isPlaying()) << "a paused reading stays paused";

    QTest::mousePress(view_.get(), Qt::LeftButton, Qt::NoModifier, at(0.12, 6));
    // 0.12 of 40 is 4.8, which falls in frame 4, already the start of its sentence.
    EXPECT_EQ(player.frame()->index, 4) << "just below the thin bar counts";
    // Built by hand because a move names no button of its own: the held left button, which makes
    // it a drag, goes in the second button argument.
    QMouseEvent drag(QEvent::MouseMove, QPointF(at(0.95)), QPointF(at(0.95)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view_.get(), &drag);
    // 0.95 of 40 is frame 38, in the last sentence, which starts at 36. The reading follows while
    // the button is still down.
    EXPECT_EQ(player.frame()->index, 36);
    QTest::mouseRelease(view_.get(), Qt::LeftButton, Qt::NoModifier, at(0.95));

    // A press 40 units above the bar. Sending the event directly leaves it in hand afterwards, so
    // the test can see whether the view accepted it.
    QMouseEvent elsewhere(QEvent::MouseButtonPress, QPointF(at(0.3, -40)), QPointF(at(0.3, -40)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view_.get(), &elsewhere);
    EXPECT_FALSE(elsewhere.isAccepted()) << "left to the panel, which moves";
    // Had the press counted, 0.3 of 40 would have moved the reading to frame 12.
    EXPECT_EQ(player.frame()->index, 36);
}

}  // namespace
}  // namespace quillmark
