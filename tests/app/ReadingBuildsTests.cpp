// Readings built on threads of their own come back on the GUI thread's event loop, and only the
// one still wanted does. Builds are held at a gate so that the order of events is the test's.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/ReadingBuilds.hpp"
#include "tests/support/TokenStrings.hpp"

namespace quillmark {
namespace {

/// A build that waits for the test to open its gate, then builds `text`.
class GatedBuild {
  public:
    // The gate is made from the promise, so `opened_` must stay declared before `gate_`: members
    // are initialised in the order of their declaration.
    explicit GatedBuild(std::string text) : text_(std::move(text)), gate_(opened_.get_future()) {}

    // The function holds a pointer to this object, which therefore has to outlive the run of the
    // build.
    std::function<Reading()> build() {
        return [this] {
            gate_.wait();
            builtOn_ = std::this_thread::get_id();
            return buildReading(text_, 1, 1.0);
        };
    }
    // To be called once for each object: a promise throws when it is set a second time.
    void open() { opened_.set_value(); }
    // Written on the build's thread without a lock, so it is to be read after the reading has been
    // delivered.
    std::thread::id builtOn() const { return builtOn_; }

  private:
    std::string text_;
    std::promise<void> opened_;
    std::shared_future<void> gate_;
    std::thread::id builtOn_;
};

/// Runs the event loop until `done` holds, for at most ten seconds.
bool runEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Asks once more, so that a condition met by the last round of events still counts.
    return done();
}

/// Runs the event loop for a while, for what should not come.
void runEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

/// A build that hands one reading over, built on its thread.
Build startBuild(ReadingBuilds& builds, std::function<Reading()> build,
                 std::function<void(Reading)> done) {
    return builds.run([build = std::move(build), done = std::move(done)](const BuildLink& link) {
        // The shared pointer lets the delivered function be copied without copying the reading.
        // The reading is moved out at the end, so that function is meant to run once.
        auto reading = std::make_shared<Reading>(build());
        link.deliver([done, reading] { done(std::move(*reading)); });
    });
}

TEST(ReadingBuilds, HandsTheReadingOverOnTheGuiThreadOffWhichItWasBuilt) {
    ReadingBuilds builds;
    GatedBuild gated("One two three.");
    std::vector<std::string> tokens;
    std::thread::id deliveredOn;
    const Build build = startBuild(builds, gated.build(), [&](const Reading& reading) {
        tokens = tokenStrings(reading.frames.tokens());
        deliveredOn = std::this_thread::get_id();
    });
    // The gate is still closed, so anything delivered in this time would have come without a
    // finished build.
    runEventsFor(50);
    EXPECT_TRUE(tokens.empty()) << "nothing before the build is done";
    gated.open();
    ASSERT_TRUE(runEventsUntil([&] { return !tokens.empty(); }));
    EXPECT_EQ(tokens, (std::vector<std::string>{"One", "two", "three", "."}));
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_NE(gated.builtOn(), std::this_thread::get_id());
}

TEST(ReadingBuilds, OnlyTheBuildStillWantedIsHandedOver) {
    ReadingBuilds builds;
    GatedBuild first("First text here.");
    GatedBuild second("Second text here.");
    GatedBuild third("Third text here.");
    std::vector<std::string> delivered;
    const auto record = [&](const Reading& reading) {
        delivered.emplace_back(reading.frames.tokens().front());
    };
    Build build = startBuild(builds, first.build(), record);
    // Assigning to `build` drops the handle of the first build, whose thread still waits at its
    // gate.
    build = startBuild(builds, second.build(), record);  // the first is no longer wanted
    second.open();
    ASSERT_TRUE(runEventsUntil([&] { return !delivered.empty(); }));
    // Opened after the second has been delivered, so that the unwanted build is the one that
    // finishes last and could overwrite the newer result.
    first.open();
    runEventsFor(100);
    EXPECT_EQ(delivered, std::vector<std::string>{"Second"});

    build = startBuild(builds, third.build(), record);
    // Cancelled before its gate opens, so it cannot have delivered anything by then.
    build.cancel();
    third.open();
    runEventsFor(100);
    EXPECT_EQ(delivered, std::vector<std::string>{"Second"}) << "a cancelled build is dropped";
}

TEST(ReadingBuilds, AWorkHandsOverItsStepsInOrderAndStopsOnceNoLongerWanted) {
    ReadingBuilds builds;
    std::promise<void> opened;
    std::shared_future<void> gate = opened.get_future();
    // Atomic because the work's thread writes it and the test's thread reads it. `steps` needs no
    // such care: it is changed in delivered functions, which run on this thread.
    std::atomic<bool> sawUnwanted = false;
    std::vector<int> steps;
    Build other = startBuild(
        builds, [] { return buildReading("Held beside it.", 1, 1.0); },
        [&](const Reading&) { steps.push_back(0); });
    Build build = builds.run([&, gate](const BuildLink& link) {
        for (int step = 1; step <= 3; ++step) {
            // `step` is captured by value, as the loop has moved on by the time the function runs.
            link.deliver([&steps, step] { steps.push_back(step); });
        }
        // Holds the work between its third and fourth step, so that the cancel falls there.
        gate.wait();
        sawUnwanted = !link.wanted();
        link.deliver([&steps] { steps.push_back(4); });
    });
    EXPECT_TRUE(build.busy());
    ASSERT_TRUE(runEventsUntil([&] { return steps.size() == 4; }));
    // The 0 of the other build may arrive anywhere among 1, 2 and 3, so it is taken out before
    // their order is compared.
    EXPECT_EQ(std::erase(steps, 0), 1U) << "two builds held apart both hand over";
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3})) << "in the order delivered";
    EXPECT_TRUE(build.busy()) << "the work still runs";
    EXPECT_FALSE(other.busy());
    build.cancel();
    EXPECT_FALSE(build.busy());
    opened.set_value();
    runEventsFor(100);
    EXPECT_TRUE(sawUnwanted);
    EXPECT_EQ(steps.size(), 3U) << "nothing after the cancel";
}

