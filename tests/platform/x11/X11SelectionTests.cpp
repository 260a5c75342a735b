// The selection read (PRIMARY) against a real editor and the tests' own owners: read only from
// the application in front and only when it is text (as the clipboard's text is), the front
// application asked before it, owners that never answer or hold more than a read takes, and the
// waits that neither a stream of events nor a slow owner can hold past their deadline or a signal.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>

#include "platform/SignalPipe.hpp"
#include "platform/x11/WindowClient.hpp"
#include "tests/platform/x11/X11Fixture.hpp"
#include "tests/support/FetchedTextPrinting.hpp"
#include "tests/support/TestClipboardPrograms.hpp"

namespace quillmark {
namespace {

using WindowManager = X11TestSession::WindowManager;

// SetUp brings up one openbox session for each test. The helpers settle who is in front and who
// owns PRIMARY before anything is read, because both change asynchronously. A read made too early
// would judge the previous owner or window.
class X11SelectionTest : public X11SessionTest {
  protected:
    // A fatal failure in startSession ends SetUp, and GoogleTest then skips the test body, so the
    // tests use connection_ and services_ without checking them.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startSession(
            WindowManager::openbox,
            {"Xvfb", "dbus-daemon", "openbox", "xdotool", "xclip", "mousepad", "featherpad"}));
    }

    /// Waits until the program's window is the active one.
    void waitInFront(const TestClipboardProgram& program) {
        // XCB_WINDOW_NONE is ruled out before the comparison, or a program with no window yet
        // would match if the front window were none as well. A failed ASSERT returns from this
        // helper only, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(waitUntil(
            [&] {
                return program.ready() && program.topLevel() != XCB_WINDOW_NONE &&
                       frontmostWindow(*connection_) == program.topLevel();
            },
            15s))
            << "the test program never came to the front\n"
            << session_.logs();
    }

    /// xclip, another process, owns PRIMARY with `text`.
    void xclipOwnsPrimary(const std::string& text) {
        // With -quiet, xclip stays in the foreground instead of forking, so the launched process
        // is itself the selection's owner.
        session_.launch(
            {"xclip", "-quiet", "-selection", "primary", "-i", writeFile("p.txt", text)});
        // launch() does not wait for xclip to take the selection. A second xclip reads it back
        // until the text matches, since a former owner may still be answering.
        ASSERT_TRUE(waitUntil(
            [&] {
                return session_.run({"xclip", "-o", "-selection", "primary"}).output == text;
            },
            5s));
    }
};

