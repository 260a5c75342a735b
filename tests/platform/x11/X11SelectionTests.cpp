// The selection read (PRIMARY) against a real editor, and owners that never answer.

#include <gtest/gtest.h>

#include <chrono>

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

}  // namespace
}  // namespace quillmark
