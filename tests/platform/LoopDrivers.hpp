#pragma once

// How the contract tests drive each scheduler. The virtual ones move their clock a millisecond
// at a time; the poll loop runs with a timer that quits it; Qt's loop processes events in a
// QEventLoop (the binary's main owns the QApplication). The real-time loops get generous
// deadlines, and the tests assert on order and on what ran, never on how long it took.
//
// A driver has:
//   using Loop                                  the implementation under test
//   static constexpr const char* name           its name in the test names
//   static void runFor(Loop&, milliseconds)     runs the loop for about that long
//   static bool runUntil(Loop&, done, limit)    runs until done() holds or `limit` has passed;
//                                               returns done()
//   static void runLeftovers(milliseconds)      runs what could still deliver a callback once
//                                               a loop is gone (Qt's event loop)

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/VirtualScheduler.hpp"
#include "platform/PollEventLoop.hpp"
#include "platform/memory/VirtualEventLoop.hpp"
#include "platform/qt/QtEventLoop.hpp"

namespace quillmark::drivers {

using std::chrono::milliseconds;

/// How long a test waits for what it expects before it fails; far beyond any sane run.
inline constexpr milliseconds deadline{10000};

template <class VirtualLoop>
struct VirtualDriver {
    using Loop = VirtualLoop;

    static void runFor(Loop& loop, milliseconds duration) {
        for (milliseconds left = duration; left > milliseconds{0}; left -= milliseconds{1}) {
            loop.advanceBy(milliseconds{1});  // a step at a time, so watches are served on the way
        }
    }

    static bool runUntil(Loop& loop, const std::function<bool()>& done, milliseconds limit) {
        for (milliseconds left = limit; !done() && left > milliseconds{0};
             left -= milliseconds{1}) {
            loop.advanceBy(milliseconds{1});
        }
        return done();
    }

    static void runLeftovers(milliseconds) {}
};

struct VirtualSchedulerDriver : VirtualDriver<VirtualScheduler> {
    static constexpr const char* name = "VirtualScheduler";
};

struct VirtualEventLoopDriver : VirtualDriver<VirtualEventLoop> {
    static constexpr const char* name = "VirtualEventLoop";
};

struct PollEventLoopDriver {
    using Loop = PollEventLoop;
    static constexpr const char* name = "PollEventLoop";

    static void runFor(Loop& loop, milliseconds duration) {
        const Timer stop = loop.after(duration, [&loop] { loop.quit(); });
        loop.run();
    }

    static bool runUntil(Loop& loop, const std::function<bool()>& done, milliseconds limit) {
        if (done()) {
            return true;
        }
        Timer check;
        std::function<void()> look = [&] {
            if (done()) {
                loop.quit();
            } else {
                check = loop.after(milliseconds{1}, look);
            }
        };
        check = loop.after(milliseconds{0}, look);
        const Timer stop = loop.after(limit, [&loop] { loop.quit(); });
        loop.run();
        return done();
    }

    static void runLeftovers(milliseconds) {}
};

struct QtEventLoopDriver {
    using Loop = QtEventLoop;
    static constexpr const char* name = "QtEventLoop";

    static void runFor(Loop&, milliseconds duration) { runLeftovers(duration); }

    static bool runUntil(Loop&, const std::function<bool()>& done, milliseconds limit) {
        if (done()) {
            return true;
        }
        QEventLoop events;
        QTimer check;
        check.setTimerType(Qt::PreciseTimer);
        QObject::connect(&check, &QTimer::timeout, &events, [&] {
            if (done()) {
                events.quit();
            }
        });
        check.start(milliseconds{1});
        QTimer::singleShot(limit, &events, &QEventLoop::quit);
        events.exec();
        return done();
    }

    static void runLeftovers(milliseconds duration) {
        QEventLoop events;
        QTimer::singleShot(duration, &events, &QEventLoop::quit);
        events.exec();
    }
};

/// Names the typed tests after the implementation: SchedulerContract/PollEventLoop.…
struct DriverNames {
    template <class Driver>
    // NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks up
    static std::string GetName(int) {
        return Driver::name;
    }
};

/// A loop of the driver's kind, and a log of what its callbacks did.
template <class Driver>
class LoopTest : public ::testing::Test {
  protected:
    using Loop = typename Driver::Loop;

    /// Schedules a callback that logs `name`.
    Timer record(milliseconds delay, std::string name) {
        return loop_.after(delay, [this, name = std::move(name)] { log_.push_back(name); });
    }

    void runFor(milliseconds duration) { Driver::runFor(loop_, duration); }
    bool runUntil(const std::function<bool()>& done) {
        return Driver::runUntil(loop_, done, deadline);
    }
    bool runUntilLogged(const std::string& entry) {
        return runUntil([this, entry] { return logged(entry) > 0; });
    }

    /// How many times `entry` is in the log.
    long logged(const std::string& entry) const {
        return std::count(log_.begin(), log_.end(), entry);
    }

    /// Where `entry` first is in the log, or its size when it is not there.
    long at(const std::string& entry) const {
        return std::find(log_.begin(), log_.end(), entry) - log_.begin();
    }

    Loop loop_;
    std::vector<std::string> log_;
};

}  // namespace quillmark::drivers
