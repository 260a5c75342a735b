// Our own CLIPBOARD owner: what it serves, as other programs read it, and the hand-over to a
// clipboard manager when the app quits.

#include <gtest/gtest.h>

#include "tests/platform/x11/X11Fixture.hpp"
#include "tests/support/TestClipboardPrograms.hpp"

namespace quillmark {
namespace {

using WindowManager = X11TestSession::WindowManager;

/// Types with data that text handling would damage, one large enough for incremental
/// transfers.
PasteboardItem userItem() {
    std::string large(200'000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>((i * 131) & 0xff);
    }
    return PasteboardItem{{
        {"UTF8_STRING", "Grüße — text with a trailing newline\n"},
        {"text/html", "<p>rich</p>"},
        {"application/x-quillmark-test", std::string("\0\x01\xff\r\n\0\0", 7)},
        {"image/x-quillmark-large", large},
    }};
}

class X11PasteboardTest : public X11SessionTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            startSession(WindowManager::none, {"Xvfb", "dbus-daemon", "xclip"}));
    }

    /// Checks, with xclip, that the clipboard serves each of the item's types byte for byte.
    void expectClipboardHolds(const PasteboardItem& item) {
        for (const auto& [type, bytes] : item.data) {
            SCOPED_TRACE(type);
            const CommandResult read = clipboardAs(type);
            EXPECT_EQ(read.exitCode, 0);
            EXPECT_EQ(read.output.size(), bytes.size());
            EXPECT_TRUE(read.output == bytes);
        }
    }
};

TEST_F(X11PasteboardTest, WrittenItemsAreServedByteForByteAndReadBackFromMemory) {
    auto& pasteboard = *services_->pasteboard;
    const auto countBefore = pasteboard.changeCount();
    pasteboard.clearContents();
    pasteboard.writeItems({userItem()});

    EXPECT_GT(pasteboard.changeCount(), countBefore);
    expectClipboardHolds(userItem());
    EXPECT_EQ(pasteboard.snapshot(), std::vector<PasteboardItem>{userItem()});
    EXPECT_EQ(pasteboard.string(), "Grüße — text with a trailing newline\n");

    pasteboard.clearContents();
    EXPECT_EQ(ownerOf("CLIPBOARD"), XCB_WINDOW_NONE);
    EXPECT_EQ(pasteboard.snapshot(), std::vector<PasteboardItem>{});
    EXPECT_EQ(pasteboard.string(), std::nullopt);
}

TEST_F(X11PasteboardTest, AnotherOwnersTargetsAreSnapshotInOrderWithoutTheMetaTargets) {
    const PasteboardItem item = userItem();
    TestClipboardProgram other(TestClipboardProgram::Role::owner,
                               {item.data.begin(), item.data.end()});
    ASSERT_TRUE(waitUntil([&] { return other.ready(); }, 5s));

    EXPECT_EQ(services_->pasteboard->snapshot(), std::vector<PasteboardItem>{item});
    EXPECT_EQ(services_->pasteboard->string(), "Grüße — text with a trailing newline\n");
}

TEST_F(X11PasteboardTest, TextIsReadAsUtf8WhateverTextTargetTheOwnerOffers) {
    struct Case {
        const char* target;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF8_STRING",
         "Gr\xc3\xbc\xc3\x9f"
         "e"},
        {"text/plain;charset=utf-8",
         "Gr\xc3\xbc\xc3\x9f"
         "e"},
        {"STRING",
         "Gr\xfc\xdf"
         "e"},  // Latin-1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        TestClipboardProgram other(TestClipboardProgram::Role::owner,
                                   {{"text/html", "<b>not this</b>"}, {c.target, c.bytes}});
        ASSERT_TRUE(waitUntil([&] { return other.ready(); }, 5s));
        EXPECT_EQ(services_->pasteboard->string(), "Grüße");
    }
}

TEST_F(X11PasteboardTest, TheClipboardManagerKeepsWhatWeOwnedAfterWeQuit) {
    TestClipboardProgram manager(TestClipboardProgram::Role::manager, {});
    ASSERT_TRUE(waitUntil([&] { return manager.ready(); }, 5s));
    const PasteboardItem item{{
        {"UTF8_STRING", "saved for later"},
        {"text/html", "<i>saved</i>"},
        {"application/x-quillmark-test", std::string("\0\x7f\x80\0", 4)},
    }};
    services_->pasteboard->writeItems({item});

    EXPECT_TRUE(services_->pasteboard->saveToClipboardManager());
    services_.reset();  // the app quits

    EXPECT_EQ(manager.saved(), TargetData(item.data.begin(), item.data.end()));
    expectClipboardHolds(item);
}

TEST_F(X11PasteboardTest, WithoutAClipboardManagerNothingIsHandedOver) {
    services_->pasteboard->writeItems({userItem()});
    EXPECT_FALSE(services_->pasteboard->saveToClipboardManager());
}

}  // namespace
}  // namespace quillmark
