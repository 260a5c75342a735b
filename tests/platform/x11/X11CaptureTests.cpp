// The copy path against real programs: an editor copies through CLIPBOARD and the user's
// clipboard comes back byte for byte; a terminal in front never gets the chord.

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "tests/platform/x11/X11Fixture.hpp"
#include "tests/support/TestClipboardPrograms.hpp"

namespace quillmark {
namespace {

using WindowManager = X11TestSession::WindowManager;

/// ImageMagick's own program (PATH may put a look-alike of the same name first).
constexpr std::string_view imageMagick = "/usr/bin/convert";

/// Bytes that text handling would damage: NULs (trailing ones too), invalid UTF-8, CR LF.
std::string binaryBytes(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i + 2 < size; ++i) {
        bytes[i] = static_cast<char>(random() & 0xff);
    }
    return bytes + "\r\n\xff\xfe" + std::string(3, '\0');
}

class X11CaptureTest : public X11SessionTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            startSession(WindowManager::openbox, {"Xvfb", "dbus-daemon", "openbox", "xdotool",
                                                  "xclip", "featherpad", "xterm", imageMagick}));
        capture_ = std::make_unique<SelectionCapture>(*services_->accessibility,
                                                      *services_->pasteboard, *services_->keys,
                                                      *services_->workspace, services_->scheduler);
    }

    /// A noisy 330 × 330 picture: a PNG of about 320 KB, so both sides transfer it in chunks.
    std::string largePng() {
        const auto result = session_.run(
            {std::string(imageMagick), "-size", "330x330", "xc:", "+noise", "Random", "png:-"},
            20s);
        EXPECT_EQ(result.exitCode, 0) << session_.logs();
        EXPECT_GT(result.output.size(), 300'000U);
        return result.output;
    }

    /// featherpad with `text` selected and PRIMARY empty (Qt keeps the selection when it is
    /// not on PRIMARY, so only the copy chord can get it).
    void selectInEditor(const std::string& text) {
        launchInFront({"featherpad", writeFile("note.txt", text)});
        ASSERT_NO_FATAL_FAILURE(key("ctrl+a"));
        ASSERT_NO_FATAL_FAILURE(clearSelection("PRIMARY"));
    }

    std::unique_ptr<SelectionCapture> capture_;
};

TEST_F(X11CaptureTest, CopyPathReadsTheEditorAndRestoresEveryTargetByteForByte) {
    const TargetData before = {
        {"UTF8_STRING", "the user's own clipboard text"},
        {"text/html", "<p>the user's <b>own</b> clipboard</p>"},
        {"image/png", largePng()},
        {"application/x-quillmark-test", binaryBytes(2000)},
    };
    TestClipboardProgram userClipboard(TestClipboardProgram::Role::owner, before);
    ASSERT_TRUE(waitUntil([&] { return userClipboard.ready(); }, 5s));
    ASSERT_NO_FATAL_FAILURE(selectInEditor("  Three words here,\n\nand a second paragraph.\n"));

    EXPECT_EQ(services_->capture(*capture_).text, "Three words here,\n\nand a second paragraph.");
    EXPECT_EQ(capture_->lastCaptureMethod(), CaptureMethod::pasteboard);

    EXPECT_NE(ownerOf("CLIPBOARD"), XCB_WINDOW_NONE);
    const std::string targets = clipboardAs("TARGETS").output;
    for (const auto& [target, bytes] : before) {
        SCOPED_TRACE(target);
        EXPECT_NE(targets.find(target), std::string::npos) << targets;
        const CommandResult after = clipboardAs(target);
        EXPECT_EQ(after.exitCode, 0);
        EXPECT_EQ(after.output.size(), bytes.size());
        EXPECT_TRUE(after.output == bytes);
    }
}

