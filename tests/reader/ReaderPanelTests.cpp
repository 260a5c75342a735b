/*
 * Checks the reader's window: its flags and shape, where its keys go, dragging, the notices it
 * shows over its content, and the exchange of that content. The fixture builds a player, a view on
 * it and a panel that owns the view, with virtual time and an in-memory window system. Events are
 * sent straight to the panel, its view or its window handle, and the results are read from the
 * panel, the player and the key codes the handler recorded. Tests that depend on focus call
 * showAndActivate first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Player.hpp"
#include "engine/VirtualScheduler.hpp"
#include "platform/memory/MemoryWindowSystem.hpp"
#include "reader/NoticeToast.hpp"
#include "reader/PanelBody.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "reader/ReaderButton.hpp"
#include "reader/ReaderPanel.hpp"
#include "reader/ReaderView.hpp"

namespace quillmark {
namespace {

// X11 key codes. The handler is expected to see them translated: 65 as 49 for Space, 24 as 12 for
// Q.
constexpr quint32 x11Space = 65;
constexpr quint32 x11Q = 24;

QKeyEvent keyPress(int qtKey, quint32 scanCode, const QString& text = {}) {
    return QKeyEvent(QEvent::KeyPress, qtKey, Qt::NoModifier, scanCode, 0, 0, text);
}

class ReaderPanelTest : public ::testing::Test {
  protected:
    ReaderPanelTest()
        : player_("Words to read in the panel. A second sentence follows.", 350, 1,
                  SmartPauseMode::off, false, 1.0, scheduler_, measurer_) {
        auto view = std::make_unique<ReaderView>(
            player_, [] {}, [] {});
        // The plain pointer is taken before the move, which leaves the local unique_ptr empty. It
        // is valid only while the panel keeps this view as its content.
        view_ = view.get();
        panel_ = std::make_unique<ReaderPanel>(std::move(view), windowSystem_);
    }

    /// Shows the panel as the controller does and waits until it is the active window.
    void showAndActivate() {
        panel_->show();
        panel_->activateWindow();
        // Activation arrives through the event loop, so without the wait the focus checks that
        // follow could run before the panel has the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel_.get()));
    }

    // The order of declaration matters: player_ is built from scheduler_ and measurer_, and the
    // view in panel_ from player_. Destruction runs the other way, so the panel and its view go
    // before the player they show.
    VirtualScheduler scheduler_;
    QtTextMeasurer measurer_;
    MemoryWindowSystem windowSystem_;
    Player player_;
    ReaderView* view_ = nullptr;  // owned by the panel
    std::unique_ptr<ReaderPanel> panel_;
    std::vector<std::uint16_t> keys_;  ///< key codes the handler saw
};

TEST_F(ReaderPanelTest, IsAFramelessFloatingPanelHoldingTheView) {
    EXPECT_EQ(panel_->size(), QSize(680, 280));
    EXPECT_TRUE(panel_->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A notice refuses the focus, but the panel has to accept it, or the reader's keys would not
    // reach it.
    EXPECT_FALSE(panel_->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel_->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(panel_->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(view_->parentWidget(), panel_.get());
    EXPECT_EQ(view_->geometry(), QRect(0, 0, 680, 280));
}

TEST_F(ReaderPanelTest, KeysGoToTheHandlerFirstAndUnhandledOnesToTheBaseClass) {
    struct Case {
        const char* name;
        std::optional<bool> handlerResult;  ///< none: no handler installed
        bool accepted;
    };
    const Case cases[] = {
        {"consumed by the handler", true, true},
        {"declined by the handler", false, false},
        {"no handler", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys_.clear();
        // Tests whether a result is present, not its value: false still installs a handler, one
        // that declines the key.
        if (c.handlerResult) {
            panel_->setOnKey([this, result = *c.handlerResult](const KeyDown& key) {
                keys_.push_back(key.keyCode);
                return result;
            });
        } else {
            // The cases share one panel, so the handler of the case before has to be taken away.
            panel_->setOnKey(nullptr);
        }
        QKeyEvent event = keyPress(Qt::Key_Q, x11Q, "q");
        QApplication::sendEvent(panel_.get(), &event);
        // A key event starts out accepted and QWidget's own handler ignores it, so an unaccepted
        // event shows that the key went on to the base class.
        EXPECT_EQ(event.isAccepted(), c.accepted);
        EXPECT_EQ(keys_,
                  c.handlerResult ? std::vector<std::uint16_t>{12} : std::vector<std::uint16_t>{});
    }
}

TEST_F(ReaderPanelTest, KeysWithoutAVirtualKeyCodeStillReachTheHandler) {
    panel_->setOnKey([this](const KeyDown& key) {
        keys_.push_back(key.keyCode);
        return false;
    });
    // Neither part of this event leads to a key number: 255 is off the table and the Qt key is
    // unknown. The handler still gets a call, with noKeyCode as the code.
    QKeyEvent event = keyPress(Qt::Key_unknown, 255);
    QApplication::sendEvent(panel_.get(), &event);
    EXPECT_EQ(keys_, std::vector<std::uint16_t>{KeyDown::noKeyCode});
}

TEST_F(ReaderPanelTest, SpaceStillReachesThePanelAfterAButtonWasClicked) {
    panel_->setOnKey([this](const KeyDown& key) {
        keys_.push_back(key.keyCode);
        return true;
    });
    showAndActivate();
    EXPECT_EQ(QApplication::focusWidget(), panel_.get());

    ReaderButton* playPause = nullptr;
    for (ReaderButton* button : view_->findChildren<ReaderButton*>()) {
        if (button->toolTip() == "Pause / play (space)") {
            playPause = button;
        }
    }
    ASSERT_NE(playPause, nullptr);
    QTest::mouseClick(playPause, Qt::LeftButton);
    // Shows that the click reached the button. Playback is now on, so a second press of the
    // button, by Space, would turn it off.
    ASSERT_TRUE(player_.isPlaying());
    EXPECT_EQ(QApplication::focusWidget(), panel_.get());

    // Delivered to the window as the platform delivers it, so that Qt routes it to whichever
    // widget holds the focus.
    QKeyEvent space = keyPress(Qt::Key_Space, x11Space, " ");
    QApplication::sendEvent(panel_->windowHandle(), &space);
    EXPECT_EQ(keys_, std::vector<std::uint16_t>{49});
    // The handler consumes Space without touching the player, so playback can only have stopped if
    // the button took the key as well.
    EXPECT_TRUE(player_.isPlaying()) << "Space pressed the button";
}

TEST_F(ReaderPanelTest, CornersAreMaskedWhereNoCompositorRuns) {
    showAndActivate();  // the offscreen platform has no compositor
    // Pixels outside the mask are not part of the window. The points checked are two opposite
    // corners, (679, 279) being the last pixel of 680 × 280, then the centre and the middle of two
    // edges, so that only the corners may be cut.
    const QRegion mask = panel_->mask();
    ASSERT_FALSE(mask.isEmpty());
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(679, 279)));
    EXPECT_TRUE(mask.contains(QPoint(340, 140)));
    EXPECT_TRUE(mask.contains(QPoint(340, 0)));
    EXPECT_TRUE(mask.contains(QPoint(0, 140)));
}

TEST_F(ReaderPanelTest, MovesWhenDraggedByItsBackground) {
    showAndActivate();
    const QPoint start = panel_->pos();
    const QPoint grab(300, 30);  // the body above the status row, no control there
    // Fixed before the drag starts. Taken from the panel while it moves, the screen position would
    // shift along with it.
    const QPoint grabOnScreen = panel_->mapToGlobal(grab);
    const auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        // The screen position moves by as much as the local one: for the move to (340, 55) it is
        // grabOnScreen + (40, 25). The events go to the view, which covers the panel, so the drag
        // has to work from there.
        QMouseEvent event(type, QPointF(local), QPointF(grabOnScreen + (local - grab)),
                          Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view_, &event);
    };
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPoint(40, 25), Qt::LeftButton);
    // The buttons argument lists those still held after the event, so a release of the only button
    // passes none.
    send(QEvent::MouseButtonRelease, grab + QPoint(40, 25), Qt::NoButton);
    EXPECT_EQ(panel_->pos(), start + QPoint(40, 25));
}

}  // namespace
}  // namespace quillmark

namespace quillmark {
namespace {

TEST_F(ReaderPanelTest, ANoticeShowsOverTheContentForItsTimeAndANewOneReplacesIt) {
    showAndActivate();
    panel_->showNotice(QStringLiteral("First"), 2, scheduler_);
    // The first notice is due at 2000 ms and the second, shown at 1500, at 3500. The next step
    // goes to 3499, past the first one's end, and the last one to 3500.
    scheduler_.advanceBy(std::chrono::milliseconds(1500));
    panel_->showNotice(QStringLiteral("Second"), 2, scheduler_);
    EXPECT_EQ(panel_->notice(), QStringLiteral("Second"));
    scheduler_.advanceBy(std::chrono::milliseconds(1999));
    EXPECT_EQ(panel_->notice(), QStringLiteral("Second")) << "the first one's timer left it";
    // Over the view, at the top, taking neither the focus nor the clicks that move the panel.
    QWidget* notice = panel_->childAt(ReaderPanel::width / 2, 20);
    // childAt passes over widgets that are transparent to the mouse, so it finds the view although
    // the notice lies on top.
    EXPECT_EQ(notice, view_) << "clicks go through the notice";
    EXPECT_EQ(QApplication::focusWidget(), panel_.get());
    scheduler_.advanceBy(std::chrono::milliseconds(1));
    EXPECT_TRUE(panel_->notice().isEmpty());
}

TEST_F(ReaderPanelTest, ANoticeTooWideForThePanelIsWrappedWithinIt) {
    const QString line = QStringLiteral("A notice of one short line");
    // Seven copies of the line joined by commas, too long for one row of the panel.
    const QString wide = QString(line + QStringLiteral(", ")).repeated(6) + line;
    const QSize oneLine = noticeBubbleSize(line);
    panel_->showNotice(wide, 2, scheduler_);
    const auto children = panel_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The panel's direct children are searched, so the one that is not the view is the notice.
    const auto notice = std::find_if(children.begin(), children.end(),
                                     [&](QWidget* child) { return child != view_; });
    ASSERT_NE(notice, children.end());
    // A margin of 24 on each side leaves 680 - 48 = 632 for the bubble.
    EXPECT_LE((*notice)->width(), 680 - 2 * 24);
    EXPECT_GE((*notice)->x(), 24);
    // Taking the 18 of vertical margin off a one-line bubble leaves the height of one line of
    // text; the notice must be taller than two of them.
    EXPECT_GT((*notice)->height(), 2 * (oneLine.height() - 18)) << "on several lines";
    EXPECT_EQ(noticeBubbleSize(line, 680), oneLine) << "one that fits stays on one line";
}

TEST_F(ReaderPanelTest, NewContentTakesThePlaceOfTheOldAndTheFocusIsSaidOnce) {
    int activations = 0;
    // The callback is called once for each time it is set: when the panel next becomes active or,
    // if it already is, during the call that sets it.
    panel_->setOnActivated([&] { ++activations; });
    showAndActivate();
    EXPECT_EQ(activations, 1);
    panel_->setOnActivated([&] { ++activations; });
    EXPECT_EQ(activations, 2) << "at once when it already has the focus";
    // Becomes null when the view is deleted, which shows that setContent destroys the old content.
    // From then on view_ points to nothing and must not be used.
    QPointer<QWidget> old = view_;
    ReaderLook half = readerLook("dark", "red", true);
    half.scale = 0.5;
    auto replacement = std::make_unique<PanelBody>(half);
    QWidget* content = replacement.get();
    panel_->setContent(std::move(replacement));
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(panel_->content(), content);
    // The panel takes its size from the new content's scale: 680 × 0.5 = 340 and 280 × 0.5 = 140.
    EXPECT_EQ(panel_->size(), QSize(340, 140));
    panel_->hide();
    showAndActivate();
    // The second callback was used up when it was set, so activating the panel again adds nothing.
    EXPECT_EQ(activations, 2) << "once for each time it is set";
}

}  // namespace
}  // namespace quillmark
