// The player on Qt's event loop, with its steady clock. What every event loop does is in
// tests/platform/SchedulerContractTests.cpp and EventLoopContractTests.cpp.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <string>
#include <vector>

#include "engine/Player.hpp"
#include "platform/qt/QtEventLoop.hpp"

namespace quillmark {
namespace {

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

}  // namespace
}  // namespace quillmark