/// A PNG's first bytes: its signature and the start of its header chunk.
std::string pngBytes() {
    static constexpr char bytes[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0\0\0\x01\0\x08\x06";
    // The length is passed explicitly because the bytes contain NULs: built from the pointer
    // alone, the string would end after the 8-byte signature. sizeof also counts the literal's
    // closing NUL.
    return {bytes, sizeof bytes};
}

TEST_F(X11SelectionTest, PrimaryHoldsTheTextSelectedInAnEditor) {
    // The comparison is exact, so multibyte characters, the blank line, the indent and the final
    // newline must all survive; a read that trimmed or re-encoded the text would fail.
    const std::string text = "Grüße aus Köln — 東京 too.\n\n  Second paragraph, indented.\n";
    launchInFront({"mousepad", writeFile("note.txt", text)});
    ASSERT_NO_FATAL_FAILURE(key("ctrl+a"));

    // Declared outside the lambda so that the failure message can show what the last attempt read.
    std::optional<std::string> selected;
    EXPECT_TRUE(waitUntil(
        [&] {
            selected = services_->accessibility->focusedSelectedText().text;
            return selected == text;
        },
        5s))
        << "read: " << selected.value_or("(nothing)");
}

TEST_F(X11SelectionTest, AnEmptyPrimaryReadsAsNothing) {
    // Nothing selected is expected as a default FetchedText, not as one of the missing() results
    // that give a reason.
    clearSelection("PRIMARY");
    EXPECT_EQ(services_->accessibility->focusedSelectedText(), FetchedText{});
}

// Ownership moves step by step: the front program's own connection, another connection of the same
// process, another process, and last this process while an editor is in front. Only the first two
// may be read.
TEST_F(X11SelectionTest, PrimaryIsReadOnlyWhenItsOwnerIsTheApplicationInFront) {
    using Window = TestClipboardProgram::Window;
    const std::string text = "Words selected in the application in front.";
    const TargetData targets{{"UTF8_STRING", text}};
    const FetchedText elsewhere = FetchedText::missing(NoText::notInFront);
    {
        // The inner scope destroys this process's owners before the editor is launched, so the
        // second half starts without their windows.
        TestClipboardProgram front(TestClipboardProgram::Role::owner, targets, "PRIMARY",
                                   Window::inFront);
        ASSERT_NO_FATAL_FAILURE(waitInFront(front));
        // The owner window differs from the top-level one, so the reads below cannot succeed by
        // comparing window ids; the owner has to be matched to the front application in some other
        // way.
        EXPECT_NE(ownerOf("PRIMARY"), front.topLevel()) << "a helper window owns it";
        EXPECT_EQ(services_->accessibility->focusedSelectedText(), FetchedText{text})
            << "owned on the connection whose window is in front";

        // It takes PRIMARY over from `front` while the front window stays where it is. Its text
        // differs, so the result shows which of the two owners answered.
        TestClipboardProgram sameProcess(TestClipboardProgram::Role::owner,
                                         {{"UTF8_STRING", "Another connection's words."}},
                                         "PRIMARY");
        ASSERT_TRUE(waitUntil([&] { return sameProcess.ready(); }, 5s));
        EXPECT_EQ(services_->accessibility->focusedSelectedText(),
                  FetchedText{"Another connection's words."})
            << "owned on another connection of the process in front";

        ASSERT_NO_FATAL_FAILURE(xclipOwnsPrimary("Words selected elsewhere a while ago."));
        EXPECT_EQ(services_->accessibility->focusedSelectedText(), elsewhere)
            << "owned by another process";
    }
    launchInFront({"mousepad", writeFile("note.txt", "Nothing is selected here.\n")});
    // The same kind of owner that was read above is now refused, because the window in front
    // belongs to mousepad's process.
    TestClipboardProgram behind(TestClipboardProgram::Role::owner, targets, "PRIMARY");
    ASSERT_TRUE(waitUntil([&] { return behind.ready(); }, 5s));
    EXPECT_EQ(services_->accessibility->focusedSelectedText(), elsewhere)
        << "owned by this process, an editor in front";
    // Zero bytes served shows that the owner was judged before its data was requested, rather than
    // the text being fetched and then dropped.
    EXPECT_EQ(behind.bytesServed(), 0u) << "its data was read all the same";
}

// Each case expects one result from up to three routes: PRIMARY, a CLIPBOARD owned by another
// client, and the CLIPBOARD this service owns itself. A rule applied on one route only would show
// as a mismatch.
TEST_F(X11SelectionTest, OnlyTextOfferedAsTextIsReadAsText) {
    using Role = TestClipboardProgram::Role;
    struct Case {
        const char* name;
        Role role;
        TargetData targets;
        FetchedText read;
    };
    const FetchedText notText = FetchedText::missing(NoText::notText);
    const std::string words = "Three plain words.";
    // In the Latin-1 case the bytes FC and DF become ü and ß; the literal is split because \xdf
    // would otherwise take the following e as another hex digit. The NUL case needs its length,
    // 5+1+5+1+6 = 18, or the string would end at "Three". In the last case UTF8_STRING would be
    // answered too, but with HTML, so what the owner lists has to decide.
    const Case cases[] = {
        {"valid UTF-8",
         Role::owner,
         {{"text/html", "<b>not this</b>"}, {"UTF8_STRING", words}},
         {words}},
        {"Latin-1, judged once it is UTF-8",
         Role::owner,
         {{"STRING",
           "Gr\xfc\xdf"
           "e"}},
         {"Grüße"}},
        {"no text target", Role::owner, {{"image/png", pngBytes()}}, notText},
        {"a PNG answered to UTF8_STRING", Role::owner, {{"UTF8_STRING", pngBytes()}}, notText},
        {"NUL bytes in UTF8_STRING",
         Role::owner,
         {{"UTF8_STRING", std::string("Three\0plain\0words.", 18)}},
         notText},
        {"only text/html listed, every target answered with it",
         Role::anyTarget,
         {{"text/html", "<p>Three html words</p>"}},
         notText},
    };
    // Writing through the pasteboard makes the service the owner, so the next string() reads back
    // its own data.
    const auto ownClipboard = [&](const TargetData& targets) {
        PasteboardItem item;
        item.data.assign(targets.begin(), targets.end());
        services_->pasteboard->writeItems({item});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Each owner lives in its own block, so it is gone before the next route is tried.
            TestClipboardProgram primary(c.role, c.targets, "PRIMARY",
                                         TestClipboardProgram::Window::inFront);
            ASSERT_NO_FATAL_FAILURE(waitInFront(primary));
            EXPECT_EQ(services_->accessibility->focusedSelectedText(), c.read) << "PRIMARY";
        }
        {
            TestClipboardProgram clipboard(c.role, c.targets);
            ASSERT_TRUE(waitUntil([&] { return clipboard.ready(); }, 5s));
            EXPECT_EQ(services_->pasteboard->string(), c.read) << "another's CLIPBOARD";
        }
        // anyTarget describes how an owner answers requests, which an item's list of data cannot
        // express, so that case has no counterpart on our own clipboard.
        if (c.role == Role::owner) {
            ownClipboard(c.targets);
            EXPECT_EQ(services_->pasteboard->string(), c.read) << "our own CLIPBOARD";
        }
    }
}

