// The controller's reading flow on Qt's offscreen platform, over the in-memory platform doubles
// and virtual time: its states, its notices, its log line, the hotkey, the keys and the tour.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QGuiApplication>
#include <QPalette>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppController.hpp"
#include "app/TrayMenu.hpp"
#include "documents/Document.hpp"
#include "documents/HtmlDocument.hpp"
#include "documents/TextDecoding.hpp"
#include "engine/ReaderKeyAction.hpp"
#include "engine/VirtualScheduler.hpp"
#include "platform/memory/MemoryFocusedText.hpp"
#include "reader/NoticeToast.hpp"
#include "reader/ReaderView.hpp"
#include "shell/Preferences.hpp"
#include "shell/ReadingPositions.hpp"
#include "tests/support/CapturedLog.hpp"
#include "tests/support/MemoryDesktop.hpp"
#include "tests/support/TemporaryFolder.hpp"
#include "tests/support/TokenStrings.hpp"
#include "tests/support/fixtures/DocumentFixtures.hpp"
#include "text/Tokens.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

// Five words here and six in the clipboard text: both above the two words that the flow refuses,
// and different in number and wording, so a test can tell which source was read. The log tests
// count on the five.
constexpr const char* selection = "Five words are selected here.";
constexpr const char* clipboardText = "The clipboard holds these six words.";

/// A text one byte longer than any read gives: too large to read.
std::string overBound() {
    // A single run of letters, so the size alone is what gets it refused.
    return std::string(maxTextBytes + 1, 'w');
}

/// The first bytes of a PNG, which an owner may answer a text request with.
std::string pngBytes() {
    // The length is given because the bytes hold nulls: built from the pointer alone, the string
    // would stop after the first eight bytes.
    return {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16};
}

std::string fixtureText(const std::string& name) {
    // A missing file gives an empty string and no failure of its own; the comparison with it then
    // fails.
    std::ifstream in(std::filesystem::path(QUILLMARK_DOCUMENT_FIXTURES) / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A terminal emulator, which never gets the copy chord.
const RunningApplication terminal{4444, "XTerm", {"xterm", "XTerm"}};

/// Counts what the controller asks of its update checker.

/// The visible button of `window` that reads `text`, if any.
QPushButton* visibleButton(const QWidget& window, const char* text) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        // `isVisibleTo` asks whether the button would show if `window` did, so a button on a
        // hidden page of the tour is passed over, even when its text matches.
        if (button->text() == QString::fromUtf8(text) && button->isVisibleTo(&window)) {
            return button;
        }
    }
    return nullptr;
}

// The flow as the tests see it, worked out by `state()` from the panel, the player and the
// capture; the controller has no such value itself.
enum class FlowState { idle, capturing, open };

// Comparing names instead of the enumerators makes a failed row print "open" or "idle" rather than
// a number.
const char* name(FlowState state) {
    switch (state) {
        case FlowState::idle:
            return "idle";
        case FlowState::capturing:
            return "capturing";
        case FlowState::open:
            return "open";
    }
    return "?";
}

