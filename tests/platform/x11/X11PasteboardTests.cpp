// Our own CLIPBOARD owner: what it serves, as other programs read it, and the hand-over when
// the app quits, to a clipboard manager or to the clipboard keeper, which serves it after us
// until another program copies or the server goes away.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/platform/x11/X11Fixture.hpp"
#include "tests/support/FetchedTextPrinting.hpp"
#include "tests/support/TestClipboardPrograms.hpp"

namespace quillmark {
namespace {

using WindowManager = X11TestSession::WindowManager;
using Heir = X11Pasteboard::Heir;

/// Types with data that text handling would damage, one large enough for incremental
/// transfers.
PasteboardItem userItem() {
    // Byte i is i × 131 modulo 256: 0, 131, 6, 137 and so on. Because 131 is odd, all 256 values,
    // NUL included, appear before the pattern repeats, so a chunk that is dropped, cut at a NUL or
    // recoded changes the result.
    std::string large(200'000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>((i * 131) & 0xff);
    }
    // The order counts: the snapshot tests compare whole items, so a reordered type fails them.
    // The seven-byte value is given its length because a std::string built from the literal alone
    // would stop at the leading NUL and be empty.
    return PasteboardItem{{
        {"UTF8_STRING", "Grüße — text with a trailing newline\n"},
        {"text/html", "<p>rich</p>"},
        {"application/x-quillmark-test", std::string("\0\x01\xff\r\n\0\0", 7)},
        {"image/x-quillmark-large", large},
    }};
}

// Runs on the fixture's session without a window manager: these tests go through selections and
// focus no window. The pasteboard under test is checked from outside with xclip or a
// TestClipboardProgram, so the data crosses the X server.
class X11PasteboardTest : public X11SessionTest {
  protected:
    void SetUp() override {
        // A failed ASSERT inside startSession returns from that method alone; this wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(
            startSession(WindowManager::none, {"Xvfb", "dbus-daemon", "xclip"}));
    }