TEST_F(X11SelectionTest, TheFrontApplicationAskedFirstIsTakenAtItsWordUnlessItCannotTell) {
    // The callback captures these by reference: the loop changes `answer` between reads, and the
    // callback reports back how often it was asked and how much time it was given.
    std::optional<FocusedSelection> answer;
    int asks = 0;
    std::chrono::milliseconds givenTime{};
    const auto accessibility = X11Accessibility::open([&](Deadline deadline) {
        ++asks;
        // Rounding up keeps the check strict: a deadline 0.3 ms beyond the bound counts as a whole
        // millisecond more and fails, where rounding down would hide it.
        givenTime = std::chrono::ceil<std::chrono::milliseconds>(deadline -
                                                                 std::chrono::steady_clock::now());
        return answer;
    });
    ASSERT_TRUE(accessibility);
    // The front window's program runs on a thread of this process.
    TestClipboardProgram front(TestClipboardProgram::Role::owner,
                               {{"UTF8_STRING", "What PRIMARY holds."}}, "PRIMARY",
                               TestClipboardProgram::Window::inFront);
    ASSERT_NO_FATAL_FAILURE(waitInFront(front));
    const std::int32_t self = ::getpid();
    const FetchedText primary{"What PRIMARY holds."};
    struct Case {
        const char* name;
        std::optional<FocusedSelection> answer;
        FetchedText read;
    };
    // An empty text from the front process is an answer and must not fall back to PRIMARY. Process
    // 0 means unknown and its text is still taken, while self + 1 contradicts the front window, so
    // its answer is dropped and PRIMARY is read instead.
    const Case cases[] = {
        {"its text",
         FocusedSelection{"What the application says.", self},
         {"What the application says."}},
        {"its text, its process unknown",
         FocusedSelection{"What the application says.", 0},
         {"What the application says."}},
        {"nothing selected, as the application says", FocusedSelection{"", self}, {}},
        {"bytes that are no text", FocusedSelection{std::string("a\0b", 3), self},
         FetchedText::missing(NoText::notText)},
        {"no answer", std::nullopt, primary},
        {"an answer from another process than the front window's", FocusedSelection{"", self + 1},
         primary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        EXPECT_EQ(accessibility->focusedSelectedText(), c.read);
        EXPECT_LE(givenTime, X11Accessibility::askBound);
    }
    // One question for each read, so six here, including the two cases that go on to PRIMARY.
    EXPECT_EQ(asks, std::size(cases));
}

TEST_F(X11SelectionTest, OwnersThatNeverAnswerCostNoMoreThanTheBoundsAndGetNoChord) {
    // The selection's owner is in front, so its selection is asked for, and any chord would
    // reach its window.
    TestClipboardProgram silentPrimary(TestClipboardProgram::Role::silentOwner, {}, "PRIMARY",
                                       TestClipboardProgram::Window::inFront);
    TestClipboardProgram silentClipboard(TestClipboardProgram::Role::silentOwner, {});
    ASSERT_NO_FATAL_FAILURE(waitInFront(silentPrimary));
    ASSERT_TRUE(waitUntil([&] { return silentClipboard.ready(); }, 5s));
    // Noted before the capture so that the last check can tell whether the clipboard changed
    // hands.
    const xcb_window_t silentOwner = ownerOf("CLIPBOARD");

    SelectionCapture capture(*services_->accessibility, *services_->pasteboard, *services_->keys,
                             *services_->workspace, services_->scheduler);
    const auto started = std::chrono::steady_clock::now();
    const auto text = services_->capture(capture).text;
    const auto elapsed = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(text, std::nullopt);
    EXPECT_EQ(capture.lastCaptureMethod(), CaptureMethod::none);
    // The PRIMARY read and the snapshot each give up within their bounds (a generous margin:
    // machines are noisy), and with no snapshot no chord goes.
    EXPECT_LT(elapsed, 2s);
    EXPECT_EQ(silentPrimary.keysPressed(), 0u);
    // The same owner window means the capture neither took the clipboard nor wrote anything back
    // to it.
    EXPECT_EQ(ownerOf("CLIPBOARD"), silentOwner);
}

TEST_F(X11SelectionTest, ADeadlineEndsAWaitHoweverManyEventsAreQueued) {
    X11Connection& connection = *connection_;
    const xcb_atom_t probe = connection.atom("_QUILLMARK_TEST");
    const auto queueEvent = [&] {
        // Appending zero bytes leaves the property's value alone, yet the server still sends a
        // PropertyNotify for it.
        xcb_change_property(connection.get(), XCB_PROP_MODE_APPEND, connection.window(), probe,
                            XCB_ATOM_STRING, 8, 0, nullptr);
        connection.property(connection.window(), probe);  // a round trip: the notice is queued
    };
    const auto anyPropertyChange = [](const xcb_generic_event_t& event) {
        return eventType(event) == XCB_PROPERTY_NOTIFY;
    };

    queueEvent();
    // The deadline has already passed while a matching event is queued. The wait must return null
    // without consuming the event, which the next wait then finds.
    EXPECT_EQ(connection.waitForEvent(anyPropertyChange, deadlineIn(0ms) - 1ms), nullptr)
        << "past the deadline";
    EXPECT_NE(connection.waitForEvent(anyPropertyChange, deadlineIn(5s)), nullptr)
        << "the event is still there for the next wait";

    // The pipe has to exist before raise(), because the default action of SIGUSR1 ends the
    // process.
    SignalPipe pipe({SIGUSR1});
    queueEvent();
    ASSERT_EQ(::raise(SIGUSR1), 0);
    // Five seconds remain and a matching event is queued, so only the pending signal can make this
    // wait return null.
    EXPECT_EQ(connection.waitForEvent(anyPropertyChange, deadlineIn(5s), pipe.fd()), nullptr)
        << "a signal waiting for the loop";
    EXPECT_EQ(pipe.take(), std::vector<int>{SIGUSR1});
    // take() has emptied the pipe, so the same descriptor no longer cuts the wait short, and the
    // event passed over before is delivered.
    EXPECT_NE(connection.waitForEvent(anyPropertyChange, deadlineIn(5s), pipe.fd()), nullptr);
}

TEST_F(X11SelectionTest, ATerminationSignalEndsAReadOfAnOwnerThatNeverAnswers) {
    // No window is needed in front: SelectionReader is used directly, without the
    // front-application check.
    TestClipboardProgram silent(TestClipboardProgram::Role::silentOwner, {}, "PRIMARY");
    ASSERT_TRUE(waitUntil([&] { return silent.ready(); }, 5s));
    SelectionReader reader(*connection_);
    SignalPipe pipe({SIGUSR1});
    ASSERT_EQ(::raise(SIGUSR1), 0);

    const auto started = std::chrono::steady_clock::now();
    // The result alone does not say what ended the read, so the time does: with a 60 s deadline,
    // returning within 30 s means the signal ended it.
    EXPECT_EQ(reader.readText(XCB_ATOM_PRIMARY, deadlineIn(60s)),
              FetchedText::missing(NoText::noAnswer));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s) << "waited for the deadline";
}