/// A controller over the doubles, with the editor in front. Not built until first used, so that
/// a test can set the stored preferences it launches with.
class ControllerTest : public ::testing::Test {
  public:
    ~ControllerTest() override {
        // The controller goes first, while the doubles it uses are still alive, as members are
        // destroyed after this body. A notice can outlive the controller, so it is closed
        // separately. The last call then runs the deletions left by `deleteLater`, which would
        // otherwise wait for an event loop that is not running.
        desktop_.resetController();
        if (NoticePanel* notice = currentNotice()) {
            notice->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    AppController& controller() { return desktop_.controller(); }

    /// Runs what is due now: a scheduled capture, an accessibility read.
    void settle() { scheduler_.advanceBy(0ns); }
    /// Moves the clock on until the capture under way has ended, and no further.
    void finishCapture() {
        settle();
        // Steps by the capture's own poll interval and stops as soon as it ends, so a notice
        // raised at the end still has its full time left for `expectNotice`. The limit of 100
        // steps turns a capture that never ends into a failure instead of a hang.
        for (int step = 0; step < 100 && controller().reading(); ++step) {
            scheduler_.advanceBy(SelectionCapture::pollInterval);
        }
        ASSERT_FALSE(controller().reading());
    }

    /// Lets the event loop hand over the reading on screen, built on a thread of its own.
    /// Waits for the reading's build, bounded well past what a loaded machine needs for the
    /// longest test document under the sanitizers.
    void awaitBuild() {
        // Real time, unlike the rest of the fixture: the build runs on a real thread and its
        // result comes through Qt's event loop, which `scheduler_` does not move.
        // `VirtualScheduler` stands still meanwhile, so the player does not advance while a test
        // waits here.
        QElapsedTimer clock;
        clock.start();
        while (controller().building() && clock.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        if (controller().building()) {
            ADD_FAILURE() << "the reading was not built within 60 s";
        }
    }

    /// Runs the event loop for `duration`, for what must not come.
    static void runEventsFor(std::chrono::milliseconds duration) {
        QElapsedTimer clock;
        clock.start();
        // Waits the whole time in every case, so it suits proving that something does not happen;
        // for something expected, `awaitBuild` ends sooner.
        while (clock.elapsed() < duration.count()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    /// The state of the flow, once the reading on screen is built.
    FlowState state() {
        // Calling this runs the event loop until the build ends. A test that looks at a player
        // still being built has to do so before it asks for the state.
        awaitBuild();
        // A panel waiting for the focus is visible but has no player, so it does not count as
        // open. An open reading also hides a capture that goes on beside it; tests that care ask
        // `reading()` as well.
        if (controller().panel() && controller().panel()->isVisible() && controller().player()) {
            return FlowState::open;
        }
        return controller().reading() ? FlowState::capturing : FlowState::idle;
    }

    void openFromSelection(const char* text = selection) {
        accessibility_.setSelectedText(text);
        // The request only schedules the capture; `settle` runs it at the present virtual time.
        // The selection is answered through accessibility, so no copy chord and no polling come
        // into it.
        controller().readSelection();
        settle();
        ASSERT_EQ(state(), FlowState::open);
    }

    void setClipboard(std::string text) {
        pasteboard_.replaceContents({MemoryPasteboard::textItem(std::move(text))});
    }

    // The result says whether the controller took the key, not whether the reading changed.
    bool press(std::uint16_t keyCode) { return controller().handleKey(KeyDown{keyCode}); }

    /// The controller's log lines.
    std::vector<std::string> controllerLines() const {
        std::vector<std::string> lines;
        for (const CapturedLog::Line& line : log_.lines()) {
            if (line.category == "quillmark.controller") {
                // The level is checked along with the category, so every test that reads the lines
                // also pins them to info messages.
                EXPECT_EQ(line.type, QtInfoMsg);
                lines.push_back(line.message);
            }
        }
        return lines;
    }

    /// Expects `notice` on screen, gone exactly when its time is up.
    void expectNotice(const Notice& notice) {
        NoticePanel* shown = currentNotice();
        ASSERT_NE(shown, nullptr) << "no notice";
        EXPECT_EQ(shown->message().toStdString(), notice.message);
        // Call this before any virtual time has passed since the notice came up. For 2 s it moves
        // the clock 1999 ms, expects the same bubble, then 1 ms more and expects none. A reading
        // that is playing moves on by the same two seconds.
        const auto duration = std::chrono::milliseconds(std::llround(notice.seconds * 1000));
        scheduler_.advanceBy(duration - 1ms);
        EXPECT_EQ(currentNotice(), shown) << "gone before " << notice.seconds << " s";
        scheduler_.advanceBy(1ms);
        EXPECT_EQ(currentNotice(), nullptr) << "still there after " << notice.seconds << " s";
    }

    // The order matters: `desktop_` is given the scheduler and the measurer, so they have to be
    // built before it and destroyed after it. The references below point into `desktop_` and so
    // come after it.
    VirtualScheduler scheduler_;
    FixedWidthTextMeasurer measurer_{7};
    CapturedLog log_;
    MemoryDesktop desktop_{scheduler_, measurer_};
    const RunningApplication& editor = desktop_.editor;
    const RunningApplication& browser = desktop_.browser;
    MemoryUserDefaults& defaults_ = desktop_.defaults;
    MemoryPasteboard& pasteboard_ = desktop_.pasteboard;
    MemoryAccessibility& accessibility_ = desktop_.accessibility;
    MemoryKeySynthesizer& keys_ = desktop_.keys;
    MemoryWorkspace& workspace_ = desktop_.workspace;
    MemoryGlobalShortcuts& shortcuts_ = desktop_.shortcuts;
    MemoryLoginItem& loginItem_ = desktop_.loginItem;
};

TEST_F(ControllerTest, EveryTransitionOfTheReadingFlow) {
    // One row is a step of the flow: `reach` brings a fresh controller to `from`, which is
    // asserted, then `event` is applied and `to` is expected. `from` guards against a row that
    // passes from the wrong starting point.
    struct Case {
        const char* name;
        std::function<void(ControllerTest&)> reach;  ///< from a fresh controller
        FlowState from;
        std::function<void(ControllerTest&)> event;
        FlowState to;
        bool stillCapturing = false;  ///< a capture under way goes on beside the reading
    };
    const auto nothing = [](ControllerTest&) {};
    // With no selection set, the capture falls back to the copy chord. Its handler changes
    // nothing, so the capture goes on polling, and a row can act while it is under way.
    const auto startCapture = [](ControllerTest& test) {
        test.keys_.setOnCopyChord([] {});  // the copy path waits in vain
        test.controller().readSelection();
        test.settle();
    };
    const auto openReading = [](ControllerTest& test) { test.openFromSelection(); };
    const auto clipboardRead = [](ControllerTest& test) {
        test.setClipboard(clipboardText);
        test.controller().readClipboard();
    };
    // The spaces and the line break do not count: two words are below what a reading needs, so
    // this request leaves the flow where it was.
    const auto twoWordClipboardRead = [](ControllerTest& test) {
        test.setClipboard("  two words \n");
        test.controller().readClipboard();
    };
    // The first row ends in `capturing` without a `settle`, because the request itself puts the
    // controller in that state. The rows with a text do settle, and end in `open` or `idle`
    // according to what was captured.
    const Case cases[] = {
        {"idle, readSelection", nothing, FlowState::idle,
         [](ControllerTest& test) { test.controller().readSelection(); }, FlowState::capturing},
        {"capturing, a text with frames", nothing, FlowState::idle,
         [](ControllerTest& test) {
             test.accessibility_.setSelectedText(selection);
             test.controller().readSelection();
             test.settle();
         },
         FlowState::open},
        {"capturing, nothing captured", startCapture, FlowState::capturing,
         [](ControllerTest& test) { test.finishCapture(); }, FlowState::idle},
        // Lone punctuation is no word, so the capture finds no text worth a reading.
        {"capturing, a text without words", nothing, FlowState::idle,
         [](ControllerTest& test) {
             test.accessibility_.setSelectedText(". . .");
             test.controller().readSelection();
             test.finishCapture();
         },
         FlowState::idle},
        {"capturing, a text too large to read", nothing, FlowState::idle,
         [](ControllerTest& test) {
             test.accessibility_.setSelectedText(overBound());
             test.controller().readSelection();
             test.settle();
         },
         FlowState::idle},
        {"capturing, readSelection again", startCapture, FlowState::capturing,
         [](ControllerTest& test) { test.controller().readSelection(); }, FlowState::capturing},
        {"idle, readClipboard", nothing, FlowState::idle, clipboardRead, FlowState::open},
        {"capturing, readClipboard", startCapture, FlowState::capturing, clipboardRead,
         FlowState::open, true},
        {"idle, readClipboard of two words", nothing, FlowState::idle, twoWordClipboardRead,
         FlowState::idle},
        {"capturing, readClipboard of two words", startCapture, FlowState::capturing,
         twoWordClipboardRead, FlowState::capturing},
        {"open, readSelection", openReading, FlowState::open,
         [](ControllerTest& test) { test.controller().readSelection(); }, FlowState::idle},
        {"open, Escape", openReading, FlowState::open,
         [](ControllerTest& test) { EXPECT_TRUE(test.press(virtualKeyEscape)); }, FlowState::idle},
        {"open, readClipboard", openReading, FlowState::open, clipboardRead, FlowState::open},
        {"open, Right arrow", openReading, FlowState::open,
         [](ControllerTest& test) { EXPECT_TRUE(test.press(virtualKeyRightArrow)); },
         FlowState::open},
        {"open, Space", openReading, FlowState::open,
         [](ControllerTest& test) { EXPECT_TRUE(test.press(virtualKeySpace)); }, FlowState::open},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ControllerTest& test = *this;
        // Each row starts from the same empty desktop. A handler, selection or clipboard left from
        // the row before would let a capture succeed that should find nothing.
        desktop_.resetController();
        keys_.setOnCopyChord({});
        accessibility_.setSelectedText(std::nullopt);
        pasteboard_.replaceContents({});
        row.reach(test);
        ASSERT_EQ(name(state()), std::string(name(row.from)));
        row.event(test);
        EXPECT_EQ(name(state()), std::string(name(row.to)));
        // Checked apart from the state, since `open` wins over `capturing` there: after the
        // clipboard is read during a capture, the state is `open` while `reading()` is still true.
        EXPECT_EQ(controller().reading(), row.to == FlowState::capturing || row.stillCapturing);
    }
}

TEST_F(ControllerTest, EveryNoticeWithItsTextAndDuration) {
    struct Case {
        const char* name;
        std::function<void(ControllerTest&)> act;
        Notice notice;
        // Shows how far the capture went: 0 when it ended before the copy chord or never had a use
        // for it, 1 when accessibility gave nothing usable and the chord was tried.
        int copyChords;  ///< posted on the way
    };
    const Case cases[] = {
        {"no selection, trusted",
         [](ControllerTest& test) {
             test.controller().readSelection();
             test.finishCapture();
         },
         selectSomeTextNotice, 1},
        {"a two-word selection, trusted",
         [](ControllerTest& test) {
             // Two words through accessibility do not end the capture: they are too few, so the
             // chord is tried before the notice comes.
             test.accessibility_.setSelectedText("two words");
             test.controller().readSelection();
             test.finishCapture();
         },
         selectSomeTextNotice, 1},
        {"no selection, not trusted",
         [](ControllerTest& test) {
             test.accessibility_.setTrusted(false);
             test.controller().readSelection();
             test.finishCapture();
         },
         accessibilityNotice, 1},
        {"a clipboard of two words with spaces around them",
         [](ControllerTest& test) {
             test.setClipboard("  two words  ");
             test.controller().readClipboard();
         },
         clipboardEmptyNotice, 0},
        {"a clipboard holding only an image",
         [](ControllerTest& test) {
             test.pasteboard_.replaceContents({PasteboardItem{{{"image/png", "\x89PNG"}}}});
             test.controller().readClipboard();
         },
         clipboardEmptyNotice, 0},
        {"a clipboard whose owner answers a text request with an image",
         [](ControllerTest& test) {
             test.setClipboard(pngBytes());
             test.controller().readClipboard();
         },
         clipboardEmptyNotice, 0},
        {"another application's selection, nothing copied",
         [](ControllerTest& test) {
             test.accessibility_.setNoSelection(NoText::notInFront);
             test.controller().readSelection();
             test.finishCapture();
         },
         selectSomeTextNotice, 1},
        {"another application's selection, a terminal in front",
         [](ControllerTest& test) {
             // Launched before it is brought to the front. With a terminal in front the chord is
             // withheld, so the count stays 0 although accessibility gave no selection.
             test.workspace_.launch(terminal);
             test.workspace_.bringToFront(terminal.processIdentifier);
             test.accessibility_.setNoSelection(NoText::notInFront);
             test.controller().readSelection();
             test.finishCapture();
         },
         selectSomeTextNotice, 0},
        {"a selection that is no text, nothing copied",
         [](ControllerTest& test) {
             test.accessibility_.setSelectedText(pngBytes());
             test.controller().readSelection();
             test.finishCapture();
         },
         selectSomeTextNotice, 1},
        {"an image copied",
         [](ControllerTest& test) {
             test.setClipboard(clipboardText);
             // The handler stands in for the application in front, which answers the chord by
             // putting an image on the clipboard. The capture can use no text from it and still
             // has to restore what the user had there.
             test.keys_.setOnCopyChord([&test] {
                 test.pasteboard_.replaceContents({PasteboardItem{{{"image/png", pngBytes()}}}});
             });
             test.controller().readSelection();
             test.finishCapture();
             EXPECT_EQ(test.pasteboard_.string().text, clipboardText) << "put back";
         },
         selectSomeTextNotice, 1},
        // Lone punctuation is no word: the selection is not enough, so the copy chord is tried.
        {"a selection of punctuation only",
         [](ControllerTest& test) {
             test.accessibility_.setSelectedText(". . .");
             test.controller().readSelection();
             test.finishCapture();
         },
         selectSomeTextNotice, 1},
        {"a clipboard of punctuation only",
         [](ControllerTest& test) {
             test.setClipboard(". . .");
             test.controller().readClipboard();
         },
         clipboardEmptyNotice, 0},
        {"a selection too large to read, not trusted either",
         [](ControllerTest& test) {
             test.accessibility_.setTrusted(false);
             test.accessibility_.setSelectedText(overBound());
             test.controller().readSelection();
             test.finishCapture();
         },
         tooLongNotice, 0},
        {"a copied selection too large to read",
         [](ControllerTest& test) {
             test.setClipboard(clipboardText);
             // The oversized text arrives as the copy, so one chord is counted, and the user's own
             // clipboard is expected back even though the copy was refused.
             test.keys_.setOnCopyChord([&test] { test.setClipboard(overBound()); });
             test.controller().readSelection();
             test.finishCapture();
             EXPECT_EQ(test.pasteboard_.string().text, clipboardText) << "put back";
         },
         tooLongNotice, 1},
        {"a clipboard too large to read",
         [](ControllerTest& test) {
             test.setClipboard(overBound());
             test.controller().readClipboard();
         },
         tooLongNotice, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        desktop_.resetController();
        // Trust, the front application and the chord handler are all changed by some rows, so all
        // are set again here; otherwise a row's result would depend on its place in the table.
        workspace_.bringToFront(editor.processIdentifier);
        accessibility_.setTrusted(true);
        accessibility_.setSelectedText(std::nullopt);
        pasteboard_.replaceContents({});
        keys_.setOnCopyChord({});
        // The counter runs on through the whole table, so a row is judged by the difference.
        const int chordsBefore = keys_.copyChordsPosted();
        row.act(*this);
        expectNotice(row.notice);
        EXPECT_EQ(controller().panel(), nullptr);
        EXPECT_FALSE(controller().reading());
        EXPECT_EQ(keys_.copyChordsPosted() - chordsBefore, row.copyChords);
    }
}

TEST_F(ControllerTest, OneLogLinePerSelectionReadingWithoutTheText) {
    // A row sets up where the text could come from and gives the exact line expected. The line
    // names the application, the word count, the route taken and the reasons why earlier routes
    // gave nothing, in the order they were tried.
    struct Case {
        const char* name;
        std::optional<std::int32_t> front;
        std::optional<std::string> selected;
        std::optional<PasteboardItem> copied;
        std::string line;
        NoText noSelection = NoText::none;  ///< why there is no selection
    };
    const auto text = [](const char* words) { return MemoryPasteboard::textItem(words); };
    const PasteboardItem image{{{"image/png", pngBytes()}}};
    // The words in the line are counts, so "Three copied words" appears as "3 words via
    // pasteboard". With nothing in front the application is written as "?".
    const Case cases[] = {
        {"read through accessibility", editor.processIdentifier, selection, std::nullopt,
         "selection from Editor: 5 words via accessibility"},
        {"read through the copy chord", browser.processIdentifier, std::nullopt,
         text("Three copied words"),
         "selection from Browser: 3 words via pasteboard (nothing selected)"},
        {"nothing read, nothing in front", std::nullopt, std::nullopt, std::nullopt,
         "selection from ?: 0 words via none (nothing selected; nothing copied)"},
        {"too large to read", editor.processIdentifier, overBound(), std::nullopt,
         "selection from Editor: too large via accessibility"},
        {"another application's selection, read through the copy chord", browser.processIdentifier,
         std::nullopt, text("Three copied words"),
         "selection from Browser: 3 words via pasteboard (the selection belongs to another "
         "application)",
         NoText::notInFront},
        {"another application's selection, nothing copied", editor.processIdentifier, std::nullopt,
         std::nullopt,
         "selection from Editor: 0 words via none (the selection belongs to another "
         "application; nothing copied)",
         NoText::notInFront},
        {"another application's selection, a terminal in front", terminal.processIdentifier,
         std::nullopt, text("Three copied words"),
         "selection from XTerm: 0 words via none (the selection belongs to another "
         "application; no copy chord to a terminal)",
         NoText::notInFront},
        {"a selection that is no text, an image copied", editor.processIdentifier, pngBytes(),
         image,
         "selection from Editor: 0 words via none (the selection is not text; the copy is not "
         "text)"},
    };
    workspace_.launch(terminal);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        desktop_.resetController();
        workspace_.bringToFront(row.front);
        if (row.selected) {
            // No selection is set with its reason, because the line tells "nothing selected" from
            // a selection that belongs to another application.
            accessibility_.setSelectedText(row.selected);
        } else {
            accessibility_.setNoSelection(row.noSelection);
        }
        // The row's item is copied into the handler, which stays installed after the loop body
        // ends. An empty one models an application that ignores the chord: the clipboard does not
        // change.
        keys_.setOnCopyChord([this, copied = row.copied] {
            if (copied) {
                pasteboard_.replaceContents({*copied});
            }
        });
        // Cleared after the previous controller is gone, so a line it wrote on its way out is not
        // counted for this row.
        log_.clear();
        controller().readSelection();
        finishCapture();
        awaitBuild();  // a selection read is logged with its words, counted by the build
        // The whole list is compared, so a second line fails as surely as a wrong one, and any
        // words of the selection in the log would show up here.
        EXPECT_EQ(controllerLines(), std::vector<std::string>{row.line});
    }
}

TEST_F(ControllerTest, ALongSelectionIsLoggedWithAllItsWordsOnceItsReadingIsBuiltOrDropped) {
    std::string text = "Opening words";
    // Two opening words and 20000 more make the 20002 in the expected line. The length keeps the
    // count to the build instead of the capture.
    for (int i = 0; i < 20000; ++i) {
        text += " word";
    }
    const std::string line = "selection from Editor: 20002 words via accessibility";
    // The three ways a build can end for the log: handed over, dropped because the reader was
    // closed, or cut short because the controller goes away. Each has to leave the same single
    // line with the full count.
    enum class End { built, closed, quit };
    struct Case {
        const char* name;
        End end;  ///< closed, or the controller gone, before the event loop hands the reading over
    };
    for (const Case& row : {Case{"built", End::built}, Case{"closed while built", End::closed},
                            Case{"quit while built", End::quit}}) {
        SCOPED_TRACE(row.name);
        desktop_.resetController();
        log_.clear();
        accessibility_.setSelectedText(text);
        controller().readSelection();
        finishCapture();
        ASSERT_NE(controller().player(), nullptr);
        // `finishCapture` moves virtual time and runs no Qt events, so the finished build cannot
        // have been handed over yet. Calling `state()` here would wait for the build and lose the
        // moment under test.
        EXPECT_TRUE(controller().player()->building());
        EXPECT_EQ(controllerLines(), std::vector<std::string>{}) << "waits for the count";
        if (row.end == End::closed) {
            EXPECT_TRUE(press(virtualKeyEscape));
            EXPECT_EQ(controllerLines(), std::vector<std::string>{})
                << "the dropped build counts the words, not the close";
            EXPECT_TRUE(controller().building()) << "the close does not wait for the build";
        }
        if (row.end == End::quit) {
            // The line is there as soon as the controller is destroyed, with no event loop run in
            // between, so the destructor has to see the count through itself.
            desktop_.resetController();
            EXPECT_EQ(controllerLines(), std::vector<std::string>{line});
            // Going on would call `controller()` and build a new one.
            continue;
        }
        awaitBuild();
        EXPECT_EQ(controllerLines(), std::vector<std::string>{line});
    }
}

TEST_F(ControllerTest, ALongSelectionReadAgainIsOfferedWhereItStopped) {
    std::string text = "Opening words";
    for (int i = 0; i < 3000; ++i) {
        // The loop adds 3000 words to the two at the start, above the 2000 from which a place is
        // remembered. One of them ends in a byte that is not valid UTF-8, and every twelfth of the
        // others ends a sentence.
        text += i == 2500 ? " caf\xE9" : i % 12 == 11 ? " word." : " word";
    }
    // A place kept by an earlier run, under the digest of the text as read: trimmed, and its
    // stray byte (far past the opening that the capture looks at) read as U+FFFD.
    std::string read = text;
    // A digest matches only when the bytes are the same, so the key has to be made from the text
    // as the controller keeps it. Made from the raw selection, it would name another reading and
    // no offer would come.
    read.replace(read.find('\xE9'), 1, "\xEF\xBF\xBD");
    // `remember` returns an error code, which is false on success.
    ASSERT_FALSE(desktop_.positions.remember(readingIdentity(read, {}), 1234));
    accessibility_.setSelectedText("\n  " + text + " \n");
    const auto readSelection = [this] {
        controller().readSelection();
        finishCapture();
        awaitBuild();
        return controller().player();
    };
    Player* player = readSelection();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->resumeOffer(), 1234);
    EXPECT_EQ(tokenStrings(player->tokens()), tokenStrings(tokenize(read)));

    // The jump answers the offer. With the offer still open, closing would keep the old place,
    // 1234, and the next reading would offer that instead of 2000.
    player->jump(2000);
    controller().closeReader(true);
    player = readSelection();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->resumeOffer(), 2000);
}

TEST_F(ControllerTest, TwoHotkeyPressesStartOneCapture) {
    // Builds the controller before the first press, so that its handler is there for the shortcut
    // to trigger.
    controller();
    keys_.setOnCopyChord([this] { setClipboard(selection); });
    shortcuts_.trigger(readShortcutName);
    // The second press comes while the first capture is under way and before any virtual time has
    // passed. One accessibility read and one copy chord show that it neither starts a second
    // capture nor queues one.
    shortcuts_.trigger(readShortcutName);
    EXPECT_TRUE(controller().reading());
    finishCapture();
    EXPECT_EQ(accessibility_.reads(), 1);
    EXPECT_EQ(keys_.copyChordsPosted(), 1);
    EXPECT_EQ(state(), FlowState::open);
    EXPECT_EQ(controllerLines().size(), 1u) << "written once the reading is built";
}

TEST_F(ControllerTest, TheHotkeyOverAnOpenReaderClosesItAndHandsTheFocusBack) {
    openFromSelection();
    // Models the desktop once our own panel is active: no other application is in front. The
    // controller therefore has to remember the editor from before the panel opened.
    workspace_.bringToFront(std::nullopt);  // the panel has the focus
    Player* player = controller().player();
    ASSERT_TRUE(player->isPlaying());
    shortcuts_.trigger(readShortcutName);
    EXPECT_EQ(state(), FlowState::idle);
    EXPECT_EQ(controller().player(), nullptr);
    EXPECT_EQ(workspace_.activations(), std::vector<RunningApplication>{editor});
    // The remembered application is used once and then forgotten, so a later close cannot activate
    // an editor that the user has left since.
    EXPECT_FALSE(controller().previousApp().has_value());
    EXPECT_EQ(accessibility_.reads(), 1) << "the second press only closes";
}

TEST_F(ControllerTest, WhereWindowsTakeTheFocusNoticesGoToTheDesktopsNotifications) {
    desktop_.windowSystem.setCanShowWithoutFocus(false);  // Wayland
    // No selection and no chord handler, so this capture ends in the first of the two notices.
    controller().readSelection();
    finishCapture();
    EXPECT_EQ(currentNotice(), nullptr) << "no bubble of ours, which would take the focus";
    setClipboard("two words");
    controller().readClipboard();
    const std::vector<Notification>& shown = desktop_.notifications.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].body, selectSomeTextNotice.message);
    EXPECT_EQ(shown[1].body, clipboardEmptyNotice.message);
    // `shown()` keeps the history while `onScreen()` holds what is still displayed: two were sent,
    // and one remains.
    EXPECT_EQ(desktop_.notifications.onScreen().size(), 1u) << "each replaces the one before";
    EXPECT_EQ(currentNotice(), nullptr);
}

/// A Wayland desktop without data-control: no window of ours shows without the focus, and the
/// selection and the clipboard may reach us only through the panel's focus.
class FocusedReadTest : public ControllerTest {
  public:
    FocusedReadTest() {
        desktop_.windowSystem.setCanShowWithoutFocus(false);
        // Together these settings close the other routes: with nothing set for accessibility or
        // the clipboard, and no copy chord allowed, the text can be had only from `focusedText`,
        // once the panel has the focus.
        desktop_.focusedTextServed = true;
        keys_.setCanPost(false);
    }

