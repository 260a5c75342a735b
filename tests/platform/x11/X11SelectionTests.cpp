// The selection read (PRIMARY) against a real editor, owners that never answer, and the waits
// that neither a stream of events nor a slow owner can hold past their deadline or a signal.

#include <gtest/gtest.h>

#include <csignal>

#include <chrono>

#include "platform/SignalPipe.hpp"
#include "tests/platform/x11/X11Fixture.hpp"
#include "tests/support/TestClipboardPrograms.hpp"

namespace quillmark {
namespace {

using WindowManager = X11TestSession::WindowManager;

class X11SelectionTest : public X11SessionTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            startSession(WindowManager::openbox,
                         {"Xvfb", "dbus-daemon", "openbox", "xdotool", "mousepad", "featherpad"}));
    }
};

TEST_F(X11SelectionTest, PrimaryHoldsTheTextSelectedInAnEditor) {
    const std::string text = "Grüße aus Köln — 東京 too.\n\n  Second paragraph, indented.\n";
    launchInFront({"mousepad", writeFile("note.txt", text)});
    ASSERT_NO_FATAL_FAILURE(key("ctrl+a"));

    std::optional<std::string> selected;
    EXPECT_TRUE(waitUntil(
        [&] {
            selected = services_->accessibility->focusedSelectedText();
            return selected == text;
        },
        5s))
        << "read: " << selected.value_or("(nothing)");
}

TEST_F(X11SelectionTest, AnEmptyPrimaryReadsAsNothing) {
    clearSelection("PRIMARY");
    EXPECT_EQ(services_->accessibility->focusedSelectedText(), std::nullopt);
}

TEST_F(X11SelectionTest, OwnersThatNeverAnswerCostNoMoreThanTheBoundsAndGetNoChord) {
    launchInFront({"featherpad", writeFile("note.txt", "Words the copy chord would take.\n")});
    ASSERT_NO_FATAL_FAILURE(key("ctrl+a"));
    TestClipboardProgram silentPrimary(TestClipboardProgram::Role::silentOwner, {}, "PRIMARY");
    TestClipboardProgram silentClipboard(TestClipboardProgram::Role::silentOwner, {});
    ASSERT_TRUE(waitUntil([&] { return silentPrimary.ready() && silentClipboard.ready(); }, 5s));
    const xcb_window_t silentOwner = ownerOf("CLIPBOARD");

    SelectionCapture capture(*services_->accessibility, *services_->pasteboard, *services_->keys,
                             *services_->workspace, services_->scheduler);
    const auto started = std::chrono::steady_clock::now();
    const auto text = services_->capture(capture);
    const auto elapsed = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(text, std::nullopt);
    EXPECT_EQ(capture.lastCaptureMethod(), CaptureMethod::none);
    // The PRIMARY read and the snapshot each give up within their bounds (a generous margin:
    // machines are noisy), and with no snapshot no chord goes: the editor never copied.
    EXPECT_LT(elapsed, 2s);
    EXPECT_EQ(ownerOf("CLIPBOARD"), silentOwner);
}

TEST_F(X11SelectionTest, ADeadlineEndsAWaitHoweverManyEventsAreQueued) {
    X11Connection& connection = *connection_;
    const xcb_atom_t probe = connection.atom("_QUILLMARK_TEST");
    const auto queueEvent = [&] {
        xcb_change_property(connection.get(), XCB_PROP_MODE_APPEND, connection.window(), probe,
                            XCB_ATOM_STRING, 8, 0, nullptr);
        connection.property(connection.window(), probe);  // a round trip: the notice is queued
    };
    const auto anyPropertyChange = [](const xcb_generic_event_t& event) {
        return eventType(event) == XCB_PROPERTY_NOTIFY;
    };

    queueEvent();
    EXPECT_EQ(connection.waitForEvent(anyPropertyChange, deadlineIn(0ms) - 1ms), nullptr)
        << "past the deadline";
    EXPECT_NE(connection.waitForEvent(anyPropertyChange, deadlineIn(5s)), nullptr)
        << "the event is still there for the next wait";

    SignalPipe pipe({SIGUSR1});
    queueEvent();
    ASSERT_EQ(::raise(SIGUSR1), 0);
    EXPECT_EQ(connection.waitForEvent(anyPropertyChange, deadlineIn(5s), pipe.fd()), nullptr)
        << "a signal waiting for the loop";
    EXPECT_EQ(pipe.take(), std::vector<int>{SIGUSR1});
    EXPECT_NE(connection.waitForEvent(anyPropertyChange, deadlineIn(5s), pipe.fd()), nullptr);
}

TEST_F(X11SelectionTest, ATerminationSignalEndsAReadOfAnOwnerThatNeverAnswers) {
    TestClipboardProgram silent(TestClipboardProgram::Role::silentOwner, {}, "PRIMARY");
    ASSERT_TRUE(waitUntil([&] { return silent.ready(); }, 5s));
    SelectionReader reader(*connection_);
    SignalPipe pipe({SIGUSR1});
    ASSERT_EQ(::raise(SIGUSR1), 0);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(reader.readText(XCB_ATOM_PRIMARY, deadlineIn(60s)), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s) << "waited for the deadline";
}

}  // namespace
}  // namespace quillmark
