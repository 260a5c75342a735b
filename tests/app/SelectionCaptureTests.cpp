/*
 * Checks how selected words are fetched: by an accessibility read first, then, if that gives too
 * little, by a synthesized copy chord whose result is picked up from the pasteboard before the
 * user's contents are put back. The collaborators are in-memory doubles on one virtual clock, so
 * copying and polling move on only when a test advances it, and timings compare exactly. A test
 * arranges the selection and the answer to the chord, then starts a capture, advances past the
 * polling and looks at the text, the reason and the counters. Later tables pin down word counting
 * and terminal recognition.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/SelectionCapture.hpp"
#include "app/TerminalEmulators.hpp"
#include "engine/VirtualScheduler.hpp"
#include "platform/memory/MemoryAccessibility.hpp"
#include "platform/memory/MemoryKeySynthesizer.hpp"
#include "platform/memory/MemoryPasteboard.hpp"
#include "platform/memory/MemoryWorkspace.hpp"
#include "tests/support/FetchedTextPrinting.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

constexpr std::int32_t editorPid = 4100;
constexpr std::int32_t terminalPid = 4200;

/// What the user had on the clipboard: two items, one of them with several types.
std::vector<PasteboardItem> usersClipboard() {
    return {
        PasteboardItem{{{"text/html", "<b>kept</b>"},
                        {std::string(MemoryPasteboard::textType), "kept"},
                        {"application/x-custom", std::string("\0\1\2", 3)}}},
        PasteboardItem{{{"image/png", "\x89PNG..."}}},
    };
}

class SelectionCaptureTest : public testing::Test {
  protected:
    // The editor is in front by default, so a test that says nothing gets an application that may
    // be sent the chord. Filling the board this way counts neither as a clear nor as a write,
    // which the checks for zero clears rely on.
    SelectionCaptureTest() {
        workspace.launch({editorPid, "Mousepad", {"mousepad", "Mousepad"}});
        workspace.launch({terminalPid, "XTerm", {"xterm", "XTerm"}});
        workspace.bringToFront(editorPid);
        pasteboard.replaceContents(usersClipboard());
    }

    /// The application in front answers the copy chord by copying `items`.
    void frontCopies(std::vector<PasteboardItem> items, std::chrono::milliseconds after = 20ms) {
        // The copy lands `after` the chord in virtual time, not inside it. The inner lambda copies
        // `items` rather than moving them, so a second chord in the same test delivers the same
        // contents; the member keeps the timer's handle beyond this callback.
        keys.setOnCopyChord([this, items = std::move(items), after] {
            copyTimer =
                scheduler.after(after, [this, items] { pasteboard.replaceContents(items); });
        });
    }

    /// Runs one capture to its end; returns what it yielded.
    FetchedText capture() {
        // Both locals are captured by reference, so the capture has to end within the second
        // advanced below; the longest polling ends after 300 ms. A repeated callback is reported
        // from inside it, a missing one after the advance.
        bool called = false;
        FetchedText result;
        capturer.captureSelectedText([&](FetchedText text) {
            EXPECT_FALSE(called);
            called = true;
            result = std::move(text);
            finishedAt = scheduler.now();
        });
        scheduler.advanceBy(1s);
        EXPECT_TRUE(called);
        return result;
    }

    // Members are built in this order and destroyed in reverse: the doubles must stand above the
    // capturer, which goes on using them as tests change them.
    VirtualScheduler scheduler;
    MemoryAccessibility accessibility;
    MemoryPasteboard pasteboard;
    MemoryKeySynthesizer keys;
    MemoryWorkspace workspace;
    SelectionCapture capturer{accessibility, pasteboard, keys, workspace, scheduler};
    Timer copyTimer;
    MonotonicTime finishedAt{};
};

TEST_F(SelectionCaptureTest, CapturesAsTheTableSays) {
    // Equal contents before and after can't tell a board left alone from one cleared and
    // rewritten, so the counters decide: untouched means no clear and no write, restored one clear
    // and one write of the old items, cleared one clear and no write because there was nothing to
    // put back.
    enum class Restore { untouched, restored, cleared };
    struct Case {
        std::string name;
        std::optional<std::string> selection;               // what the accessibility read gives
        std::optional<std::vector<PasteboardItem>> copied;  // what the copy puts on the board
        bool emptyBefore;
        std::optional<std::string> expected;
        CaptureMethod method;
        int chords;
        Restore restore;
        std::string why;  // what the log is told
        bool tooLarge = false;
        NoText noSelection = NoText::none;  // why the read gives no selection
    };
    const auto text = [](std::string t) {
        return std::vector<PasteboardItem>{MemoryPasteboard::textItem(std::move(t))};
    };
    const std::string overBound(maxTextBytes + 1, 'w');
    // The length is given because NULs follow the first eight bytes: 8 + 4 + 4 = 16. Cut at the
    // first NUL, the sample would lose its second half.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    std::string words;  // enough that one stray byte still reads as text
    for (int i = 0; i < 50; ++i) {
        words += " word";
    }
    std::string longText;  // past the opening looked at for the first words
    while (longText.size() < 5000) {
        longText += "word ";
    }
    // Its second word runs on past the opening, and its third comes after it.
    const std::string longRun = "one " + std::string(5000, 'w') + " three";
    // Three words is the bound on both ways: "two words" read by accessibility leads to the copy,
    // and " only two " copied yields nothing, yet the user's board is still put back. Short texts
    // are trimmed at both ends and a bad byte becomes U+FFFD; a long one whose opening already
    // holds three words keeps its tail, so its raw E9 byte, space and newline come back unchanged.
    const Case cases[] = {
        {"three words read by accessibility", "  one two three \n", std::nullopt, false,
         "one two three", CaptureMethod::accessibility, 0, Restore::untouched, ""},
        {"a stray byte read as U+FFFD, trimmed", "\t caf\xE9" + words + " \n", std::nullopt, false,
         "caf\xEF\xBF\xBD" + words, CaptureMethod::accessibility, 0, Restore::untouched, ""},
        {"a long text with its words in its opening, trimmed at its start only",
         "\n " + longText + "caf\xE9 \n", std::nullopt, false, longText + "caf\xE9 \n",
         CaptureMethod::accessibility, 0, Restore::untouched, ""},
        {"a long text with its third word past its opening, read and trimmed whole",
         " " + longRun + " \n", std::nullopt, false, longRun, CaptureMethod::accessibility, 0,
         Restore::untouched, ""},
        {"a Chinese sentence of seven words read by accessibility",
         "我们今天去公园散步，天气很好。", std::nullopt, false, "我们今天去公园散步，天气很好。",
         CaptureMethod::accessibility, 0, Restore::untouched, ""},
        {"two words go to the copy", "two words", text("\tcopied three words\n"), false,
         "copied three words", CaptureMethod::pasteboard, 1, Restore::restored,
         "too few words selected"},
        {"an empty selection goes to the copy", "", text("four words to read"), false,
         "four words to read", CaptureMethod::pasteboard, 1, Restore::restored, "nothing selected"},
        {"another application's selection goes to the copy", std::nullopt,
         text("four words to read"), false, "four words to read", CaptureMethod::pasteboard, 1,
         Restore::restored, "the selection belongs to another application", false,
         NoText::notInFront},
        {"a selection that is not text goes to the copy", png, text("four words to read"), false,
         "four words to read", CaptureMethod::pasteboard, 1, Restore::restored,
         "the selection is not text"},
        {"an owner that does not answer goes to the copy", std::nullopt, text("four words to read"),
         false, "four words to read", CaptureMethod::pasteboard, 1, Restore::restored,
         "the selection's owner did not answer", false, NoText::noAnswer},
        {"two copied words give nothing", std::nullopt, text(" only two "), false, std::nullopt,
         CaptureMethod::none, 1, Restore::restored, "nothing selected; too few words copied"},
        {"trimming keeps an inner blank line", std::nullopt,
         text("\n  First line here.\n\nSecond line here.  \n\n"), false,
         "First line here.\n\nSecond line here.", CaptureMethod::pasteboard, 1, Restore::restored,
         "nothing selected"},
        {"an empty pasteboard stays empty", std::nullopt, text("copied three words"), true,
         "copied three words", CaptureMethod::pasteboard, 1, Restore::cleared, "nothing selected"},
        {"an unchanged pasteboard gives nothing", std::nullopt, std::nullopt, false, std::nullopt,
         CaptureMethod::none, 1, Restore::untouched, "nothing selected; nothing copied"},
        {"an image-only copy gives nothing", std::nullopt,
         std::vector<PasteboardItem>{PasteboardItem{{{"image/png", png}}}}, false, std::nullopt,
         CaptureMethod::none, 1, Restore::restored, "nothing selected; the copy is not text"},
        {"an image copied as text gives nothing", std::nullopt, text(png), false, std::nullopt,
         CaptureMethod::none, 1, Restore::restored, "nothing selected; the copy is not text"},
        {"a selection too large to read gets no copy", overBound, text("copied three words"), false,
         std::nullopt, CaptureMethod::accessibility, 0, Restore::untouched, "", true},
        {"a copy too large to read", std::nullopt, text(overBound), false, std::nullopt,
         CaptureMethod::pasteboard, 1, Restore::restored, "nothing selected", true},
    };
    // Board, keys and capturer are new for each case so that counters and reasons start afresh.
    // The accessibility double, the workspace and the scheduler are the fixture's and carry over,
    // which is why a selection or a reason for none is set on every pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPasteboard board;
        MemoryKeySynthesizer chords;
        board.replaceContents(c.emptyBefore ? std::vector<PasteboardItem>{} : usersClipboard());
        const auto before = board.items();
        if (c.selection) {
            accessibility.setSelectedText(c.selection);
        } else {
            accessibility.setNoSelection(c.noSelection);
        }
        Timer copy;
        // Without a handler the chord is still posted and counted, but nothing changes on the
        // board.
        if (c.copied) {
            chords.setOnCopyChord(
                [&] { copy = scheduler.after(20ms, [&] { board.replaceContents(*c.copied); }); });
        }
        SelectionCapture one(accessibility, board, chords, workspace, scheduler);
        std::optional<FetchedText> result;
        one.captureSelectedText([&](FetchedText t) { result = std::move(t); });
        scheduler.advanceBy(1s);

        // An assertion, since the next lines dereference the result, which is empty if the
        // callback was not run.
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->text, c.expected);
        EXPECT_EQ(result->tooLarge, c.tooLarge);
        EXPECT_EQ(one.lastCaptureMethod(), c.method);
        EXPECT_EQ(one.lastCaptureWhy(), c.why);
        EXPECT_EQ(chords.copyChordsPosted(), c.chords);
        EXPECT_EQ(board.items(), before);  // the selection is never left behind
        switch (c.restore) {
            case Restore::untouched:
                EXPECT_EQ(board.clears(), 0);
                EXPECT_TRUE(board.writes().empty());
                break;
            case Restore::restored:
                EXPECT_EQ(board.clears(), 1);
                // A list holding one write: both items must go back together, as writing them one
                // by one would give two entries and fail.
                EXPECT_EQ(board.writes(), std::vector<std::vector<PasteboardItem>>{before});
                break;
            case Restore::cleared:
                EXPECT_EQ(board.clears(), 1);
                EXPECT_TRUE(board.writes().empty());
                break;
        }
    }
}

// No copy handler is set, so the board never changes and the polling runs to its end: six looks 50
// ms apart give 300 ms.
TEST_F(SelectionCaptureTest, AnUnchangedPasteboardIsPolledSixTimesAndLeftAsItWas) {
    const auto changeCount = pasteboard.changeCount();
    EXPECT_EQ(capture().text, std::nullopt);
    EXPECT_EQ(finishedAt, MonotonicTime(300ms));
    EXPECT_EQ(pasteboard.changeCount(), changeCount);  // its owner keeps it
    EXPECT_EQ(pasteboard.clears(), 0);
}

// The copy lands at 120 ms, so the looks at 50 and 100 ms find nothing and the one at 150 ms finds
// it; waiting out the full polling would end at 300 ms.
TEST_F(SelectionCaptureTest, PollingStopsAtTheFirstLookAfterTheCopy) {
    frontCopies({MemoryPasteboard::textItem("one two three")}, 120ms);
    EXPECT_EQ(capture().text, "one two three");
    EXPECT_EQ(finishedAt, MonotonicTime(150ms));
}

// The chord's answer is set up all the same, so a chord sent by mistake would show up as text as
// well as in the counter. No snapshot is taken either: the front application is judged before the
// clipboard is saved.
TEST_F(SelectionCaptureTest, ATerminalInFrontGetsNoCopyChord) {
    frontCopies({MemoryPasteboard::textItem("one two three")});
    workspace.bringToFront(terminalPid);
    EXPECT_EQ(capture().text, std::nullopt);
    EXPECT_EQ(capturer.lastCaptureWhy(), "nothing selected; no copy chord to a terminal");
    EXPECT_EQ(keys.copyChordsPosted(), 0);
    EXPECT_EQ(pasteboard.snapshotsTaken(), 0);
    EXPECT_EQ(pasteboard.items(), usersClipboard());

    accessibility.setSelectedText("three selected words");  // its PRIMARY selection
    EXPECT_EQ(capture().text, "three selected words");
}

TEST_F(SelectionCaptureTest, ASnapshotOverItsBoundSendsNoChord) {
    frontCopies({MemoryPasteboard::textItem("one two three")});
    // Without a complete snapshot the user's contents could not be put back, so the capture has to
    // give up before the chord; zero clears show that it didn't go on to a restore.
    pasteboard.setSnapshotOverBound(true);
    EXPECT_EQ(capture().text, std::nullopt);
    EXPECT_EQ(keys.copyChordsPosted(), 0);
    EXPECT_EQ(pasteboard.clears(), 0);
    EXPECT_EQ(pasteboard.items(), usersClipboard());
    EXPECT_EQ(capturer.lastCaptureMethod(), CaptureMethod::none);
    EXPECT_EQ(capturer.lastCaptureWhy(),
              "nothing selected; no copy chord: the clipboard could not be saved");
}

TEST_F(SelectionCaptureTest, ADesktopWithoutInputSynthesisNeverTouchesTheClipboard) {
    frontCopies({MemoryPasteboard::textItem("one two three")});
    keys.setCanPost(false);
    EXPECT_EQ(capture().text, std::nullopt);
    EXPECT_EQ(keys.copyChordsPosted(), 0);
    EXPECT_EQ(pasteboard.snapshotsTaken(), 0);
    EXPECT_EQ(pasteboard.clears(), 0);
    EXPECT_EQ(pasteboard.items(), usersClipboard());
    EXPECT_EQ(capturer.lastCaptureWhy(), "nothing selected; no copy chord on this desktop");

    accessibility.setSelectedText("three selected words");
    EXPECT_EQ(capture().text, "three selected words");
}

// Two captures by one capturer ask once, and it reports having asked. The second capturer gets a
// double that is trusted by default, and neither asks nor reports it.
TEST_F(SelectionCaptureTest, TheTrustPromptIsAskedOncePerRun) {
    accessibility.setTrusted(false);
    capture();
    capture();
    EXPECT_EQ(accessibility.trustRequests(), 1);
    EXPECT_TRUE(capturer.promptedForAccessibility());

    MemoryAccessibility trusted;
    SelectionCapture other(trusted, pasteboard, keys, workspace, scheduler);
    other.captureSelectedText([](const FetchedText&) {});
    scheduler.advanceBy(1s);
    EXPECT_EQ(trusted.trustRequests(), 0);
    EXPECT_FALSE(other.promptedForAccessibility());
}

// The copy at 120 ms keeps the first capture waiting while the second starts. The clock isn't
// advanced before secondCalled is checked, so the second callback has to run inside the call
// itself; queuing it would fail.
TEST_F(SelectionCaptureTest, ASecondCaptureWhileOneIsUnderWayYieldsNothingAtOnce) {
    frontCopies({MemoryPasteboard::textItem("one two three")}, 120ms);
    std::optional<std::string> first;
    capturer.captureSelectedText([&](FetchedText text) { first = std::move(text.text); });
    bool secondCalled = false;
    capturer.captureSelectedText([&](const FetchedText& text) {
        secondCalled = true;
        EXPECT_EQ(text, FetchedText{});
    });
    EXPECT_TRUE(secondCalled);
    EXPECT_EQ(capturer.lastCaptureWhy(), "a capture under way");
    scheduler.advanceBy(1s);
    EXPECT_EQ(first, "one two three");
    EXPECT_EQ(keys.copyChordsPosted(), 1);
    EXPECT_EQ(pasteboard.snapshotsTaken(), 1);
    EXPECT_EQ(pasteboard.items(), usersClipboard());
}

// The capturer ends at 30 ms, between the copy at 20 ms and the first look at 50 ms, while the
// clipboard still holds the selection. The restore must happen even so, the callback must stay
// silent, and no timer may remain scheduled.
TEST_F(SelectionCaptureTest, DestroyedDuringTheCopyItStillRestoresAndCallsNothing) {
    frontCopies({MemoryPasteboard::textItem("one two three")}, 20ms);
    {
        SelectionCapture shortLived(accessibility, pasteboard, keys, workspace, scheduler);
        shortLived.captureSelectedText([](const FetchedText&) { ADD_FAILURE(); });
        scheduler.advanceBy(30ms);  // copied, not yet looked at
    }
    scheduler.advanceBy(1s);
    EXPECT_EQ(pasteboard.items(), usersClipboard());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

// The same text goes through both ways: the first capture reads it by accessibility, and clearing
// the selection sends the second to the copy. Searching for the first word rather than the whole
// text also catches a log line that cuts it short.
TEST_F(SelectionCaptureTest, NothingSelectedOrCopiedReachesTheLogs) {
    const std::string secret = "private words nobody logs";
    frontCopies({MemoryPasteboard::textItem(secret)});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    accessibility.setSelectedText(secret);
    capture();
    accessibility.setSelectedText(std::nullopt);
    capture();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find("private"), std::string::npos);
    EXPECT_EQ(err.find("private"), std::string::npos);
}

TEST(CountWords, CountsTheTokenizersWords) {
    struct Case {
        std::string text;
        std::int64_t words;
    };
    // A hex escape takes in every hex digit after it, so the letters following one here lie beyond
    // f, as in \xA0two; a letter from a to f in that place needs the literal split.
    const Case cases[] = {
        {"", 0},
        {" \t\n\r\v\f", 0},
        {"one", 1},
        {"  one  two\tthree\n", 3},
        {"one\xC2\xA0two", 2},                       // no-break space
        {"one\xE3\x80\x80two\xE2\x80\xA8three", 3},  // ideographic space, line separator
        {"one\xE2\x80\x83two\xC2\x85three", 3},      // em space, next line
        {"one\xE2\x80\x8Btwo", 1},                   // zero-width space is not whitespace
        {"cafe\xCC\x81 au lait", 3},                 // combining mark stays in its word
        {"a \xCC\x81 b", 2},                         // a space carrying a mark is still space
        {"\xFF\xFE two", 2},                         // ill-formed bytes count as a word
        {"one , two \xE2\x80\x94 * three.", 3},      // lone punctuation and dividers are none
        {"你好世界", 2},                             // words of a script written without spaces
        {"\xE2\x80\x94 \xE2\x80\x94 \xE2\x80\x94", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(countWords(c.text), c.words);
    }
    // The capture table depends on this value: its two-word texts must fall short and its
    // three-word texts suffice.
    EXPECT_EQ(minimumWords, 3);
}

TEST(CaptureMethod, HasItsLogWords) {
    EXPECT_EQ(logWord(CaptureMethod::none), "none");
    EXPECT_EQ(logWord(CaptureMethod::accessibility), "accessibility");
    EXPECT_EQ(logWord(CaptureMethod::pasteboard), "pasteboard");
}

TEST(TerminalEmulators, AreKnownByTheirWindowClass) {
    struct Case {
        std::vector<std::string> classNames;
        bool terminal;
    };
    // Names are matched whole: gnome-terminal-server counts as a terminal and
    // gnome-terminal-preferences does not, so a shared beginning is not enough. An application
    // without class names is not taken for a terminal.
    const Case cases[] = {
        {{"xterm", "XTerm"}, true},
        {{"urxvt", "URxvt"}, true},
        {{"gnome-terminal-server", "Gnome-terminal"}, true},
        {{"konsole", "konsole"}, true},
        {{"xfce4-terminal", "Xfce4-terminal"}, true},
        {{"kitty", "kitty"}, true},
        {{"Alacritty", "Alacritty"}, true},
        {{"foot", "foot"}, true},
        {{"tilix", "Tilix"}, true},
        {{"terminator", "Terminator"}, true},
        {{"st-256color", "st-256color"}, true},
        {{"org.wezfurlong.wezterm", "org.wezfurlong.wezterm"}, true},
        {{"mousepad", "Mousepad"}, false},
        {{"Navigator", "firefox-esr"}, false},
        {{"gnome-terminal-preferences"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.classNames));
        EXPECT_EQ(isTerminalEmulator({1, "", c.classNames}), c.terminal);
    }
}

}  // namespace
}  // namespace quillmark