    /// Checks, with xclip, that the clipboard serves each of the item's types byte for byte.
    void expectClipboardHolds(const PasteboardItem& item) {
        for (const auto& [type, bytes] : item.data) {
            SCOPED_TRACE(type);
            const CommandResult read = clipboardAs(type);
            EXPECT_EQ(read.exitCode, 0);
            // Sizes are compared on their own so that a truncated transfer shows its two lengths;
            // the bytes are compared as a plain condition, which keeps 200,000 binary bytes out of
            // the failure message.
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
    // The item comes back as it was written, in the same order, although another program has read
    // each type in between.
    EXPECT_EQ(pasteboard.snapshot(), std::vector<PasteboardItem>{userItem()});
    EXPECT_EQ(pasteboard.string().text, "Grüße — text with a trailing newline\n");

    pasteboard.clearContents();
    EXPECT_EQ(ownerOf("CLIPBOARD"), XCB_WINDOW_NONE);
    // An empty clipboard gives a snapshot that holds no items, not an absent one: absent means
    // that the contents could not be taken. The text, in contrast, is absent here.
    EXPECT_EQ(pasteboard.snapshot(), std::vector<PasteboardItem>{});
    EXPECT_EQ(pasteboard.string().text, std::nullopt);
}

TEST_F(X11PasteboardTest, AnotherOwnersTargetsAreSnapshotInOrderWithoutTheMetaTargets) {
    const PasteboardItem item = userItem();
    TestClipboardProgram other(TestClipboardProgram::Role::owner,
                               {item.data.begin(), item.data.end()});
    ASSERT_TRUE(waitUntil([&] { return other.ready(); }, 5s));

    // Equality with the whole item checks three things at once: the order of the types, their
    // bytes, and that no target beyond the four offered slipped in.
    EXPECT_EQ(services_->pasteboard->snapshot(), std::vector<PasteboardItem>{item});
    EXPECT_EQ(services_->pasteboard->string().text, "Grüße — text with a trailing newline\n");
}

TEST_F(X11PasteboardTest, TextPastTheBoundIsTooLargeWhoeverOwnsIt) {
    // One byte past the bound is the smallest text that must be refused. The same bytes are then
    // written as our own, so the limit holds on both routes: fetched from another owner and
    // answered by ourselves.
    const std::string large = GeneratedTarget::bytes(0, maxTextBytes + 1);
    TestClipboardProgram other(
        {}, {{"UTF8_STRING", large.size(), GeneratedTarget::Delivery::incremental}}, "CLIPBOARD");
    ASSERT_TRUE(waitUntil([&] { return other.ready(); }, 5s));
    EXPECT_EQ(services_->pasteboard->string(), FetchedText::overBound()) << "another owner's";

    services_->pasteboard->writeItems({PasteboardItem{{{"UTF8_STRING", large}}}});
    EXPECT_EQ(services_->pasteboard->string(), FetchedText::overBound()) << "our own";
}

TEST_F(X11PasteboardTest, TextIsReadAsUtf8WhateverTextTargetTheOwnerOffers) {
    struct Case {
        const char* target;
        std::string bytes;
    };
    // The literals are split before the final "e" because a hex escape takes every hex digit that
    // follows: "\x9fe" would be read as one escape. In Latin-1, ü and ß are the single bytes FC
    // and DF, so the STRING case passes only if they are converted to UTF-8.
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
        {"TEXT",
         "Gr\xc3\xbc\xc3\x9f"
         "e"},
        {"text/plain",
         "Gr\xc3\xbc\xc3\x9f"
         "e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // HTML is offered first, so a reader that simply took the first target would return the
        // markup.
        TestClipboardProgram other(TestClipboardProgram::Role::owner,
                                   {{"text/html", "<b>not this</b>"}, {c.target, c.bytes}});
        ASSERT_TRUE(waitUntil([&] { return other.ready(); }, 5s));
        EXPECT_EQ(services_->pasteboard->string().text, "Grüße");
    }
}

TEST_F(X11PasteboardTest, NoSnapshotOfMoreDataInAllThanCanBePutBack) {
    using Delivery = GeneratedTarget::Delivery;
    const std::string text = "the user's text";
    const std::size_t bound = X11Pasteboard::snapshotByteBound;
    struct Case {
        const char* name;
        std::size_t imageSize;
        bool taken;
    };
    // The text is 15 bytes. In the second case the image has bound − 15 + 1 bytes: it would fit
    // alone, but with the text the sum is bound + 1. The third image is one byte over by itself.
    // So the limit applies to the sum of the types, not to each one.
    const Case cases[] = {
        {"well within the bound", 1 << 20, true},
        {"over the bound with the text", bound - text.size() + 1, false},
        {"over the bound alone", bound + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClipboardProgram other(
            {{"UTF8_STRING", text}},
            {{"image/x-quillmark-large", c.imageSize, Delivery::incremental}}, "CLIPBOARD");
        ASSERT_TRUE(waitUntil([&] { return other.ready(); }, 5s));
        const xcb_window_t owner = ownerOf("CLIPBOARD");

        const auto snapshot = services_->pasteboard->snapshot();

        // A refusal covers the whole snapshot: the small text is not returned without the image
        // that went over.
        EXPECT_EQ(snapshot.has_value(), c.taken);
        if (snapshot) {
            ASSERT_EQ(snapshot->size(), 1u);
            const auto& data = snapshot->front().data;
            ASSERT_EQ(data.size(), 2u);
            EXPECT_EQ(data[0], std::make_pair(std::string("UTF8_STRING"), text));
            EXPECT_EQ(data[1].first, "image/x-quillmark-large");
            EXPECT_TRUE(data[1].second == GeneratedTarget::bytes(0, c.imageSize));
        } else {
            // The owner sends its first chunk as its announcement is taken, and no more.
            EXPECT_LE(other.bytesServed(), text.size() + TestClipboardProgram::chunkSize)
                << "read on past the announced size";
        }
        // Taken or refused, the transfer must come to an end for the owner too, not stay open
        // because the reader stopped.
        EXPECT_TRUE(waitUntil([&] { return other.transfersUnderWay() == 0; }, 5s));
        EXPECT_EQ(ownerOf("CLIPBOARD"), owner) << "the clipboard is left alone";
    }
}

/// What a clipboard manager does with SAVE_TARGETS, if one runs.
enum class Manager { none, saving, silent };

// Each case is one run of the app: open the services, write, hand over, destroy them, then read
// the clipboard from outside. The manager is asked when the menu is the cause, and the keeper
// takes over when no manager runs, when it does not answer, or when a signal is the cause. All
// cases share one X server, so each starts with what the last one left.
TEST_F(X11PasteboardTest, WhatWeOwnedOutlivesUsWithTheManagerAfterTheMenuElseWithTheKeeper) {
    struct Case {
        const char* name;
        Manager manager;
        QuitCause cause;
        Heir heir;
    };
    const Case cases[] = {
        {"no manager, menu", Manager::none, QuitCause::menu, Heir::keeper},
        {"no manager, signal", Manager::none, QuitCause::signal, Heir::keeper},
        {"a manager, menu", Manager::saving, QuitCause::menu, Heir::clipboardManager},
        {"a manager, signal: not asked", Manager::saving, QuitCause::signal, Heir::keeper},
        {"a manager that never answers, menu", Manager::silent, QuitCause::menu, Heir::keeper},
    };
    // Small enough for the test's manager, which fetches everything with one MULTIPLE request.
    const PasteboardItem item{{
        {"UTF8_STRING", "kept after we quit"},
        {"text/html", "<i>kept</i>"},
        {"application/x-quillmark-test", std::string("\0\x7f\x80\0", 4)},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TestClipboardProgram> manager;
        if (c.manager != Manager::none) {
            manager = std::make_unique<TestClipboardProgram>(
                c.manager == Manager::saving ? TestClipboardProgram::Role::manager
                                             : TestClipboardProgram::Role::silentOwner,
                TargetData{}, "CLIPBOARD_MANAGER");
            ASSERT_TRUE(waitUntil([&] { return manager->ready(); }, 5s));
        }
        services_ = std::make_unique<X11Services>();  // the app, started again
        ASSERT_TRUE(services_->complete());
        // Writing takes CLIPBOARD from the keeper of the previous case. Its end must be awaited,
        // or the count of keepers after the hand-over could include the old one.
        services_->pasteboard->writeItems({item});
        // The keeper of the case before has lost the selection to us, and ended.
        EXPECT_TRUE(waitUntil([&] { return session_.processesOf(QUILLMARK_KEEPER).empty(); }, 5s));

        // The hand-over comes before the services are destroyed, while the pasteboard still owns
        // the selection. After the reset, whatever xclip reads is served by the heir.
        const X11Pasteboard::HandedOver handedOver = services_->pasteboard->handOver(c.cause);
        services_.reset();  // the app quits

        EXPECT_EQ(handedOver.heir, c.heir);
        EXPECT_EQ(handedOver.problem, "");
        EXPECT_EQ(session_.processesOf(QUILLMARK_KEEPER).size(), c.heir == Heir::keeper ? 1u : 0u);
        if (manager && c.manager == Manager::saving) {
            // What the manager saved must be empty exactly when it is not the heir: this shows
            // that after a signal it was not asked at all, rather than asked and then ignored.
            EXPECT_EQ(manager->saved().empty(), c.heir != Heir::clipboardManager);
        }
        expectClipboardHolds(item);
        const std::string targets = clipboardAs("TARGETS").output;
        for (const auto& [type, bytes] : item.data) {
            EXPECT_NE(targets.find(type), std::string::npos) << type << " in " << targets;
        }
    }
}

/// A process's session, controlling terminal and open descriptors, as /proc shows them.
struct ProcessState {
    // Both numbers start at -1, which no test expects: 0 is a real answer for the terminal and
    // means that there is none.
    pid_t session = -1;
    int terminal = -1;
    std::vector<std::pair<int, std::string>> descriptors;  ///< (number, what it is open on)
};

ProcessState processState(pid_t pid) {
    const std::filesystem::path proc = "/proc/" + std::to_string(pid);
    ProcessState state;
    std::ifstream statFile(proc / "stat");
    // The command may itself contain spaces or parentheses, so the fields are counted from the
    // last ") ". From "812 (a) b) S 1 812 812 0" the rest is "S 1 812 812 0": session 812,
    // terminal 0.
    const std::string stat{std::istreambuf_iterator<char>(statFile), {}};
    // After the command's closing parenthesis: state, parent, group, session, terminal.
    std::istringstream fields(stat.substr(stat.rfind(") ") + 2));
    std::string processState;
    pid_t parent = 0;
    pid_t group = 0;
    fields >> processState >> parent >> group >> state.session >> state.terminal;
    for (const auto& entry : std::filesystem::directory_iterator(proc / "fd")) {
        // A descriptor can be closed between the listing and this read; with an error code its
        // target is then empty instead of an exception.
        std::error_code error;
        state.descriptors.emplace_back(std::stoi(entry.path().filename().string()),
                                       std::filesystem::read_symlink(entry.path(), error).string());
    }
    return state;
}

/// The keeper, a child of this process that has ended, ended by itself with status 0: under
/// the sanitizers, with nothing leaked.
void expectEndedWell(pid_t keeper) {
    int status = 0;
    // This blocks while the keeper runs, so callers first wait until processesOf no longer lists
    // it. It also reaps the process, and so works once for each keeper.
    ASSERT_EQ(::waitpid(keeper, &status, 0), keeper);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(X11PasteboardTest, TheKeeperRunsDetachedWithNothingOfOursAndEndsWhenAnotherProgramCopies) {
    // A descriptor that a library left without close-on-exec: the keeper must not get it.
    int leaked[2];
    // Plain pipe() sets no close-on-exec flag, so both ends would survive into a program started
    // from here. They stay open until the hand-over has started the keeper; closed earlier, they
    // would prove nothing.
    ASSERT_EQ(::pipe(leaked), 0);
    std::error_code error;
    // Both ends of a pipe have the same link text, so this one string recognises either end among
    // the keeper's descriptors.
    const std::string leakedPipe =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(leaked[0]), error);
    services_->pasteboard->writeItems({userItem()});
    const X11Pasteboard::HandedOver handedOver = services_->pasteboard->handOver(QuitCause::signal);
    ::close(leaked[0]);
    ::close(leaked[1]);
    services_.reset();
    ASSERT_EQ(handedOver.heir, Heir::keeper) << handedOver.problem;
    const std::vector<pid_t> keepers = session_.processesOf(QUILLMARK_KEEPER);
    ASSERT_EQ(keepers.size(), 1u);

    const ProcessState keeper = processState(keepers.front());
    // A session's number is the process ID of its leader, so equality means that the keeper leads
    // its own session and is not part of ours.
    EXPECT_EQ(keeper.session, keepers.front()) << "a session of its own";
    EXPECT_EQ(keeper.terminal, 0) << "no controlling terminal";
    for (const auto& [fd, target] : keeper.descriptors) {
        SCOPED_TRACE(std::to_string(fd) + " -> " + target);
        if (fd <= 2) {
            EXPECT_EQ(target, "/dev/null");
        } else {
            // Its connection to the server and its owner's wake-up, nothing inherited.
            EXPECT_TRUE(target.starts_with("socket:") || target == "anon_inode:[eventfd]");
        }
        EXPECT_NE(target, leakedPipe);
    }
    expectClipboardHolds(userItem());

    TestClipboardProgram other(TestClipboardProgram::Role::owner,
                               {{"UTF8_STRING", "copied later, elsewhere"}});
    ASSERT_TRUE(waitUntil([&] { return other.ready(); }, 5s));
    EXPECT_TRUE(waitUntil([&] { return session_.processesOf(QUILLMARK_KEEPER).empty(); }, 5s))
        << "the keeper still runs";
    expectEndedWell(keepers.front());
    EXPECT_EQ(clipboardAs("UTF8_STRING").output, "copied later, elsewhere");
}

TEST_F(X11PasteboardTest, TheKeeperEndsWhenTheServerGoesAway) {
    services_->pasteboard->writeItems({userItem()});
    ASSERT_EQ(services_->pasteboard->handOver(QuitCause::signal).heir, Heir::keeper);
    services_.reset();
    // The services' and the fixture's connections are closed first, so the keeper, not this
    // process, is what meets the server's end.
    connection_.reset();
    ASSERT_EQ(session_.processesOf(QUILLMARK_KEEPER).size(), 1u);

    // The process ID is noted while the keeper is still listed; its exit status is collected with
    // it afterwards.
    const pid_t keeper = session_.processesOf(QUILLMARK_KEEPER).front();

    session_.stopServer();
    EXPECT_TRUE(waitUntil([&] { return session_.processesOf(QUILLMARK_KEEPER).empty(); }, 5s))
        << "the keeper outlived the server";
    expectEndedWell(keeper);
}

TEST_F(X11PasteboardTest, WhenWeOwnNothingNothingIsHandedOverOrStarted) {
    TestClipboardProgram other(TestClipboardProgram::Role::owner, {{"UTF8_STRING", "theirs"}});
    ASSERT_TRUE(waitUntil([&] { return other.ready(); }, 5s));
    for (const QuitCause cause : {QuitCause::menu, QuitCause::signal}) {
        const X11Pasteboard::HandedOver handedOver = services_->pasteboard->handOver(cause);
        // Having nothing to hand over is no failure: there is no heir, and no problem is reported
        // for either cause.
        EXPECT_EQ(handedOver.heir, Heir::none);
        EXPECT_EQ(handedOver.problem, "");
    }
    services_.reset();
    EXPECT_TRUE(session_.processesOf(QUILLMARK_KEEPER).empty());
    EXPECT_EQ(clipboardAs("UTF8_STRING").output, "theirs");
}

TEST_F(X11PasteboardTest, AKeeperNeverTakesTheClipboardFromANewerOwner) {
    // A hand-over from an owner that another program has replaced since: their copy stays.
    TestClipboardProgram newer(TestClipboardProgram::Role::owner, {{"UTF8_STRING", "newer"}});
    ASSERT_TRUE(waitUntil([&] { return newer.ready(); }, 5s));
    const HandOver stale{1, {{"UTF8_STRING", "UTF8_STRING", "older"}}};

    // The keeper is started directly, because handOver() starts none when another program owns the
    // clipboard. The refusal comes back as text, and the keeper that was refused must also end by
    // itself.
    EXPECT_EQ(startKeeper(QUILLMARK_KEEPER, stale, deadlineIn(5s)),
              "the clipboard keeper could not take CLIPBOARD");
    EXPECT_EQ(clipboardAs("UTF8_STRING").output, "newer");
    EXPECT_TRUE(waitUntil([&] { return session_.processesOf(QUILLMARK_KEEPER).empty(); }, 5s));
}

}  // namespace
}  // namespace quillmark
