/*
 * Checks the bubble that shows a message for some seconds: its place, its size, when it goes, and
 * that the window with the focus keeps it. The fixture's tests show a notice with showNotice, read
 * it back with currentNotice and, where time matters, advance a virtual clock, so expiry is tested
 * to the millisecond without waiting. The test does not hold the notice itself, so the fixture
 * runs the clock out before its scheduler goes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <chrono>
#include <cmath>

#include "engine/VirtualScheduler.hpp"
#include "platform/memory/MemoryWindowSystem.hpp"
#include "reader/NoticeToast.hpp"
#include "reader/ReaderStyle.hpp"
#include "widgets/ScreenPlacement.hpp"

namespace quillmark {
namespace {

using std::chrono::milliseconds;

class NoticeToast : public ::testing::Test {
  protected:
    // The body runs before the members are destroyed, so the timers still find their scheduler. An
    // hour is well past the longest duration used here, 6 seconds.
    ~NoticeToast() override {
        scheduler_.advanceBy(std::chrono::hours{1});  // every notice expires
        deleteClosedPanels();
    }

    // A closed panel is deleted by a deferred-delete event, which Qt holds back until control
    // returns to an event loop. Sending it by hand does without one.
    static void deleteClosedPanels() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void advanceMs(long long ms) { scheduler_.advanceBy(milliseconds{ms}); }

    VirtualScheduler scheduler_;
    MemoryWindowSystem windowSystem_;
};

TEST(NoticePlacement, NoticesSitFortyBelowTheTopOfTheVisibleFrame) {
    // Centred across and 40 down: 0 + (1920 - 200) / 2 = 860 and 27 + 40 = 67. The second gives
    // 1920 + (2560 - 3000) / 2 = 1700 and -200 + 40 = -160.
    EXPECT_EQ(noticeOrigin(QRectF(0, 27, 1920, 1053), QSizeF(200, 40)), QPointF(860, 67));
    EXPECT_EQ(noticeOrigin(QRectF(1920, -200, 2560, 1440), QSizeF(3000, 40)),
              QPointF(1700, -160));  // wider than the screen: not clamped
}

TEST_F(NoticeToast, StaysForItsDurationThenGoes) {
    showNotice("Select some text first", 2, scheduler_, windowSystem_);
    const QPointer<NoticePanel> notice = currentNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->message(), "Select some text first");
    EXPECT_TRUE(notice->isVisible());

    advanceMs(1999);
    EXPECT_EQ(currentNotice(), notice);
    EXPECT_TRUE(notice->isVisible());

    advanceMs(1);
    // At expiry the notice stops being current and is hidden, but the object lives on until the
    // deferred delete.
    EXPECT_EQ(currentNotice(), nullptr);
    EXPECT_FALSE(notice->isVisible());
    deleteClosedPanels();
    EXPECT_TRUE(notice.isNull()) << "an expired notice is released";
}

TEST_F(NoticeToast, AReplacedNoticeGoesAtOnceAndItsTimerLeavesTheNewOneAlone) {
    showNotice("first", 2, scheduler_, windowSystem_);
    const QPointer<NoticePanel> first = currentNotice();
    // In milliseconds, the first notice is due at 2000 and the second, shown at 1000, at 3000. The
    // steps below stop at 2000, 2999 and 3000.
    advanceMs(1000);
    showNotice("second", 2, scheduler_, windowSystem_);
    const QPointer<NoticePanel> second = currentNotice();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->isVisible()) << "the first notice is ordered out at once";
    EXPECT_EQ(second->message(), "second");

    // The first notice's two seconds are up (its panel is not deleted yet, so its timer runs).
    advanceMs(1000);
    EXPECT_EQ(currentNotice(), second);
    EXPECT_TRUE(second->isVisible()) << "cut short by the replaced notice's timer";

    advanceMs(999);
    EXPECT_TRUE(second->isVisible());
    advanceMs(1);
    EXPECT_EQ(currentNotice(), nullptr);
    EXPECT_FALSE(second->isVisible());
}

TEST_F(NoticeToast, BubbleFitsTheTextWithMarginsNearTheTopOfTheScreen) {
    struct Case {
        const char* name;
        std::string message;
    };
    const Case cases[] = {
        {"short", "Clipboard has no text to read"},
        {"long, wider than the screen",
         "Quillmark needs Accessibility access. If it's already allowed, remove it from the list "
         "and add it again. Quillmark needs Accessibility access. If it's already allowed, "
         "remove it from the list and add it again."},
    };
    const QRect visible = screenUnderMouse()->availableGeometry();
    const QFontMetricsF metrics(systemFont(15, QFont::Medium));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showNotice(c.message, 6, scheduler_, windowSystem_);
        const NoticePanel* notice = currentNotice();
        ASSERT_NE(notice, nullptr);
        const QString text = QString::fromStdString(c.message);
        // A fractional text width is rounded up before the margins are added: 171.2 gives 172 + 36
        // = 208.
        EXPECT_EQ(notice->width(), std::ceil(metrics.horizontalAdvance(text)) + 36);
        EXPECT_EQ(notice->height(), std::ceil(metrics.height()) + 18);
        // An odd width cannot be centred on whole pixels, hence the tolerance. QRectF keeps the
        // half pixel that QRect's own centre would drop.
        EXPECT_NEAR(notice->x() + notice->width() / 2.0, QRectF(visible).center().x(), 0.5);
        EXPECT_EQ(notice->y(), visible.top() + 40);
    }
}

TEST_F(NoticeToast, NeverTakesTheFocusFromTheWindowThatHasIt) {
    QWidget reader;
    reader.setFocusPolicy(Qt::StrongFocus);
    reader.show();
    reader.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&reader));
    reader.setFocus();

    showNotice("Select some text first", 2, scheduler_, windowSystem_);
    // Delivers what showing the notice has queued, so that a focus change it brings would be seen
    // below.
    QCoreApplication::processEvents();
    const NoticePanel* notice = currentNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(notice->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(QApplication::activeWindow(), &reader);
    EXPECT_EQ(QApplication::focusWidget(), &reader);
}

}  // namespace
}  // namespace quillmark
