#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/memory/VirtualEventLoop.hpp"
#include "tests/support/Pipe.hpp"

namespace quillmark {
namespace {

using std::chrono::milliseconds;

class VirtualEventLoopTest : public ::testing::Test {
  protected:
    Timer record(milliseconds delay, std::string name) {
        return scheduler_.after(
            delay, [this, name] { log_.push_back(name + "@" + std::to_string(nowMs())); });
    }
    long long nowMs() const {
        return std::chrono::duration_cast<milliseconds>(scheduler_.now()).count();
    }

    VirtualEventLoop scheduler_;
    std::vector<std::string> log_;
};

TEST_F(VirtualEventLoopTest, ServesReadableDescriptorsEachTimeTheClockMoves) {
    Pipe first, second;
    FdWatch secondWatch;
    const FdWatch firstWatch = scheduler_.whenReadable(first.readEnd(), [&] {
        log_.push_back("first:" + first.drain() + "@" + std::to_string(nowMs()));
        secondWatch.cancel();  // a watch cancelled by an earlier one in the same round
    });
    secondWatch = scheduler_.whenReadable(second.readEnd(), [&] { log_.push_back("second"); });
    const Timer timer = record(milliseconds{10}, "timer");

    scheduler_.advanceBy(milliseconds{0});
    EXPECT_TRUE(log_.empty()) << "nothing to read yet";

    first.put("a");
    second.put("b");
    scheduler_.advanceBy(milliseconds{10});
    EXPECT_EQ(log_, (std::vector<std::string>{"first:a@0", "timer@10"}));
    EXPECT_FALSE(secondWatch.pending());
    EXPECT_TRUE(firstWatch.pending()) << "a watch keeps running after its callback";
    EXPECT_EQ(scheduler_.pendingCount(), 0u) << "a watch holds no timer";

    first.put("c");
    first.put("d");
    scheduler_.advanceBy(milliseconds{0});
    EXPECT_EQ(log_.back(), "first:cd@10");
}

TEST_F(VirtualEventLoopTest, AWatchCancelledOrDroppedIsNeverCalledAgain) {
    Pipe pipe;
    pipe.put("x");  // left unread: a live watch would be called on every move of the clock
    int calls = 0;
    FdWatch selfCancelling;
    selfCancelling = scheduler_.whenReadable(pipe.readEnd(), [&] {
        ++calls;
        selfCancelling.cancel();  // from inside its own callback
    });
    {
        const FdWatch dropped = scheduler_.whenReadable(pipe.readEnd(), [&] { calls += 100; });
    }
    scheduler_.advanceBy(milliseconds{1});
    scheduler_.advanceBy(milliseconds{1});
    EXPECT_EQ(calls, 1);
}

TEST(VirtualEventLoopLifetime, WatchOutlivingItsSchedulerCancelsSafely) {
    FdWatch survivor;
    {
        VirtualEventLoop scheduler;
        survivor = scheduler.whenReadable(STDIN_FILENO, [] {});
    }
    survivor.cancel();
    EXPECT_FALSE(survivor.pending());
}

}  // namespace
}  // namespace quillmark