TEST_F(X11CaptureTest, AnEmptyClipboardIsEmptyAgainAfterTheCopy) {
    ASSERT_NO_FATAL_FAILURE(clearSelection("CLIPBOARD"));
    ASSERT_NO_FATAL_FAILURE(selectInEditor("Read me through the clipboard.\n"));

    EXPECT_EQ(services_->capture(*capture_).text, "Read me through the clipboard.");
    EXPECT_EQ(ownerOf("CLIPBOARD"), XCB_WINDOW_NONE);
}

TEST_F(X11CaptureTest, AClipboardTooLargeToPutBackGetsNoChord) {
    const std::string text = "the user's own clipboard text";
    TestClipboardProgram userClipboard(
        {{"UTF8_STRING", text}},
        {{"video/x-quillmark-large", X11Pasteboard::snapshotByteBound,
          GeneratedTarget::Delivery::incremental}},
        "CLIPBOARD");
    ASSERT_TRUE(waitUntil([&] { return userClipboard.ready(); }, 5s));
    const xcb_window_t userOwner = ownerOf("CLIPBOARD");
    ASSERT_NO_FATAL_FAILURE(selectInEditor("Words the copy chord would take.\n"));

    EXPECT_EQ(services_->capture(*capture_), FetchedText{});
    EXPECT_EQ(capture_->lastCaptureMethod(), CaptureMethod::none);
    EXPECT_EQ(ownerOf("CLIPBOARD"), userOwner) << "the editor copied";
    // The owner sends its first chunk as its announcement is taken, and no more.
    EXPECT_LE(userClipboard.bytesServed(), text.size() + TestClipboardProgram::chunkSize)
        << "read on past the announced size";
}

TEST_F(X11CaptureTest, TheChordWaitsForTheHotkeysModifiersToBeReleased) {
    // Ctrl+Shift+Super+C is no copy in the editor: a chord sent while the user still holds
    // the hotkey's modifiers copies nothing.
    struct Case {
        const char* name;
        bool released;
    };
    const Case cases[] = {{"released soon after", true}, {"held past the bound", false}};
    ASSERT_NO_FATAL_FAILURE(selectInEditor("Copied once the keys are up.\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestClipboardProgram userClipboard(TestClipboardProgram::Role::owner,
                                           {{"UTF8_STRING", "the user's"}});
        ASSERT_TRUE(waitUntil([&] { return userClipboard.ready(); }, 5s));
        ASSERT_EQ(session_.run({"xdotool", "keydown", "super+shift"}).exitCode, 0);
        if (c.released) {
            session_.launch({"sh", "-c", "sleep 0.1; xdotool keyup super+shift"});
        }

        const auto text = services_->capture(*capture_).text;

        ASSERT_EQ(session_.run({"xdotool", "keyup", "super+shift"}).exitCode, 0);
        EXPECT_EQ(text, c.released ? std::optional<std::string>("Copied once the keys are up.")
                                   : std::nullopt);
        EXPECT_EQ(clipboardAs("UTF8_STRING").output, "the user's");
    }
}

TEST_F(X11CaptureTest, ATerminalInFrontKeepsItsProgramRunningAndTheClipboard) {
    TestClipboardProgram userClipboard(TestClipboardProgram::Role::owner,
                                       {{"UTF8_STRING", "kept as it was"}});
    ASSERT_TRUE(waitUntil([&] { return userClipboard.ready(); }, 5s));
    const xcb_window_t userOwner = ownerOf("CLIPBOARD");
    // Ctrl+C would interrupt `sleep`, and xterm closes when its program ends.
    ChildProcess& terminal = launchInFront({"xterm", "-e", "sleep", "60"});
    ASSERT_NO_FATAL_FAILURE(clearSelection("PRIMARY"));

    EXPECT_EQ(services_->capture(*capture_).text, std::nullopt);
    std::this_thread::sleep_for(500ms);  // time for an interrupted program to end

    EXPECT_TRUE(terminal.running());
    EXPECT_EQ(ownerOf("CLIPBOARD"), userOwner);
}

}  // namespace
}  // namespace quillmark
