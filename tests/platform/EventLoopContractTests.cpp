// What every EventLoop does with descriptor watches, checked on each implementation: the
// virtual-time loop, the poll() loop and Qt's event loop. Pipes stand for the descriptors; data
// left unread keeps a watch's descriptor readable, so a watch still alive is called round after
// round, and a second watch that is never cancelled shows that rounds went by.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/LoopDrivers.hpp"
#include "tests/support/Pipe.hpp"

namespace quillmark {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

template <class Driver>
class EventLoopContract : public drivers::LoopTest<Driver> {
  protected:
    /// Watches `pipe` with a callback that logs `name` and reads nothing.
    FdWatch watchUnread(const Pipe& pipe, std::string name) {
        return this->loop_.whenReadable(
            pipe.readEnd(), [this, name = std::move(name)] { this->log_.push_back(name); });
    }

    /// The distinct entries of the log, sorted.
    std::vector<std::string> called() const {
        std::vector<std::string> names = this->log_;
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        return names;
    }
};

using EventLoops = ::testing::Types<drivers::VirtualEventLoopDriver, drivers::PollEventLoopDriver,
                                    drivers::QtEventLoopDriver>;
TYPED_TEST_SUITE(EventLoopContract, EventLoops, drivers::DriverNames);

TYPED_TEST(EventLoopContract, CallsAWatchWhileItsDescriptorIsReadable) {
    Pipe pipe;
    int calls = 0;
    std::vector<std::string> reads;
    const FdWatch watch = this->loop_.whenReadable(pipe.readEnd(), [&] {
        if (++calls % 3 == 0) {  // the two calls before leave the data unread
            reads.push_back(pipe.drain());
        }
    });
    this->runFor(milliseconds{20});
    EXPECT_EQ(calls, 0) << "called with nothing to read";

    pipe.put("a");
    ASSERT_TRUE(this->runUntil([&] { return reads.size() == 1; })) << "called " << calls;
    EXPECT_EQ(calls, 3) << "called again while the data stayed unread";
    this->runFor(milliseconds{20});
    EXPECT_EQ(calls, 3) << "called once drained";

    pipe.put("b");
    pipe.put("c");
    ASSERT_TRUE(this->runUntil([&] { return reads.size() == 2; })) << "called " << calls;
    EXPECT_EQ(reads, (std::vector<std::string>{"a", "bc"}));
    EXPECT_EQ(calls, 6);
    EXPECT_TRUE(watch.pending()) << "a watch lasts until it is cancelled";
}

TYPED_TEST(EventLoopContract, CallsAWatchOnAReadyDescriptorLaterNotInsideWhenReadable) {
    Pipe pipe;
    pipe.put("x");
    const FdWatch watch = this->loop_.whenReadable(
        pipe.readEnd(), [&] { this->log_.push_back("read " + pipe.drain()); });
    EXPECT_TRUE(this->log_.empty());
    ASSERT_TRUE(this->runUntilLogged("read x")) << ::testing::PrintToString(this->log_);
}

TYPED_TEST(EventLoopContract, CallsAWatchAtEndOfFile) {
    Pipe pipe;
    std::string read;
    int calls = 0;
    const FdWatch watch = this->loop_.whenReadable(pipe.readEnd(), [&] {
        ++calls;
        read += pipe.drain();
    });
    pipe.put("last");
    pipe.closeWrite();
    ASSERT_TRUE(this->runUntil([&] { return read == "last" && calls >= 2; }))
        << "read \"" << read << "\" in " << calls << " calls: end of file counts as readable";
}

TYPED_TEST(EventLoopContract, AWatchCancelledFromItsOwnCallbackIsNotCalledAgain) {
    Pipe pipe;
    Pipe witness;
    pipe.put("x");
    witness.put("w");
    FdWatch watch;
    watch = this->loop_.whenReadable(pipe.readEnd(), [&] {
        this->log_.push_back("watch");
        watch.cancel();
    });
    const FdWatch witnessWatch = this->watchUnread(witness, "witness");

    ASSERT_TRUE(this->runUntil([&] { return this->logged("witness") >= 3; }));
    EXPECT_EQ(this->logged("watch"), 1);
    EXPECT_FALSE(watch.pending());
}

TYPED_TEST(EventLoopContract, AWatchCancelledByAnotherReadyInTheSameRoundIsNotCalled) {
    Pipe first;
    Pipe second;
    Pipe witness;
    first.put("a");  // all ready before the loop first looks
    second.put("b");
    witness.put("w");
    FdWatch firstWatch;
    FdWatch secondWatch;
    firstWatch = this->loop_.whenReadable(first.readEnd(), [&] {
        this->log_.push_back("first");
        secondWatch.cancel();
    });
    secondWatch = this->loop_.whenReadable(second.readEnd(), [&] {
        this->log_.push_back("second");
        firstWatch.cancel();
    });
    const FdWatch witnessWatch = this->watchUnread(witness, "witness");

    ASSERT_TRUE(this->runUntil([&] { return this->logged("witness") >= 3; }));
    // No order is promised among watches ready together: whichever runs first cancels the other.
    EXPECT_EQ(std::min(this->logged("first"), this->logged("second")), 0)
        << ::testing::PrintToString(this->log_);
    EXPECT_GE(this->logged("first") + this->logged("second"), 1);
    EXPECT_NE(firstWatch.pending(), secondWatch.pending());
}

TYPED_TEST(EventLoopContract, NeverCallsACancelledReassignedOrDroppedWatch) {
    Pipe cancelledPipe, reassignedPipe, droppedPipe, movedPipe, replacementPipe;
    for (const Pipe* pipe :
         {&cancelledPipe, &reassignedPipe, &droppedPipe, &movedPipe, &replacementPipe}) {
        pipe->put("x");  // never read
    }
    FdWatch cancelled = this->watchUnread(cancelledPipe, "cancelled");
    FdWatch reassigned = this->watchUnread(reassignedPipe, "reassigned");
    { const FdWatch dropped = this->watchUnread(droppedPipe, "dropped"); }
    FdWatch moved;
    {
        FdWatch source = this->watchUnread(movedPipe, "moved");
        moved = std::move(source);  // the handle moves; destroying the source cancels nothing
    }
    cancelled.cancel();
    reassigned = this->watchUnread(replacementPipe, "replacement");
    EXPECT_FALSE(cancelled.pending());

    ASSERT_TRUE(this->runUntil([&] {
        return this->logged("moved") >= 3 && this->logged("replacement") >= 3;
    })) << ::testing::PrintToString(this->called());
    EXPECT_EQ(this->called(), (std::vector<std::string>{"moved", "replacement"}));
}

TYPED_TEST(EventLoopContract, AWatchOutlivingItsLoopCancelsSafely) {
    Pipe pipe;
    pipe.put("x");
    FdWatch survivor;
    bool called = false;
    {
        typename TypeParam::Loop loop;
        survivor = loop.whenReadable(pipe.readEnd(), [&called] { called = true; });
    }
    TypeParam::runLeftovers(milliseconds{20});
    survivor.cancel();  // must not reach into the destroyed loop (AddressSanitizer checks)
    EXPECT_FALSE(survivor.pending());
    EXPECT_FALSE(called);
}

TYPED_TEST(EventLoopContract, TimersAndWatchesInterleave) {
    // Each step waits on the one before: a timer writes, the watch reads and schedules a timer
    // that writes again.
    Pipe pipe;
    Timer next;
    const FdWatch watch = this->loop_.whenReadable(pipe.readEnd(), [&] {
        const std::string read = pipe.drain();
        this->log_.push_back("read " + read);
        if (read == "a") {
            next = this->loop_.after(milliseconds{0}, [&] {
                this->log_.push_back("0");
                pipe.put("b");
            });
        } else if (read == "b") {
            next = this->loop_.after(milliseconds{20}, [&] {
                this->log_.push_back("20");
                pipe.put("c");
            });
        }
    });
    const Timer first = this->loop_.after(milliseconds{10}, [&] {
        this->log_.push_back("10");
        pipe.put("a");
    });

    ASSERT_TRUE(this->runUntilLogged("read c")) << ::testing::PrintToString(this->log_);
    EXPECT_THAT(this->log_, ElementsAre("10", "read a", "0", "read b", "20", "read c"));
}

TYPED_TEST(EventLoopContract, TimersAndWatchesDoNotKeepEachOtherWaiting) {
    Pipe busy;
    busy.put("x");  // never read: its watch is called in every round
    const FdWatch busyWatch = this->watchUnread(busy, "busy");
    int ticks = 0;
    Timer tick;
    std::function<void()> again = [&] {
        ++ticks;
        tick = this->loop_.after(milliseconds{1}, again);
    };
    tick = this->loop_.after(milliseconds{0}, again);
    Pipe quiet;
    const FdWatch quietWatch = this->loop_.whenReadable(
        quiet.readEnd(), [&] { this->log_.push_back("read " + quiet.drain()); });
    const Timer writer = this->loop_.after(milliseconds{5}, [&] { quiet.put("q"); });

    ASSERT_TRUE(this->runUntil([&] {
        return ticks >= 10 && this->logged("busy") >= 10 && this->logged("read q") == 1;
    })) << ticks
        << " ticks, " << this->logged("busy") << " busy calls, " << this->logged("read q")
        << " reads";
}

}  // namespace
}  // namespace quillmark