    /// The panel on screen once it has the focus, as the compositor gives it.
    ReaderPanel* focusedPanel() {
        ReaderPanel* panel = controller().panel();
        // The wait runs the event loop, so the read that the focus sets off can happen inside this
        // call. What has to be checked before the focus comes is checked before calling it.
        return panel != nullptr && QTest::qWaitForWindowActive(panel) ? panel : nullptr;
    }

    MemoryFocusedText& focused_ = desktop_.focusedText;
};

TEST_F(FocusedReadTest, WhatOnlyTheFocusReadsOpensInThePanelShownFirst) {
    const struct {
        const char* name;
        std::function<void(FocusedReadTest&)> request;
        // A pointer to the member that the row fills, so that one loop covers the selection and
        // the clipboard while the other source stays empty.
        std::optional<std::string> MemoryFocusedText::*source;
        const char* read;  ///< what the reading holds
    } cases[] = {
        {"the selection",
         [](FocusedReadTest& test) {
             test.controller().readSelection();
             test.settle();
         },
         &MemoryFocusedText::selectedText, selection},
        {"the clipboard", [](FocusedReadTest& test) { test.controller().readClipboard(); },
         &MemoryFocusedText::clipboardText, clipboardText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desktop_.resetController();
        // `focused_` refers to the desktop's own object, so this assignment empties both texts and
        // sets both read counters back to zero for the row.
        focused_ = MemoryFocusedText();
        focused_.*c.source = c.read;
        c.request(*this);
        // Shown empty, and nothing read before it has the focus.
        ReaderPanel* waiting = controller().panel();
        ASSERT_NE(waiting, nullptr);
        EXPECT_TRUE(waiting->isVisible());
        EXPECT_EQ(controller().player(), nullptr);
        // The panel is up, but no event loop has run since the request, so it cannot have been
        // given the focus.
        EXPECT_EQ(focused_.selectionReads() + focused_.clipboardReads(), 0);
        ASSERT_EQ(focusedPanel(), waiting);
        ASSERT_EQ(state(), FlowState::open);
        EXPECT_EQ(controller().panel(), waiting) << "the reading takes the waiting panel's place";
        EXPECT_NE(dynamic_cast<ReaderView*>(waiting->content()), nullptr);
        EXPECT_EQ(controller().player()->text(), c.read);
        EXPECT_EQ(focused_.selectionReads() + focused_.clipboardReads(), 1);
        // The wait for the focus also has a time limit. Passing it after the read shows that the
        // limit does not set off a second one.
        scheduler_.advanceBy(focusBound);
        EXPECT_EQ(focused_.selectionReads() + focused_.clipboardReads(), 1) << "read once";
        EXPECT_TRUE(desktop_.notifications.shown().empty());
    }
    // The log is not cleared between the rows, so one line for two requests shows that the
    // clipboard's reading writes none of its own.
    EXPECT_EQ(controllerLines(),
              std::vector<std::string>{
                  "selection from Editor: 5 words via focus (nothing selected; no copy chord on "
                  "this desktop)"});
}

TEST_F(FocusedReadTest, NothingToReadWithTheFocusSaysSoInThePanelWhichThenCloses) {
    // In this mode the notice is expected in the waiting panel, since a bubble of ours would take
    // the focus. The rows cover no text at all, a text over the bound and a text with too few
    // words.
    const struct {
        const char* name;
        std::function<void(FocusedReadTest&)> request;
        Notice notice;
    } cases[] = {
        {"no selection",
         [](FocusedReadTest& test) {
             test.controller().readSelection();
             test.settle();
         },
         selectSomeTextNotice},
        {"a selection too large",
         [](FocusedReadTest& test) {
             test.focused_.selectedText = overBound();
             test.controller().readSelection();
             test.settle();
         },
         tooLongNotice},
        {"a clipboard of two words",
         [](FocusedReadTest& test) {
             test.focused_.clipboardText = "two words";
             test.controller().readClipboard();
         },
         clipboardEmptyNotice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desktop_.resetController();
        focused_ = MemoryFocusedText();
        workspace_.bringToFront(editor.processIdentifier);
        c.request(*this);
        // Waiting for the focus also lets the read happen, so the notice is already in the panel
        // when the pointer comes back.
        ReaderPanel* panel = focusedPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->notice().toStdString(), c.notice.message);
        EXPECT_EQ(controller().player(), nullptr);
        EXPECT_EQ(currentNotice(), nullptr) << "no bubble of ours, which would take the focus";
        EXPECT_TRUE(desktop_.notifications.shown().empty());
        const auto duration = std::chrono::milliseconds(std::llround(c.notice.seconds * 1000));
        // The same exact timing as in `expectNotice`, applied to the panel: still visible one
        // millisecond before the notice's time is up, and gone from the controller at that time.
        scheduler_.advanceBy(duration - 1ms);
        EXPECT_TRUE(panel->isVisible()) << "closed before the notice's time";
        scheduler_.advanceBy(1ms);
        EXPECT_EQ(controller().panel(), nullptr) << "closed once it is read";
        EXPECT_FALSE(controller().reading());
    }
}

TEST_F(FocusedReadTest, WhatIsReadWithoutTheFocusNeedsNoWaitingPanel) {
    // Accessibility has an answer here, so the capture ends before it needs the focus. The
    // clipboard is then readable directly in the same way, and the counters at the end stay at
    // zero.
    accessibility_.setSelectedText(selection);  // XWayland's PRIMARY answers
    controller().readSelection();
    settle();
    EXPECT_EQ(state(), FlowState::open);
    setClipboard(clipboardText);
    controller().readClipboard();
    EXPECT_EQ(state(), FlowState::open);
    EXPECT_EQ(controller().player()->text(), clipboardText);
    EXPECT_EQ(focused_.selectionReads() + focused_.clipboardReads(), 0);
}

TEST_F(FocusedReadTest, APanelThatNeverGetsTheFocusReadsAfterItsBound) {
    focused_.selectedText = selection;
    controller().readSelection();
    settle();
    // Virtual time alone moves here, with no events processed, so the panel stays without the
    // focus up to the limit. One millisecond before it nothing has been read; at the limit the
    // read goes ahead anyway.
    scheduler_.advanceBy(focusBound - 1ms);
    EXPECT_EQ(focused_.selectionReads(), 0);
    scheduler_.advanceBy(1ms);  // before the event loop has handed the panel the focus
    EXPECT_EQ(focused_.selectionReads(), 1);
    EXPECT_EQ(state(), FlowState::open);
    // Now the focus does arrive, after the read. Its handler has to find the request already
    // served, or the text would be read twice.
    EXPECT_TRUE(QTest::qWaitForWindowActive(controller().panel()));
    EXPECT_EQ(focused_.selectionReads(), 1) << "the focus, coming later, reads nothing again";
}

TEST_F(FocusedReadTest, EscapeOrTheHotkeyClosesTheWaitingPanelAndNothingIsReadAfter) {
    const struct {
        const char* name;
        // Escape goes through the key handler and the hotkey through `readSelection`, which closes
        // an open panel instead of starting a capture. Both have to cancel the pending read.
        std::function<void(FocusedReadTest&)> close;
    } cases[] = {
        {"Escape", [](FocusedReadTest& test) { EXPECT_TRUE(test.press(virtualKeyEscape)); }},
        {"the hotkey", [](FocusedReadTest& test) { test.controller().readSelection(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desktop_.resetController();
        focused_ = MemoryFocusedText();
        focused_.selectedText = selection;
        controller().readSelection();
        settle();
        ASSERT_NE(controller().panel(), nullptr);
        EXPECT_FALSE(press(virtualKeySpace)) << "a waiting panel has no reader keys";
        c.close(*this);
        EXPECT_EQ(controller().panel(), nullptr);
        // A pending read could still be set off in two ways: by the time limit, which needs
        // virtual time, or by the focus, which needs the event loop. Both are run before the
        // counter is checked.
        scheduler_.advanceBy(focusBound);
        runEventsFor(50ms);
        EXPECT_EQ(focused_.selectionReads(), 0);
        EXPECT_EQ(state(), FlowState::idle);
    }
}

TEST_F(FocusedReadTest, TextDroppedOnTheWaitingPanelIsReadInItAndTheFocusReadsNothingAfter) {
    focused_.selectedText = selection;
    controller().readSelection();
    settle();
    ReaderPanel* waiting = controller().panel();
    ASSERT_NE(waiting, nullptr);
    QMimeData text;
    text.setText(QStringLiteral("Words dragged from another window."));
    const QPointF middle(ReaderPanel::width / 2.0, ReaderPanel::height / 2.0);
    QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // The events are sent straight to the panel, the enter before the drop, as Qt delivers them in
    // a real drag. The text comes from the drop's own data, so no focus is needed to read it.
    QCoreApplication::sendEvent(waiting, &enter);
    QDropEvent dropped(middle, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(waiting, &dropped);
    ASSERT_EQ(state(), FlowState::open);
    EXPECT_EQ(controller().panel(), waiting);
    // The focus and then the time limit both come after the drop. The selection set at the start
    // is still there to be read, so a read not cancelled would replace the dropped text.
    EXPECT_TRUE(QTest::qWaitForWindowActive(waiting));
    scheduler_.advanceBy(focusBound);
    EXPECT_EQ(focused_.selectionReads(), 0);
    EXPECT_EQ(controller().player()->text(), "Words dragged from another window.");
}

TEST_F(FocusedReadTest, NoticesDuringAReadingShowInItsPanelAndGoAfterTheirTime) {
    openFromSelection();
    ReaderPanel* panel = controller().panel();
    // Both ways to the clipboard hold the same two words, so the result does not hang on which of
    // them is asked.
    focused_.clipboardText = "two words";
    setClipboard("two words");
    controller().readClipboard();
    EXPECT_EQ(panel->notice().toStdString(), clipboardEmptyNotice.message);
    EXPECT_TRUE(desktop_.notifications.shown().empty());
    EXPECT_EQ(currentNotice(), nullptr);
    // The notice's time runs on the same virtual clock as the reading, which therefore plays on
    // behind it and is still open afterwards.
    scheduler_.advanceBy(2s);
    EXPECT_TRUE(panel->notice().isEmpty());
    EXPECT_EQ(state(), FlowState::open) << "the reading goes on";
    controller().closeReader(true);
    // The same request as before, now with no panel to carry the notice, so it goes to the
    // desktop's notifications instead.
    controller().readClipboard();
    ASSERT_EQ(desktop_.notifications.shown().size(), 1u) << "no panel open: a notification";
    EXPECT_EQ(desktop_.notifications.shown()[0].body, clipboardEmptyNotice.message);
}

TEST_F(ControllerTest, LaterStartsRequestsDoWhatTheyNameAndNothingElse) {
    accessibility_.setSelectedText(selection);
    // The reply comes at once, before the capture has run: it says that the request was taken, not
    // that a text was found.
    EXPECT_EQ(controller().answer({"read-selection", ""}), InstanceReply::done());
    settle();
    EXPECT_EQ(state(), FlowState::open) << "as the hotkey does";
    EXPECT_EQ(controller().answer({"read-selection", ""}), InstanceReply::done());
    EXPECT_EQ(state(), FlowState::idle) << "again, as the hotkey does, it closes the reader";

    EXPECT_EQ(controller().answer({"show-settings", ""}), InstanceReply::done());
    ASSERT_NE(controller().settings().window(), nullptr);
    EXPECT_TRUE(controller().settings().window()->isVisible());
    controller().settings().window()->close();

    // An unknown name is refused, and so is an argument to a request that takes none. The error
    // names the request, so the later start can report what was wrong.
    const struct {
        InstanceRequest request;
        const char* error;
    } refused[] = {
        {{"read-everything", ""}, "unknown request: read-everything"},
        {{"read-selection", "/etc/passwd"}, "read-selection takes no argument"},
        {{"show-settings", "now"}, "show-settings takes no argument"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(controller().answer(c.request), InstanceReply::failed(c.error));
    }
    // Gives a capture that a refused request might have scheduled the chance to run. The read
    // counter still at 1, from the first request, shows that none was.
    settle();
    EXPECT_EQ(state(), FlowState::idle);
    EXPECT_EQ(accessibility_.reads(), 1);
    EXPECT_FALSE(controller().settings().window()->isVisible());
}

TEST_F(ControllerTest, ReadClipboardOverAReadingReplacesItAndKeepsThePreviousApplication) {
    openFromSelection();
    const ReaderPanel* firstPanel = controller().panel();
    // Another application comes to the front during the reading. Because the new reading replaces
    // an open one, the place to return to stays the editor and does not become the browser.
    workspace_.bringToFront(browser.processIdentifier);
    setClipboard(clipboardText);
    controller().readClipboard();
    ASSERT_EQ(state(), FlowState::open);
    // A new panel is expected here, unlike with the waiting panel, which is filled in place.
    EXPECT_NE(controller().panel(), firstPanel);
    EXPECT_EQ(controller().player()->text(), clipboardText);
    EXPECT_TRUE(workspace_.activations().empty()) << "replacing hands no focus back";
    EXPECT_EQ(controller().previousApp(), editor);
    EXPECT_TRUE(press(virtualKeyEscape));
    EXPECT_EQ(workspace_.activations(), std::vector<RunningApplication>{editor});
}

TEST_F(ControllerTest, ReadClipboardAfterACopyPathCaptureReadsTheUsersText) {
    setClipboard(clipboardText);
    // The chord puts the selection on the clipboard over the user's text. If the capture did not
    // restore it, the clipboard reading below would show the selection a second time.
    keys_.setOnCopyChord([this] { setClipboard(selection); });
    controller().readSelection();
    finishCapture();
    ASSERT_EQ(state(), FlowState::open);
    EXPECT_EQ(controller().player()->text(), selection);
    ASSERT_FALSE(pasteboard_.writes().empty()) << "the capture put the user's text back";
    controller().readClipboard();
    ASSERT_EQ(state(), FlowState::open);
    EXPECT_EQ(controller().player()->text(), clipboardText);
}

TEST_F(ControllerTest, ReadClipboardTrimsTheText) {
    // Tabs, spaces and line breaks on both sides; the player's text has to equal the bare
    // constant, so none of them may reach the reading.
    setClipboard("\n\t  " + std::string(clipboardText) + "  \n");
    controller().readClipboard();
    ASSERT_EQ(state(), FlowState::open);
    EXPECT_EQ(controller().player()->text(), clipboardText);
    EXPECT_EQ(controller().previousApp(), editor);
}

TEST_F(ControllerTest, WithoutAnyOtherApplicationSeenNothingIsReactivated) {
    // Set before the controller is first used, so it has never seen another application in front.
    // Closing then has nothing to hand the focus to, and must not activate anything.
    workspace_.bringToFront(std::nullopt);
    setClipboard(clipboardText);
    controller().readClipboard();
    ASSERT_EQ(state(), FlowState::open);
    EXPECT_TRUE(press(virtualKeyEscape));
    EXPECT_TRUE(workspace_.activations().empty());
}

TEST_F(ControllerTest, OpeningPlaysTheNewReadingInAFloatingPanel) {
    openFromSelection();
    const Player& player = *controller().player();
    EXPECT_TRUE(player.isPlaying());
    // Playing and counting down hold together: the lead-in is part of playing, so a test that
    // wants frames to move first has to let it pass.
    EXPECT_TRUE(player.isCountingDown()) << "the lead-in comes first";
    EXPECT_EQ(controller().panel()->size(), QSize(ReaderPanel::width, ReaderPanel::height));
    EXPECT_TRUE(QTest::qWaitForWindowActive(controller().panel()));
}

TEST_F(ControllerTest, ThePanelShowsTheLeadInBeforeTheReadingIsBuilt) {
    // The reading is handed over by the event loop, which runs only in awaitBuild: until then
    // the panel is up with the lead-in's words, and a key pressed meanwhile still counts.
    std::string text = "Opening words here, and then";
    // Five opening words and 20000 more give the 20005 checked after the build.
    for (int i = 0; i < 20000; ++i) {
        text += " word";
    }
    setClipboard(text + ".");
    controller().readClipboard();
    ASSERT_NE(controller().panel(), nullptr);
    EXPECT_TRUE(controller().panel()->isVisible());
    Player& player = *controller().player();
    EXPECT_TRUE(player.isCountingDown());
    EXPECT_EQ(player.leadIn(), "Opening words here,");
    // The key reaches a player that has no frames yet. The pause has to survive the handover of
    // the reading, which is checked again once the build is in.
    EXPECT_TRUE(press(virtualKeySpace)) << "pauses the lead-in";
    EXPECT_FALSE(player.isPlaying());

    awaitBuild();
    ASSERT_FALSE(player.building());
    EXPECT_EQ(player.wordCount(), 20005);
    EXPECT_EQ(player.frame()->text, "Opening");
    EXPECT_FALSE(player.isPlaying()) << "still paused";
    EXPECT_TRUE(press(virtualKeySpace));
    // No virtual time has passed since the panel opened, yet the countdown does not start over
    // after the resume: the first frame is on within a millisecond.
    scheduler_.advanceBy(1ms);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FALSE(player.isCountingDown()) << "the lead-in was over";
    // Moves on by exactly the first frame's duration, so the index becomes 1 at the end of that
    // frame.
    scheduler_.advanceBy(std::chrono::milliseconds{player.frameDurationMs(0, true)});
    EXPECT_EQ(player.frame()->index, 1);
}

TEST_F(ControllerTest, AReadingClosedOrReplacedWhileBuiltIsDropped) {
    std::string text = "First reading words";
    for (int i = 0; i < 20000; ++i) {
        text += " word";
    }
    setClipboard(text);
    controller().readClipboard();
    ASSERT_NE(controller().player(), nullptr);
    // Closed with its build still running. The next request opens another reading, which the late
    // result of the first must not overwrite.
    EXPECT_TRUE(press(virtualKeyEscape)) << "closed before its reading is built";
    setClipboard(clipboardText);
    controller().readClipboard();
    ASSERT_EQ(state(), FlowState::open);
    EXPECT_EQ(controller().player()->text(), clipboardText);
    // Real time with the event loop running, since a late result would arrive as an event; moving
    // the virtual clock would not deliver it.
    runEventsFor(std::chrono::milliseconds{300});  // the dropped build, were it handed over
    EXPECT_EQ(controller().player()->text(), clipboardText);
    EXPECT_EQ(controller().player()->frame()->text, "The");
}

std::string documentFixture(const std::string& name) {
    return (std::filesystem::path(QUILLMARK_DOCUMENT_FIXTURES) / name).string();
}

TEST_F(ControllerTest, ALaterStartsFileIsReadAndAFileThatCannotBeOpenedIsRefusedWithItsReason) {
    EXPECT_EQ(controller().answer({"read-file", documentFixture("harbour.md")}),
              InstanceReply::done());
    ASSERT_EQ(state(), FlowState::open);
    // The tokens are compared, not the text, so differences in white space between the Markdown
    // file and its plain counterpart do not matter while the words and their order do.
    EXPECT_EQ(tokenStrings(controller().player()->tokens()),
              tokenStrings(tokenize(fixtureText("harbour.txt"))));
    const Player* reading = controller().player();

    const TemporaryFolder folder("quillmark-documents");
    const struct {
        InstanceRequest request;
        const char* error;
    } refused[] = {
        {{"read-file", ""}, "read-file takes an absolute path"},
        {{"read-file", "harbour.md"}, "not an absolute path"},
        {{"read-file", (folder.root() / "missing.pdf").string()}, "cannot be opened"},
        {{"read-file", folder.root().string()}, "not a regular file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.request.argument);
        EXPECT_EQ(controller().answer(c.request), InstanceReply::failed(c.error));
        EXPECT_EQ(state(), FlowState::open);
        EXPECT_EQ(controller().player(), reading) << "the reading on screen stays";
    }
    // The last refusal also left a notice on screen for the user of the running program.
    expectNotice(fileCannotOpenNotice);
}

TEST_F(ControllerTest, ADocumentFileIsReadWithItsHeadingsAsSections) {
    setClipboard(clipboardText);
    controller().readClipboard();
    ASSERT_EQ(state(), FlowState::open);
    const Player* before = controller().player();

    controller().openDocumentFile(documentFixture("harbour.md"));
    ASSERT_EQ(state(), FlowState::open);
    const Player& player = *controller().player();
    EXPECT_NE(&player, before) << "the document replaces the reading";
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(tokenStrings(player.tokens()), tokenStrings(tokenize(fixtureText("harbour.txt"))));
    // The views point into the player's tokens, so they are good for as long as this player lives.
    std::vector<std::string_view> sectionEnds;
    for (const PauseCandidate& candidate : player.plan().candidates) {
        if (candidate.reason == PauseReason::sectionBoundary) {
            // The boundary's index picks the last word of the section that ends there. "Harbour"
            // closes one section and "Left" another, which shows that the headings reached the
            // pause plan.
            sectionEnds.push_back(player.tokens()[candidate.tokenBoundaryIndex]);
        }
    }
    EXPECT_EQ(sectionEnds, (std::vector<std::string_view>{"Harbour", "Left"}));
    EXPECT_EQ(controller().previousApp(), editor) << "the focus still goes back to the editor";
    EXPECT_EQ(controllerLines().back(), "document: 49 words in 2 sections");
    EXPECT_EQ(currentNotice(), nullptr);
}

TEST_F(ControllerTest, ADocumentFileThatCannotBeReadEndsInANotice) {
    const TemporaryFolder folder("quillmark-documents");
    const std::string fifo = (folder.root() / "fifo").string();
    // Opening a pipe for reading can block until something writes to it. Nothing does here, so
    // code that opened it in the plain way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string binary = (folder.root() / "image.txt").string();
    // Image bytes under a text file's name: the refusal has to come from the content. The
    // temporary stream is closed at the end of the statement, so the file is complete before it is
    // opened.
    std::ofstream(binary, std::ios::binary) << pngBytes();
    struct Case {
        std::string path;
        Notice notice;
        std::string logged;
    };
    const Notice locked{lockedMessage, 2};
    const Notice noText{noTextMessage, 2};
    // The user's notice and the log line differ for files that cannot be opened: one common
    // notice, but the exact reason in the log. For files that opened and could not be read, both
    // carry the same message.
    const Case cases[] = {
        {"harbour.md", fileCannotOpenNotice, "document not read: not an absolute path"},
        {(folder.root() / "missing.txt").string(), fileCannotOpenNotice,
         "document not read: cannot be opened"},
        {folder.root().string(), fileCannotOpenNotice, "document not read: not a regular file"},
        {fifo, fileCannotOpenNotice, "document not read: not a regular file"},
        {documentFixture("locked.pdf"), locked,
         "document not read: This PDF is locked with a password"},
        {binary, noText, "document not read: This file has no text to read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        controller().openDocumentFile(c.path);
        EXPECT_EQ(state(), FlowState::idle);
        EXPECT_EQ(controllerLines().back(), c.logged);
        expectNotice(c.notice);
    }
}

TEST_F(ControllerTest, ATextFileNotInUtf8IsReadAndSaysSo) {
    const TemporaryFolder folder("quillmark-documents");
    const std::string path = (folder.root() / "latin1.txt").string();
    // The bytes E9 and E8 are accented letters in Latin-1 but no valid UTF-8 where they stand. The
    // file is read all the same, with a notice that lasts 3 s instead of the 2 s of a refusal.
    std::ofstream(path, std::ios::binary) << "Un caf\xE9 tr\xE8s chaud pour mon ami.";
    controller().openDocumentFile(path);
    EXPECT_EQ(state(), FlowState::open);
    expectNotice({replacedNotice, 3});
}

TEST_F(ControllerTest, AFileOrTextDroppedOnThePanelIsRead) {
    openFromSelection();
    const auto drop = [this](QMimeData& data) {
        // The panel is looked up again at each drop, since the reading opened by the drop before
        // may have come in a new one.
        ReaderPanel& panel = *controller().panel();
        const QPointF middle(ReaderPanel::width / 2.0, ReaderPanel::height / 2.0);
        QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&panel, &enter);
        QDropEvent dropped(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel, &dropped);
        // Both answers are needed: accepting the enter lets the drag go on over the panel, and
        // accepting the drop takes the data.
        return enter.isAccepted() && dropped.isAccepted();
    };

    QMimeData file;
    // The page opens as a reading and also leaves a notice, so the words and the notice are both
    // checked. The notice check moves the clock by 3 s while the reading plays.
    file.setUrls({QUrl::fromLocalFile(QString::fromStdString(documentFixture("harbour.html")))});
    EXPECT_TRUE(drop(file));
    ASSERT_EQ(state(), FlowState::open);
    EXPECT_EQ(tokenStrings(controller().player()->tokens()),
              tokenStrings(tokenize(fixtureText("harbour.txt"))));
    expectNotice({scriptsNotice, 3});

    QMimeData text;
    text.setText(QStringLiteral("  Words dragged from another window.  "));
    EXPECT_TRUE(drop(text));
    ASSERT_EQ(state(), FlowState::open);
    EXPECT_EQ(controller().player()->text(), "Words dragged from another window.");
    EXPECT_EQ(controller().previousApp(), editor);

    QMimeData remote;
    // A web address is refused, and the same player stays: nothing is fetched.
    remote.setUrls({QUrl(QStringLiteral("https://example.org/page.html"))});
    const Player* reading = controller().player();
    EXPECT_FALSE(drop(remote)) << "only a local file is taken";
    EXPECT_EQ(controller().player(), reading);
}

TEST_F(ControllerTest, ALongDocumentOpenedAgainOffersToResumeWhereItWasClosed) {
    const TemporaryFolder folder("quillmark-documents");
    const std::string path = (folder.root() / "long.md").string();
    {
        std::ofstream out(path);
        out << "# A Long Read\n\n";
        // 2100 words and the heading's three make 2103, just over the 2000 that a remembered
        // reading needs. Every twelfth word ends a paragraph. The enclosing block closes the file
        // before it is opened for reading.
        for (int i = 0; i < 2100; ++i) {
            out << "word" << i << (i % 12 == 11 ? ".\n\n" : " ");
        }
    }
    controller().openDocumentFile(path);
    ASSERT_EQ(state(), FlowState::open);
    const auto frames = static_cast<std::int64_t>(controller().player()->frames().size());
    // The jump takes a place well past the start, as a stored 0 would bring no offer. The index is
    // then read back from the player, so the later check does not depend on where exactly the jump
    // lands.
    controller().player()->jump(frames * 42 / 100);
    const std::int64_t stoppedAt = controller().player()->frame()->index;
    controller().closeReader(true);

    controller().openDocumentFile(path);
    ASSERT_EQ(state(), FlowState::open);
    EXPECT_EQ(controller().player()->resumeOffer(), stoppedAt);
    // Far longer than a lead-in takes. While the offer is unanswered the countdown does not run
    // out, and Space then starts at the offered frame instead of the first.
    scheduler_.advanceBy(10s);
    EXPECT_TRUE(controller().player()->isCountingDown()) << "the offer waits for an answer";
    EXPECT_TRUE(press(virtualKeySpace));
    EXPECT_EQ(controller().player()->frame()->index, stoppedAt);
    EXPECT_EQ(desktop_.positions.recent().front().identity.path, path);
}

std::string longBook(int chapterCount) {
    return testing::zipOf(testing::epubEntries(3, testing::longChapters(chapterCount)));
}

TEST_F(ControllerTest, ALongBookShowsItsFirstFrameBeforeItsExtractionEndsAndReadsOnThroughIt) {
    const TemporaryFolder folder("quillmark-documents");
    const std::string path = (folder.root() / "long.epub").string();
    const std::string bytes = longBook(30);
    // The bytes are also kept in memory, so the whole text can be extracted separately further
    // down and compared with what the player got in two parts.
    std::ofstream(path, std::ios::binary) << bytes;
    setClipboard(clipboardText);
    controller().readClipboard();
    ASSERT_EQ(state(), FlowState::open);
    const Player* before = controller().player();

    controller().openDocumentFile(path);
    EXPECT_EQ(controller().player(), before) << "the reading on screen stays until the opening";
    QElapsedTimer clock;
    clock.start();
    // Waits for the player to change, not for the build to end. `state()` or `awaitBuild()` would
    // run on until the whole book was there, and the partial reading could not be seen any more.
    while (controller().player() == before && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_NE(controller().player(), before);
    Player& player = *controller().player();
    ASSERT_TRUE(player.partial()) << "the panel is up while the rest is extracted";
    EXPECT_TRUE(controller().building());
    EXPECT_TRUE(controller().panel()->isVisible());
    EXPECT_TRUE(player.isCountingDown());
    scheduler_.advanceBy(700ms);
    ASSERT_TRUE(player.frame());
    EXPECT_FALSE(player.isCountingDown()) << "the first frame comes at the lead-in's end";
    EXPECT_EQ(player.frame()->text, "Chapter");
    EXPECT_EQ(player.sectionTitle(0), "Chapter 1");
    // Asks for the progress at the end of the frames present so far. Measured on the opening alone
    // it would be near 1; below a half shows that the rest of the book is already counted in.
    EXPECT_LT(player.progressAt(static_cast<std::int64_t>(player.frames().size())), 0.5)
        << "the progress counts on the whole book";

    // To the opening's last frame, which stays until the rest is there.
    const auto openingFrames = static_cast<std::int64_t>(player.frames().size());
    player.jump(openingFrames - 1);
    // Time enough to finish, were the opening the whole reading. The player has to hold its last
    // frame and must not report the end while more is to come.
    scheduler_.advanceBy(10s);
    EXPECT_EQ(player.frame()->index, openingFrames - 1);
    EXPECT_FALSE(player.finished());
    awaitBuild();
    ASSERT_FALSE(player.partial());
    // The index goes one past the opening's last frame, so the rest is joined on without a
    // repeated or a skipped frame, and without a key press.
    EXPECT_EQ(player.frame()->index, openingFrames) << "on into the rest";
    const Document whole = std::get<Document>(extractDocument(bytes, path));
    EXPECT_EQ(tokenStrings(player.tokens()), tokenStrings(tokenize(whole.text)));
    const auto lastFrame = static_cast<std::int64_t>(player.frames().size()) - 1;
    EXPECT_EQ(player.sectionTitle(lastFrame), "Chapter 30");
    EXPECT_EQ(controllerLines().back(),
              "document: " + std::to_string(countWords(whole.text)) + " words in 30 sections");

    // Closed far into the book, it offers that place again, and Space takes it even before
    // the rest is there again.
    player.jump(lastFrame * 3 / 4);
    const std::int64_t stoppedAt = player.frame()->index;
    controller().closeReader(true);
    controller().openDocumentFile(path);
    clock.restart();
    // Closing left no player, so this waits for any to appear, again without waiting for the whole
    // book.
    while (!controller().player() && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_NE(controller().player(), nullptr);
    Player& again = *controller().player();
    EXPECT_TRUE(again.partial());
    EXPECT_EQ(again.resumeOffer(), stoppedAt);
    // Accepted while the reading is partial: the player has to remember the target and go there
    // when the rest arrives.
    EXPECT_TRUE(press(virtualKeySpace));
    awaitBuild();
    EXPECT_EQ(again.frame()->index, stoppedAt);
    EXPECT_TRUE(again.isPlaying());
}

TEST_F(ControllerTest, ABookFoundDamagedPastItsOpeningClosesWithTheNotice) {
    const TemporaryFolder folder("quillmark-documents");
    const std::string path = (folder.root() / "damaged.epub").string();
    std::ofstream(path, std::ios::binary) << testing::bookDamagedPastItsOpening();

    controller().openDocumentFile(path);
    // The damage comes to light only after the opening has been handed over, so a panel has opened
    // in the meantime. It then closes without any key pressed.
    awaitBuild();
    EXPECT_EQ(state(), FlowState::idle);
    // An activation happens when an open reader closes, so it also proves that the opening had
    // been shown.
    EXPECT_EQ(workspace_.activations(), std::vector<RunningApplication>{editor})
        << "its opening was on screen, and the focus goes back";
    EXPECT_EQ(controllerLines().back(), "document not read: " + std::string(damagedBookMessage));
    expectNotice({damagedBookMessage, 2});
}

TEST_F(ControllerTest, RecentListsTheTenLastFilesByNameAndReopensThem) {
    int quits = 0;
    const auto menu = buildTrayMenu(controller(), [&quits] { ++quits; });
    QMenu* recent = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("Recent")) {
            recent = action->menu();
        }
    }
    ASSERT_NE(recent, nullptr);
    const auto shown = [recent] {
        // The list is filled when the submenu is about to show, so the signal is sent by hand
        // before its actions are read. Disabled entries are marked, which tells the placeholder
        // from a file.
        emit recent->aboutToShow();
        std::vector<std::string> names;
        for (const QAction* action : recent->actions()) {
            names.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (off)"));
        }
        return names;
    };
    EXPECT_EQ(shown(), std::vector<std::string>{"No recent files (off)"});

    const TemporaryFolder folder("quillmark-recent");
    // Two files more than the list holds, so file0 and file1 have to drop out.
    for (int i = 0; i < 12; ++i) {
        const std::string path = (folder.root() / ("file" + std::to_string(i) + ".txt")).string();
        std::ofstream(path) << "Words of file number " << i << ".";
        controller().openDocumentFile(path);
        ASSERT_EQ(state(), FlowState::open);  // built, so its place is kept when replaced
    }
    setClipboard(clipboardText);
    controller().readClipboard();  // a short selection is not a recent file
    controller().closeReader(false);
    std::vector<std::string> expected;
    // Latest first: from file11 down to file2 makes ten names.
    for (int i = 11; i >= 2; --i) {
        expected.push_back("file" + std::to_string(i) + ".txt");
    }
    EXPECT_EQ(shown(), expected);

    // The last entry is the oldest one listed, file2. Reopening it has to move it from the end of
    // the list to the front.
    recent->actions().back()->trigger();
    ASSERT_EQ(state(), FlowState::open);
    EXPECT_EQ(controller().player()->text(), "Words of file number 2.");
    controller().closeReader(false);
    EXPECT_EQ(controller().recentFiles().front(), (folder.root() / "file2.txt").string())
        << "the file reopened is the latest";
}

TEST_F(ControllerTest, OpeningBuildsThePlayerFromTheStoredPreferences) {
    // Values other than the defaults of 350 and 1, so the checks cannot pass with a player that
    // ignored the store.
    defaults_.setInteger(wpmKey, 500);
    defaults_.setInteger(chunkSizeKey, 2);
    openFromSelection();
    EXPECT_EQ(controller().player()->wpm(), 500);
    EXPECT_EQ(controller().player()->chunkSize(), 2);
}

TEST_F(ControllerTest, KeysOfAnOpenReading) {
    openFromSelection("One sentence here. Another sentence there. A third one ends it.");
    Player& player = *controller().player();
    // Long enough for the lead-in to be over, so the keys below act on the reading itself and not
    // on the countdown.
    scheduler_.advanceBy(800ms);
    ASSERT_FALSE(player.isCountingDown());

    EXPECT_TRUE(press(virtualKeySpace));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(press(virtualKeySpace));
    EXPECT_TRUE(player.isPlaying());

    // Right goes to the start of the next sentence, whatever word is on screen. Left, pressed at
    // the start of the second sentence, goes back to the first.
    EXPECT_TRUE(press(virtualKeyRightArrow));
    EXPECT_EQ(player.frame()->text, "Another");
    EXPECT_TRUE(press(virtualKeyLeftArrow));
    EXPECT_EQ(player.frame()->index, 0);

    EXPECT_TRUE(press(virtualKeyDownArrow));
    // One step down from the default 350 takes off 25. The store is checked too, because the
    // player reports its speed changes there.
    EXPECT_EQ(player.wpm(), 325);
    EXPECT_EQ(defaults_.integer(wpmKey), 325);

    // Moves off the first frame, so that the 0 expected after Return proves a restart.
    EXPECT_TRUE(press(virtualKeyRightArrow));
    EXPECT_TRUE(press(virtualKeyReturn));
    EXPECT_EQ(player.frame()->index, 0) << "Return restarts in mid-reading";
    EXPECT_TRUE(player.isCountingDown());

    // A key with no meaning in the reader has to come back as not handled, and the reading stays
    // open.
    constexpr std::uint16_t virtualKeyQ = 12;
    EXPECT_FALSE(press(virtualKeyQ));
    EXPECT_EQ(state(), FlowState::open);
}

TEST_F(ControllerTest, SpaceOnAFinishedReadingStartsItAfresh) {
    openFromSelection();
    Player& player = *controller().player();
    // Far more than five words need at the default speed, so the reading has run to its end.
    scheduler_.advanceBy(1min);
    ASSERT_TRUE(player.finished());
    EXPECT_TRUE(press(virtualKeySpace));
    EXPECT_FALSE(player.finished());
    EXPECT_TRUE(player.isPlaying());
    // A fresh start includes the lead-in, and the elapsed time is back at exactly 0, so the
    // earlier pass does not count towards the next summary.
    EXPECT_TRUE(player.isCountingDown());
    EXPECT_EQ(player.frame()->index, 0);
    EXPECT_EQ(player.elapsed(), 0.0);
}

TEST_F(ControllerTest, UpAtTheTopSpeedStaysThereAndIsStored) {
    defaults_.setInteger(wpmKey, 1000);
    openFromSelection();
    // The count is taken after opening, so what was written before the key press is left out.
    const auto writesBefore = defaults_.writes().size();
    EXPECT_TRUE(press(virtualKeyUpArrow));
    EXPECT_EQ(controller().player()->wpm(), 1000);
    // One write although the speed did not change: a press at the limit is still reported and
    // stored, and the value stays at 1000.
    ASSERT_EQ(defaults_.writes().size(), writesBefore + 1);
    EXPECT_EQ(defaults_.writes().back(),
              MemoryUserDefaults::Write(std::string(wpmKey), DefaultsValue{std::int64_t{1000}}));
}

TEST_F(ControllerTest, KeysWithoutAReadingAreNotHandled) {
    // With no reading open the keys are passed over, Escape included, so they are left for whoever
    // else wants them.
    EXPECT_FALSE(press(virtualKeyEscape));
    EXPECT_FALSE(press(virtualKeySpace));
}

TEST_F(ControllerTest, TheFirstLaunchShowsTheTourOnceMarkedAsSeen) {
    // Without a stored value the registered default, false, applies, which is what a first launch
    // looks like.
    defaults_.remove(hasSeenTourKey);
    controller();
    std::vector<bool> tourShownWhenMarked;
    // Runs whenever the flag is written and notes whether the tour's window existed at that
    // moment. The single `false` expected below shows that the flag is set before the window is
    // made. The observation is kept in a variable so that it lasts through the test.
    const DefaultsObservation observation = defaults_.observe(std::string(hasSeenTourKey), [&] {
        tourShownWhenMarked.push_back(controller().tour().window() != nullptr);
    });
    EXPECT_EQ(controller().tour().window(), nullptr) << "not while the controller is built";
    // The tour is scheduled, not opened from the constructor, so it comes up only once due work
    // runs.
    settle();
    ASSERT_NE(controller().tour().window(), nullptr);
    EXPECT_TRUE(controller().tour().window()->isVisible());
    EXPECT_TRUE(defaults_.boolean(hasSeenTourKey));
    EXPECT_EQ(tourShownWhenMarked, std::vector<bool>{false});
    scheduler_.advanceBy(1min);
    EXPECT_EQ(tourShownWhenMarked.size(), 1u) << "shown once";

    controller().tour().close(false);
    // A new controller over the same stored values stands for the next launch: the flag is still
    // set, so a minute passes without a tour.
    desktop_.resetController();
    controller();  // the next launch
    scheduler_.advanceBy(1min);
    EXPECT_EQ(controller().tour().window(), nullptr);
}

TEST_F(ControllerTest, TheToursTryItButtonReadsTheClipboard) {
    setClipboard(clipboardText);
    controller().showTour();
    EXPECT_TRUE(defaults_.boolean(hasSeenTourKey));
    TitledWindow* window = controller().tour().window();
    ASSERT_NE(window, nullptr);
    // Two clicks on "Next" lead to the page with the last button. The button is looked up again on
    // each page, as only a visible one will do.
    for (int page = 0; page < 2; ++page) {
        QPushButton* next = visibleButton(*window, "Next");
        ASSERT_NE(next, nullptr);
        next->click();
    }
    QPushButton* tryIt = visibleButton(*window, "Try it now with my clipboard");
    ASSERT_NE(tryIt, nullptr);
    tryIt->click();
    // The tour closes itself before the reading opens, so no second window is left beside the
    // reader.
    EXPECT_EQ(controller().tour().window(), nullptr);
    ASSERT_EQ(state(), FlowState::open);
    EXPECT_EQ(controller().player()->text(), clipboardText);
}

TEST_F(ControllerTest, TheSettingsWindowAsksForTheTourThroughTheTourSequence) {
    // Without the flag, the check below proves that the settings' button goes through the same
    // steps as the first launch, marking the tour as seen, and does not merely open a window.
    defaults_.remove(hasSeenTourKey);
    controller().showSettings();
    TitledWindow* settings = controller().settings().window();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    QPushButton* tour = visibleButton(*settings, "How Quillmark works…");
    ASSERT_NE(tour, nullptr);
    tour->click();
    EXPECT_TRUE(defaults_.boolean(hasSeenTourKey));
    ASSERT_NE(controller().tour().window(), nullptr);
    controller().tour().close(false);
    settings->hide();
}

TEST_F(ControllerTest, CtrlCommaOpensTheSettingsFromTheReaderAndTheTour) {
    openFromSelection();
    ReaderPanel* panel = controller().panel();
    // The panel has to be active before the key is sent, so that the shortcut finds it as the
    // window in use.
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    QTest::keyClick(panel, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_NE(controller().settings().window(), nullptr);
    EXPECT_TRUE(controller().settings().window()->isVisible());
    // Hidden again, so that the second half can tell a newly shown window from one left open.
    controller().settings().window()->hide();

    controller().showTour();
    TitledWindow* tour = controller().tour().window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tour));
    QTest::keyClick(tour, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(controller().settings().window()->isVisible());
    controller().tour().close(false);
    controller().settings().window()->hide();
}

TEST_F(ControllerTest, CheckForUpdatesAsksTheUpdaterOrSaysUpdatesComeWithThePackages) {
    controller().checkForUpdates();
    EXPECT_EQ(desktop_.updates.checks(), 1);
    EXPECT_EQ(currentNotice(), nullptr);
    // The setting is changed while no controller exists, so the new one starts without an updater.
    // The counter stays at 1, and the notice takes the place of the check.
    desktop_.resetController();
    desktop_.updatesConfigured = false;
    controller().checkForUpdates();
    EXPECT_EQ(desktop_.updates.checks(), 1);
    expectNotice(packageUpdatesNotice);
}

TEST_F(ControllerTest, EachReadingTakesTheStoredLookAndFollowsTheDesktopWhenAsked) {
    // Without a preference from the desktop, dark or light is taken from the application's
    // palette. The expected value is worked out in the same way here, from a lightness between 0
    // and 255, so the row holds under any palette.
    const bool paletteIsDark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    struct Case {
        const char* colors;
        const char* focus;
        ColorScheme desktop;
        ReaderLook look;
    };
    // The first row stores nothing and has to get the registered colours. The rows with "desktop"
    // differ in the desktop's scheme alone, and so show that the scheme decides there and nowhere
    // else.
    const Case cases[] = {
        {nullptr, nullptr, ColorScheme::light, readerLook("dark", "red", true)},  // as registered
        {"light", "blue", ColorScheme::dark, readerLook("light", "blue", false)},
        {"highContrast", "orange", ColorScheme::light, readerLook("highContrast", "orange", true)},
        {"desktop", "red", ColorScheme::light, readerLook("light", "red", false)},
        {"desktop", "red", ColorScheme::dark, readerLook("dark", "red", true)},
        {"desktop", "red", ColorScheme::noPreference, readerLook("desktop", "red", paletteIsDark)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colors ? c.colors : "unset");
        if (c.colors) {
            defaults_.setString(panelColorsKey, c.colors);
            defaults_.setString(focusColorKey, c.focus);
        }
        desktop_.appearance.setColorScheme(c.desktop);
        controller().openReader("Words to read in the look that is stored.");
        ASSERT_NE(controller().panel(), nullptr);
        const auto* view = controller().panel()->findChild<ReaderView*>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->look(), c.look);
        controller().closeReader(false);
    }
    // The text size scales the panel with its view.
    defaults_.setInteger(textSizeKey, 150);
    controller().openReader("Words to read at one and a half times the size.");
    // One and a half times the panel's 680 by 280.
    EXPECT_EQ(controller().panel()->size(), QSize(1020, 420));
    EXPECT_EQ(controller().panel()->findChild<ReaderView*>()->look().scale, 1.5);
    controller().closeReader(false);
}

TEST_F(ControllerTest, AHotkeyHeldElsewhereIsNotifiedAtStartAndWhenSet) {
    const MemoryNotifications& notifications = desktop_.notifications;
    // Set before the controller is built, because the hotkey is bound at launch and the refusal
    // has to be met there.
    shortcuts_.setBindResult(ShortcutState::heldElsewhere);
    controller();
    ASSERT_EQ(notifications.shown().size(), 1U) << "at start";
    const Notification& first = notifications.shown().front();
    EXPECT_EQ(first.summary, "Quillmark’s hotkey is taken");
    // `rfind` with position 0 tests for a beginning: it gives 0 only when the body starts with
    // this text, so the rest of the wording is free to change.
    EXPECT_EQ(first.body.rfind("Super+Shift+R is in use by another application. ", 0), 0U)
        << first.body;
    EXPECT_EQ(first.actionLabel, "Open settings");

    // Nothing new while the same held hotkey is bound again (a layout change); the new label
    // comes with the next one set.
    shortcuts_.setKeyLabel(15, "P");
    EXPECT_EQ(notifications.shown().size(), 1U);
    // The modifiers are combined as bits. A different hotkey that is also held is worth a new
    // notification, unlike the same one bound again.
    const Shortcut ctrlAltP{35, controlModifier | optionModifier};
    shortcuts_.setShortcut(readShortcutName, ctrlAltP);
    ASSERT_EQ(notifications.shown().size(), 2U);
    EXPECT_EQ(notifications.shown().back().body.rfind("Ctrl+Alt+P is in use", 0), 0U);
    EXPECT_EQ(notifications.onScreen().size(), 1U) << "it replaces the earlier one";

    // The action opens the settings.
    ASSERT_TRUE(desktop_.notifications.invokeAction("hotkey"));
    ASSERT_NE(controller().settings().window(), nullptr);
    EXPECT_TRUE(controller().settings().window()->isVisible());
    controller().settings().window()->hide();

    // A free hotkey says nothing; the held one set again is said again.
    shortcuts_.setBindResult(ShortcutState::active);
    // This binding succeeds, so the count stays at 2. It also ends the held state, which is why
    // the same Ctrl+Alt+P is announced once more below.
    shortcuts_.setShortcut(readShortcutName, readShortcutDefault);
    shortcuts_.setBindResult(ShortcutState::heldElsewhere);
    EXPECT_EQ(notifications.shown().size(), 2U);
    shortcuts_.setShortcut(readShortcutName, ctrlAltP);
    EXPECT_EQ(notifications.shown().size(), 3U);
    // A cleared hotkey says nothing either.
    shortcuts_.setShortcut(readShortcutName, std::nullopt);
    EXPECT_EQ(notifications.shown().size(), 3U);
}

TEST_F(ControllerTest, TheTrayMenuItemsInOrderAndWhatTheyDo) {
    int quits = 0;
    const auto menu = buildTrayMenu(controller(), [&quits] { ++quits; });
    std::vector<std::string> texts;
    for (const QAction* action : menu->actions()) {
        texts.push_back(action->isSeparator() ? "---" : action->text().toStdString());
        // The menu's items carry no shortcuts of their own; separators are held to the same two
        // checks as the rest.
        EXPECT_TRUE(action->shortcut().isEmpty()) << texts.back();
        EXPECT_TRUE(action->isEnabled()) << texts.back();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Read selection", "Read clipboard", "Read file…",
                                               "Recent", "---", "How Quillmark works…", "Settings…",
                                               "Check for updates…", "---", "Quit Quillmark"}));
    // Finds an item by its text instead of its place, so the steps below do not depend on the
    // order checked above. An unknown text fails the test instead of doing nothing.
    const auto choose = [&](const char* text) {
        for (QAction* action : menu->actions()) {
            if (action->text() == QString::fromUtf8(text)) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no item " << text;
    };

    setClipboard(clipboardText);
    choose("Read clipboard");
    EXPECT_EQ(state(), FlowState::open);
    choose("Read selection");
    EXPECT_EQ(state(), FlowState::idle) << "the toggle closes the reader";
    // With the reader closed, the same item starts a capture.
    choose("Read selection");
    EXPECT_EQ(state(), FlowState::capturing);
    // Lets that capture end before the tour and settings items are tried, so it cannot open or
    // announce anything in the middle of them.
    finishCapture();

    defaults_.remove(hasSeenTourKey);
    choose("How Quillmark works…");
    EXPECT_TRUE(defaults_.boolean(hasSeenTourKey));
    ASSERT_NE(controller().tour().window(), nullptr);
    controller().tour().close(false);
    choose("How Quillmark works…");
    EXPECT_NE(controller().tour().window(), nullptr) << "also after the first run";
    controller().tour().close(false);

    choose("Settings…");
    ASSERT_NE(controller().settings().window(), nullptr);
    EXPECT_TRUE(controller().settings().window()->isVisible());
    controller().settings().window()->hide();

    choose("Check for updates…");
    EXPECT_EQ(desktop_.updates.checks(), 1);
    // Checked just before the last item is chosen, so none of the earlier ones can have called the
    // quit function.
    EXPECT_EQ(quits, 0);
    choose("Quit Quillmark");
    EXPECT_EQ(quits, 1);
}

TEST_F(ControllerTest, DestroyedWhileACaptureRunsCrashesNothing) {
    setClipboard(clipboardText);
    keys_.setOnCopyChord([this] { setClipboard(selection); });
    controller().readSelection();
    settle();
    // The chord has been posted and has replaced the clipboard, but the capture has not finished:
    // the moment at which the user's text exists only in what the capture saved.
    ASSERT_TRUE(controller().reading());
    ASSERT_EQ(keys_.copyChordsPosted(), 1);
    desktop_.resetController();
    // What was scheduled by the destroyed controller comes due now. The clipboard is still
    // restored, while no notice, no log line and no reading may follow.
    scheduler_.advanceBy(1s);
    EXPECT_EQ(pasteboard_.string().text, clipboardText) << "the user's clipboard is put back";
    EXPECT_EQ(currentNotice(), nullptr);
    EXPECT_TRUE(controllerLines().empty());
    // The shortcuts double outlives the controller and may still hold its handler. A press must
    // start nothing, which the unchanged chord count confirms a minute later.
    shortcuts_.trigger(readShortcutName);  // a handler kept by the shortcuts does nothing
    scheduler_.advanceBy(1min);
    EXPECT_EQ(keys_.copyChordsPosted(), 1);
}

TEST_F(ControllerTest, DestroyedBeforeItsScheduledStepsRunsNone) {
    defaults_.remove(hasSeenTourKey);
    accessibility_.setSelectedText(selection);
    controller().readSelection();
    // Destroyed without a `settle`, so both the capture and the first-run tour are scheduled and
    // neither has run. Their callbacks must find the controller gone when the clock reaches them.
    desktop_.resetController();
    scheduler_.advanceBy(1min);
    EXPECT_EQ(accessibility_.reads(), 0);
    EXPECT_TRUE(controllerLines().empty());
    EXPECT_FALSE(defaults_.boolean(hasSeenTourKey)) << "the first-run tour never ran";
}

TEST_F(ControllerTest, DestroyedWithAReadingOpen) {
    openFromSelection();
    // A `QPointer` becomes null when its object is deleted, so it can be asked safely after the
    // controller is gone; a plain pointer could not tell.
    QPointer<ReaderPanel> panel = controller().panel();
    desktop_.resetController();
    EXPECT_TRUE(panel.isNull());
    // Lets the timers of the reading that was playing come due; the test passes if nothing touches
    // the deleted player or panel.
    scheduler_.advanceBy(1min);
}

}  // namespace
}  // namespace quillmark