TEST(ReadingBuilds, WhatABuildDeliversAlwaysComesOnceItIsDroppedAndItStaysBusyUntilThen) {
    ReadingBuilds builds;
    std::promise<void> opened;
    std::shared_future<void> gate = opened.get_future();
    std::vector<std::string> steps;
    Build build = builds.run([&steps, gate](const BuildLink& link) {
        gate.wait();
        link.deliver([&steps] { steps.emplace_back("wanted"); });
        link.deliverAlways([&steps] { steps.emplace_back("owed"); });
    });
    build.cancel();
    EXPECT_FALSE(build.busy());
    // The handle is free as soon as it is cancelled, but the builds as a whole stay busy until the
    // thread has ended and what it owes has run.
    EXPECT_TRUE(builds.busy()) << "the dropped build still runs";
    opened.set_value();
    ASSERT_TRUE(runEventsUntil([&] { return !builds.busy(); }));
    EXPECT_EQ(steps, std::vector<std::string>{"owed"});
}

TEST(ReadingBuilds, FinishingWaitsForTheBuildsAndRunsOnlyWhatTheyDeliverAlways) {
    ReadingBuilds builds;
    std::vector<std::string> steps;
    const Build build = builds.run([&steps](const BuildLink& link) {
        // Keeps the work under way while finish() is called.
        std::this_thread::sleep_for(std::chrono::milliseconds{50});
        link.deliver([&steps] { steps.emplace_back("wanted"); });
        link.deliverAlways([&steps] { steps.emplace_back("owed"); });
    });
    // No events are processed before the checks, so "owed" has to run inside this call. "wanted"
    // is dropped although nobody cancelled the build.
    builds.finish();  // without the event loop
    EXPECT_EQ(steps, std::vector<std::string>{"owed"});
    EXPECT_FALSE(builds.busy());
    EXPECT_FALSE(build.busy());
}

TEST(ReadingBuilds, GoingAwayWaitsForTheBuildsUnderWayAndDropsThem) {
    GatedBuild gated("Some words to build.");
    bool delivered = false;
    // The closing brace below blocks until the build ends, so the gate has to be opened from
    // another thread. That thread and `gated` are declared outside the block to outlive the
    // builds.
    std::thread opener;
    {
        ReadingBuilds builds;
        const Build build =
            startBuild(builds, gated.build(), [&](const Reading&) { delivered = true; });
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds{50});
            gated.open();
        });
    }  // joins the build (AddressSanitizer checks that nothing reaches the builds after this)
    opener.join();
    // Gives a delivery that was still queued the chance to run and be noticed.
    runEventsFor(100);
    EXPECT_FALSE(delivered);
}

}  // namespace
}  // namespace quillmark
