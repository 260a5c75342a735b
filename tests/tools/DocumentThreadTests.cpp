// The terminal reader's document thread: a long document's opening first, then the whole or
// the error that cut it short, each step announced on its descriptor.

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/fixtures/DocumentFixtures.hpp"
#include "text/Tokens.hpp"
#include "tools/quillmark-read/DocumentThread.hpp"

namespace quillmark {
namespace {

// The tests below share this value, and the first of them expects it back unchanged in the step it
// takes.
const ReadingIdentity identity{"digest", "/books/long.epub"};
const ReadingPreferences preferences{300, 1, SmartPauseMode::balanced, false, 1.0, false};

// A zero timeout makes poll answer at once, so this tells how the descriptor stands now without
// waiting for the thread. Both 0, nothing ready, and -1, a failed call, come out as false.
bool readable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1;
}

TEST(DocumentThreadTest, ALongBookComesAsItsOpeningThenTheWholeThatBeginsAlike) {
    DocumentThread thread(testing::zipOf(testing::epubEntries(3, testing::longChapters(12))),
                          "long.epub", identity, preferences);
    std::optional<DocumentStep> opening = thread.wait();
    ASSERT_TRUE(opening);
    ASSERT_TRUE(std::holds_alternative<Reading>(opening->outcome));
    EXPECT_GT(opening->share, 0.0);
    EXPECT_LT(opening->share, 1.0);
    EXPECT_EQ(opening->identity, identity);
    // This refers into the step held by `opening`, so the second step goes into an optional of its
    // own; reusing `opening` would destroy the frames still to be compared.
    const Reading& start = std::get<Reading>(opening->outcome);

    std::optional<DocumentStep> whole = thread.wait();
    ASSERT_TRUE(whole);
    ASSERT_TRUE(std::holds_alternative<Reading>(whole->outcome));
    EXPECT_EQ(whole->share, 1.0);
    EXPECT_EQ(whole->sections, 12U);
    const Reading& all = std::get<Reading>(whole->outcome);
    // Has to stop the test before the comparison: the three-iterator std::equal reads as many
    // frames from `all` as `start` has, and would run past the end of a shorter list.
    ASSERT_GT(all.frames.size(), start.frames.size());
    EXPECT_TRUE(std::equal(start.frames.begin(), start.frames.end(), all.frames.begin(),
                           [](const Frame& a, const Frame& b) { return a.text == b.text; }));
    EXPECT_FALSE(readable(thread.fd())) << "nothing waits once both are taken";
    EXPECT_FALSE(thread.wait()) << "no step after the whole";
}

TEST(DocumentThreadTest, EachStepIsAnnouncedOnTheDescriptorUntilTaken) {
    DocumentThread thread(testing::zipOf(testing::epubEntries(3, testing::longChapters(4))),
                          "long.epub", identity, preferences);
    pollfd watched{thread.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&watched, 1, 60000), 1);
    int taken = 0;
    // Two steps can be ready at one wake-up, so the inner loop takes until nothing is left. The
    // outer poll covers the other course, where the second step comes only after the first was
    // taken.
    while (taken < 2) {
        ASSERT_EQ(::poll(&watched, 1, 60000), 1) << "a step waits after " << taken;
        while (thread.take()) {
            ++taken;
        }
    }
    EXPECT_FALSE(readable(thread.fd()));
    EXPECT_FALSE(thread.take());
}

TEST(DocumentThreadTest, ABookDamagedPastItsOpeningEndsWithTheError) {
    DocumentThread thread(testing::bookDamagedPastItsOpening(), "damaged.epub", identity,
                          preferences);
    std::optional<DocumentStep> opening = thread.wait();
    ASSERT_TRUE(opening);
    EXPECT_TRUE(std::holds_alternative<Reading>(opening->outcome));
    std::optional<DocumentStep> rest = thread.wait();
    ASSERT_TRUE(rest);
    ASSERT_TRUE(std::holds_alternative<DocumentError>(rest->outcome));
    EXPECT_EQ(std::get<DocumentError>(rest->outcome).message, damagedBookMessage);
    EXPECT_FALSE(thread.wait());
}

TEST(DocumentThreadTest, AShortTextIsOneWholeStepAndBinaryIsRefused) {
    struct Case {
        std::string bytes;
        bool reads;
    };
    // The length of 10 keeps the zero bytes of the literal, where a bare pointer would end the
    // string at the first; with the padding the input is 4106 bytes.
    const std::vector<Case> cases = {
        {"Just a few words here. And one more sentence.", true},
        {std::string("\x7f"
                     "ELF\0\0\0\x01\x02\x03",
                     10) +
             std::string(4096, '\0'),
         false},
    };
    for (const Case& c : cases) {
        DocumentThread thread(c.bytes, "notes.txt", identity, preferences);
        std::optional<DocumentStep> step = thread.wait();
        ASSERT_TRUE(step);
        EXPECT_EQ(std::holds_alternative<Reading>(step->outcome), c.reads) << c.bytes.size();
        // A refusal is a last step too: it carries a share of 1.0 just as a finished reading does,
        // and nothing follows it.
        EXPECT_EQ(step->share, 1.0);
        EXPECT_FALSE(thread.wait());
    }
}

TEST(DocumentThreadTest, ClosedWhileABigBookIsExtractedItStopsWithoutDeliveringTheRest) {
    // A reader quit during the extraction: the destructor stops it at its next item and joins.
    auto thread = std::make_unique<DocumentThread>(
        testing::zipOf(testing::epubEntries(3, testing::longChapters(200))), "big.epub", identity,
        preferences);
    // Waiting for the first step puts the reset after delivery has begun. Nothing is asserted
    // afterwards: a destructor that never joined would show as a hang.
    ASSERT_TRUE(thread->wait());
    thread.reset();
}

}  // namespace
}  // namespace quillmark