TEST_F(X11SelectionTest, ATextReadStopsAsSoonAsItPassesItsBound) {
    using Delivery = GeneratedTarget::Delivery;
    struct Case {
        const char* name;
        Delivery delivery;
        std::size_t size;
        bool tooLarge;
    };
    // The bound is inclusive: for each way of delivery maxTextBytes is read in full, and one byte
    // more yields no text, only tooLarge.
    const Case cases[] = {
        {"in chunks, exactly the bound", Delivery::incremental, maxTextBytes, false},
        {"in chunks, one byte over", Delivery::incremental, maxTextBytes + 1, true},
        {"in unsized chunks, exactly the bound", Delivery::incrementalUnsized, maxTextBytes, false},
        {"in unsized chunks, one byte over", Delivery::incrementalUnsized, maxTextBytes + 1, true},
        {"whole, exactly the bound", Delivery::whole, maxTextBytes, false},
        {"whole, one byte over", Delivery::whole, maxTextBytes + 1, true},
    };
    // One reader serves all cases, so anything left over from an abandoned transfer would turn up
    // in a later read.
    SelectionReader reader(*connection_);
    const auto readPrimary = [&] { return reader.readText(XCB_ATOM_PRIMARY, deadlineIn(20s)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TestClipboardProgram owner({}, {{"UTF8_STRING", c.size, c.delivery}}, "PRIMARY");
            ASSERT_TRUE(waitUntil([&] { return owner.ready(); }, 5s));

            const FetchedText read = readPrimary();

            EXPECT_EQ(read.tooLarge, c.tooLarge);
            if (c.tooLarge) {
                EXPECT_EQ(read.text, std::nullopt);
            } else {
                ASSERT_TRUE(read.text.has_value());
                EXPECT_EQ(read.text->size(), c.size);
                // Compared inside EXPECT_TRUE so that a mismatch does not print two texts as long
                // as the bound.
                EXPECT_TRUE(*read.text == GeneratedTarget::bytes(0, c.size));
            }
            // A whole delivery has no chunks to stop between, so these checks apply to incremental
            // transfers only.
            if (c.delivery != Delivery::whole) {
                EXPECT_LE(owner.bytesServed(), maxTextBytes + 2 * TestClipboardProgram::chunkSize)
                    << "read no further than one chunk past the bound";
                // In an incremental transfer the owner waits for each property to be deleted
                // before sending more. A reader that simply walked away would leave it waiting, so
                // giving up must also let the transfer finish.
                EXPECT_TRUE(waitUntil([&] { return owner.transfersUnderWay() == 0; }, 5s))
                    << "the owner's transfer did not end";
            }
        }
        // Nothing of the transfer given up reaches the next read.
        TestClipboardProgram next(TestClipboardProgram::Role::owner,
                                  {{"UTF8_STRING", "The next selection."}}, "PRIMARY");
        ASSERT_TRUE(waitUntil([&] { return next.ready(); }, 5s));
        EXPECT_EQ(readPrimary(), FetchedText{"The next selection."});
    }
}

}  // namespace
}  // namespace quillmark
