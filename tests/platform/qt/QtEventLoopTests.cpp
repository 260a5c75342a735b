#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include <string>
#include <vector>

#include "engine/Player.hpp"
#include "platform/qt/QtEventLoop.hpp"

namespace quillmark {
namespace {

using std::chrono::milliseconds;

/// A real Qt event loop, with a watchdog so that a lost callback fails instead of hanging.
class QtEventLoopTest : public ::testing::Test {
  protected:
    /// Runs the event loop until `quit()` or the watchdog.
    void runLoop() {
        QTimer::singleShot(10000, &app_, [this] {
            timedOut_ = true;
            app_.quit();
        });
        app_.exec();
        EXPECT_FALSE(timedOut_) << "the event loop was never told to quit";
    }
    void quit() { app_.quit(); }

    int argc_ = 1;
    char name_[16] = "qt-scheduler";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_{argc_, argv_};
    bool timedOut_ = false;
};

TEST_F(QtEventLoopTest, RunsCallbacksInDueOrderAndSkipsCancelledOnes) {
    QtEventLoop scheduler;
    std::vector<std::string> log;
    std::vector<MonotonicTime> seen;
    const auto note = [&](std::string name) {
        log.push_back(std::move(name));
        seen.push_back(scheduler.now());
    };
    Timer chained;
    const Timer last = scheduler.after(milliseconds{60}, [&] {
        note("60");
        quit();
    });
    const Timer first = scheduler.after(milliseconds{10}, [&] { note("10"); });
    Timer cancelled = scheduler.after(milliseconds{20}, [&] { note("cancelled"); });
    const Timer second = scheduler.after(milliseconds{20}, [&] {
        note("20");
        chained = scheduler.after(milliseconds{0}, [&] { note("chained"); });
    });
    {
        const Timer dropped = scheduler.after(milliseconds{5}, [&] { note("dropped"); });
    }
    cancelled.cancel();

    EXPECT_TRUE(log.empty()) << "after() never runs a callback inline";
    EXPECT_TRUE(first.pending());
    runLoop();

    EXPECT_EQ(log, (std::vector<std::string>{"10", "20", "chained", "60"}));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FALSE(first.pending());
    EXPECT_FALSE(chained.pending());
}

TEST_F(QtEventLoopTest, PlayerReadsToTheEndOnTheEventLoop) {
    QtEventLoop scheduler;
    const FixedWidthTextMeasurer measurer(10.0);
    Player player("Quick test.", 1000, 1, SmartPauseMode::off, false, 1.0, scheduler, measurer);
    std::vector<std::string> shown;
    player.addObserver([&](const PlayerChange& change) {
        if (change.field == PlayerField::frame) {
            shown.push_back(std::get<std::optional<Frame>>(change.value)->text);
        } else if (change.field == PlayerField::finished && std::get<bool>(change.value)) {
            QTimer::singleShot(0, &app_, [this] { quit(); });
        }
    });
    player.play();
    runLoop();

    EXPECT_EQ(shown, std::vector<std::string>{"test."});
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_GT(player.elapsed(), 0.0) << "playing time accumulated on the steady clock";
}

TEST_F(QtEventLoopTest, WatchesADescriptorUntilCancelledFromItsCallback) {
    QtEventLoop scheduler;
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
    std::string read;
    int calls = 0;
    FdWatch watch;
    watch = scheduler.whenReadable(fds[0], [&] {
        ++calls;
        char buffer[16];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        read.append(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (read == "ab") {
            watch.cancel();
            EXPECT_EQ(::write(fds[1], "c", 1), 1);  // never seen: the watch is gone
            QTimer::singleShot(50, &app_, [this] { quit(); });
        }
    });
    const Timer writeFirst =
        scheduler.after(milliseconds{5}, [&] { EXPECT_EQ(::write(fds[1], "a", 1), 1); });
    const Timer writeSecond =
        scheduler.after(milliseconds{30}, [&] { EXPECT_EQ(::write(fds[1], "b", 1), 1); });
    runLoop();
    EXPECT_EQ(read, "ab");
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(watch.pending());
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(QtEventLoopTest, TimersOutlivingTheSchedulerAreInert) {
    Timer survivor;
    bool ran = false;
    {
        QtEventLoop scheduler;
        survivor = scheduler.after(milliseconds{0}, [&] { ran = true; });
    }
    QTimer::singleShot(20, &app_, [this] { quit(); });
    runLoop();
    survivor.cancel();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace quillmark
