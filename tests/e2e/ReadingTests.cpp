// A person's readings on a whole desktop, under openbox and under xfwm4: a paragraph selected in
// an editor and the hotkey pressed, the reader steered from the keyboard and closed, the copy
// path with the user's clipboard kept byte for byte, the notice when nothing is selected, also
// when a terminal behind still holds an old selection, and the notice when the clipboard holds
// an image that its owner hands out for text too; with the accessibility bus, the editor's own
// word on what is selected, also where PRIMARY still holds a selection it no longer shows.
// Everything is judged from outside: screenshots, window geometry, the focus, the clipboard and
// Quillmark's log.

#include <gtest/gtest.h>

#include <QApplication>

#include <iostream>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "app/AppController.hpp"
#include "engine/Player.hpp"
#include "engine/VirtualScheduler.hpp"
#include "platform/memory/MemoryWindowSystem.hpp"
#include "reader/NoticeToast.hpp"
#include "reader/QtTextMeasurer.hpp"
#include "reader/ReaderView.hpp"
#include "tests/e2e/QuillmarkDesktop.hpp"
#include "tests/e2e/ScreenPixels.hpp"
#include "tests/support/TestClipboardPrograms.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;
using WindowManager = X11TestSession::WindowManager;

/// Two paragraphs, each on one line; the first has three sentences.
constexpr const char* firstParagraph =
    "Quillmark shows one word at a time in the middle of the panel. The focus letter stays in "
    "one place while the words come to it. Arrows move between the sentences.";
constexpr const char* secondParagraph = "A second paragraph that the reading must leave out.";

std::size_t whitespaceWords(const std::string& text) {
    std::istringstream words(text);
    std::size_t count = 0;
    for (std::string word; words >> word;) {
        ++count;
    }
    return count;
}

/// Where the reader view draws its parts, as the program lays them out.
const ReaderView::Layout& readerLayout() {
    static const ReaderView::Layout layout = [] {
        VirtualScheduler scheduler;
        const QtTextMeasurer measurer;
        Player player("Three words here.", 350, 1, SmartPauseMode::off, false, 1.0, scheduler,
                      measurer);
        const ReaderView view(
            player, [] {}, [] {});
        return view.layout();
    }();
    return layout;
}

/// One of the view's rectangles placed on the screen with the panel at `panel`.
QRect onScreen(const QRectF& inView, const QRect& panel) {
    return inView.toAlignedRect().translated(panel.topLeft());
}

class ReadingOnDesktop : public ::testing::TestWithParam<WindowManager> {
  protected:
    /// Whether the session runs the accessibility bus.
    virtual X11TestSession::Accessibility accessibility() const {
        return X11TestSession::Accessibility::off;
    }

    void SetUp() override {
        const std::string error = desktop_.start(GetParam(), accessibility());
        ASSERT_EQ(error, "");
        ASSERT_TRUE(desktop_.startXEmbedTray()) << desktop_.logs();
        desktop_.storePreferences(R"({"hasSeenTour": true, "wpm": 100})");
        ASSERT_TRUE(desktop_.startQuillmark()) << desktop_.logs();
    }

    void TearDown() override {
        if (HasFailure()) {
            std::cerr << desktop_.logs() << desktop_.keepScreenshot() << "\n";
        }
    }

    /// mousepad with the two paragraphs, the first selected from its start to its end.
    void selectFirstParagraph() {
        editor_ = desktop_.startEditor(
            "mousepad", desktop_.writeFile("notes.txt", std::string(firstParagraph) + "\n\n" +
                                                            secondParagraph + "\n"));
        ASSERT_NE(editor_, 0u) << "the editor never came to the front";
        ASSERT_TRUE(desktop_.key("ctrl+Home"));
        ASSERT_TRUE(desktop_.key("shift+End"));
        ASSERT_TRUE(waitUntil(
            [&] {
                return desktop_.session().run({"xclip", "-o", "-selection", "primary"}).output ==
                       firstParagraph;
            },
            deadline))
            << "the paragraph is not selected";
    }

    /// Presses the hotkey and waits for the panel; its place on screen.
    QRect pressHotkeyForPanel() {
        EXPECT_TRUE(desktop_.key("super+shift+r"));
        std::optional<ScreenWindow> panel;
        EXPECT_TRUE(
            waitUntil([&] { return (panel = desktop_.readerPanel()).has_value(); }, deadline))
            << "no reader panel";
        return panel ? panel->frame : QRect();
    }

    /// The first screenshot after now that satisfies `condition`, or a null image.
    QImage screenshotWhen(const std::function<bool(const QImage&)>& condition) {
        QImage shot;
        const bool seen = waitUntil(
            [&] {
                shot = desktop_.screenshot();
                return !shot.isNull() && condition(shot);
            },
            deadline);
        return seen ? shot : QImage();
    }

    bool showsFocusLetter(const QImage& shot, const QRect& panel) {
        return boundsOf(shot, onScreen(readerLayout().wordArea, panel), isFocusRed).has_value();
    }

    /// Waits for a notice (Quillmark's override-redirect window wider than an icon); it, or
    /// nothing.
    std::optional<ScreenWindow> waitForNotice() {
        std::optional<ScreenWindow> notice;
        waitUntil(
            [&] {
                for (const ScreenWindow& window : desktop_.quillmarkWindows()) {
                    if (window.overrideRedirect && window.frame.width() > 64) {
                        notice = window;
                    }
                }
                return notice.has_value();
            },
            deadline);
        return notice;
    }

    /// Expects the notice of `notice` on screen (as its size tells) and no reader panel.
    void expectNoticeAndNoPanel(const Notice& notice) {
        const std::optional<ScreenWindow> shown = waitForNotice();
        ASSERT_TRUE(shown.has_value()) << "no notice";
        MemoryWindowSystem windowSystem;
        const NoticePanel expected(
            QString::fromUtf8(notice.message.data(), static_cast<qsizetype>(notice.message.size())),
            windowSystem);
        EXPECT_EQ(shown->frame.size(), expected.size()) << "the notice of another message";
        EXPECT_FALSE(desktop_.readerPanel().has_value()) << "a panel opened";
    }

    /// Expects the clipboard to serve each of `targets` byte for byte.
    void expectClipboard(const TargetData& targets) {
        const std::string listed = desktop_.clipboardAs("TARGETS").output;
        for (const auto& [target, bytes] : targets) {
            SCOPED_TRACE(target);
            EXPECT_NE(listed.find(target), std::string::npos) << listed;
            const CommandResult now = desktop_.clipboardAs(target);
            EXPECT_EQ(now.exitCode, 0);
            EXPECT_EQ(now.output.size(), bytes.size());
            EXPECT_TRUE(now.output == bytes) << "the same bytes";
        }
    }

    QuillmarkDesktop desktop_;
    std::uint32_t editor_ = 0;
};

TEST_P(ReadingOnDesktop, TheHotkeyReadsTheSelectedParagraphInAPanelOnThePointersScreen) {
    ASSERT_NO_FATAL_FAILURE(selectFirstParagraph());
    const QRect panel = pressHotkeyForPanel();
    ASSERT_FALSE(panel.isNull());

    const QRect visible = desktop_.visibleFrame(QuillmarkDesktop::rightMonitor);
    const QRect centred(visible.x() + (visible.width() - 680) / 2,
                        visible.y() + (visible.height() - 280) / 2, 680, 280);
    EXPECT_EQ(panel, centred) << "centred on the monitor that holds the pointer";

    const QImage shot = screenshotWhen([&](const QImage& s) { return showsFocusLetter(s, panel); });
    ASSERT_FALSE(shot.isNull()) << "no red focus letter in the word area";
    const auto body = boundsOf(shot, panel.adjusted(-40, -40, 40, 40), isBodyColour);
    ASSERT_TRUE(body.has_value()) << "no reader body on screen";
    EXPECT_LE((body->topLeft() - panel.topLeft()).manhattanLength(), 2) << "the body's place";
    EXPECT_NEAR(body->width(), 680, 2);
    EXPECT_NEAR(body->height(), 280, 2);

    const QRect wordArea = onScreen(readerLayout().wordArea, panel);
    const auto red = boundsOf(shot, wordArea, isFocusRed);
    ASSERT_TRUE(red.has_value());
    const double focusColumn = panel.x() + ReaderView::focusColumn();
    EXPECT_NEAR(red->left() + red->width() / 2.0, focusColumn, 4.0) << "on the focus column";
    EXPECT_LE(red->width(), 30) << "one red character";
    EXPECT_TRUE(wordArea.contains(*red));

    const std::string counted =
        ": " + std::to_string(whitespaceWords(firstParagraph)) + " words via accessibility";
    EXPECT_TRUE(waitUntil([&] { return !desktop_.logLines(counted).empty(); }, deadline));
    const auto lines = desktop_.logLines("quillmark.controller: selection from ");
    ASSERT_EQ(lines.size(), 1u) << "one log line per reading";
    EXPECT_NE(lines.front().find(counted), std::string::npos) << lines.front();
}

TEST_P(ReadingOnDesktop, TheKeysSteerTheReadingAndEscapeHandsTheFocusBack) {
    ASSERT_NO_FATAL_FAILURE(selectFirstParagraph());
    const QRect panel = pressHotkeyForPanel();
    ASSERT_FALSE(panel.isNull());
    const ReaderView::Layout& layout = readerLayout();
    const QRect statusRow = onScreen(layout.statusRow, panel);
    const QRect stateText(statusRow.x(), statusRow.y(), statusRow.width() / 3, statusRow.height());
    const QRect wordArea = onScreen(layout.wordArea, panel);
    const QRect progressBar = onScreen(layout.progressBar, panel);
    const QRect speedValue = onScreen(layout.speedValue, panel);
    const auto progress = [&](const QImage& shot) { return filledFraction(shot, progressBar); };

    const QImage playing =
        screenshotWhen([&](const QImage& s) { return showsFocusLetter(s, panel); });
    ASSERT_FALSE(playing.isNull()) << "the reading never showed a word";

    // Space pauses: the state text changes and the frame and the progress stand still.
    ASSERT_TRUE(desktop_.key("space"));
    const QImage paused =
        screenshotWhen([&](const QImage& s) { return !sameArea(s, playing, stateText); });
    ASSERT_FALSE(paused.isNull()) << "the state text stayed";
    QImage latest = paused;
    EXPECT_FALSE(waitUntil(
        [&] {
            latest = desktop_.screenshot();
            return !sameArea(latest, paused, wordArea) || progress(latest) != progress(paused);
        },
        1500ms))
        << "a paused reading moved on";

    // Right jumps to the next sentence and stays paused; Left goes back.
    ASSERT_TRUE(desktop_.key("Right"));
    const QImage next =
        screenshotWhen([&](const QImage& s) { return progress(s) > progress(paused) + 0.1; });
    ASSERT_FALSE(next.isNull()) << "Right did not move on a sentence";
    EXPECT_FALSE(sameArea(next, paused, wordArea)) << "another frame";
    EXPECT_TRUE(sameArea(next, paused, stateText)) << "still paused";
    ASSERT_TRUE(desktop_.key("Left"));
    const QImage back =
        screenshotWhen([&](const QImage& s) { return progress(s) < progress(next) - 0.1; });
    ASSERT_FALSE(back.isNull()) << "Left did not go back a sentence";
    EXPECT_LE(progress(back), progress(paused));

    // Up and Down change the speed shown and stored.
    ASSERT_TRUE(desktop_.key("Up"));
    const auto stored = [&](int wpm) {
        return std::regex_search(desktop_.storedPreferences(),
                                 std::regex("\"wpm\"\\s*:\\s*" + std::to_string(wpm) + "\\b"));
    };
    EXPECT_TRUE(waitUntil([&] { return stored(125); }, deadline)) << desktop_.storedPreferences();
    EXPECT_FALSE(
        screenshotWhen([&](const QImage& s) { return !sameArea(s, back, speedValue); }).isNull())
        << "the speed shown stayed";
    ASSERT_TRUE(desktop_.key("Down"));
    EXPECT_TRUE(waitUntil([&] { return stored(100); }, deadline)) << desktop_.storedPreferences();
    EXPECT_FALSE(
        screenshotWhen([&](const QImage& s) { return sameArea(s, back, speedValue); }).isNull())
        << "the speed shown is not 100 again";

    // Space plays on; Right while playing, then Return starts the reading over.
    ASSERT_TRUE(desktop_.key("space"));
    const QImage resumed =
        screenshotWhen([&](const QImage& s) { return sameArea(s, playing, stateText); });
    ASSERT_FALSE(resumed.isNull()) << "the state text is not the playing one again";
    ASSERT_TRUE(desktop_.key("Right"));
    const QImage ahead =
        screenshotWhen([&](const QImage& s) { return progress(s) > progress(resumed) + 0.1; });
    ASSERT_FALSE(ahead.isNull());
    ASSERT_TRUE(desktop_.key("Return"));
    EXPECT_FALSE(screenshotWhen([&](const QImage& s) {
                     return progress(s) < progress(ahead) - 0.1;
                 }).isNull())
        << "Return did not start over";

    // Escape closes the panel and gives the editor the focus again.
    ASSERT_TRUE(desktop_.key("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !desktop_.readerPanel().has_value(); }, deadline));
    EXPECT_TRUE(waitUntil([&] { return desktop_.activeWindow() == editor_; }, deadline))
        << "active: " << desktop_.activeWindow() << ", editor: " << editor_;
}

/// A noisy picture of about 320 KB: more than one transfer of either side.
std::string largePng(X11TestSession& session) {
    const auto result = session.run(
        {std::string(imageMagickConvert), "-size", "330x330", "xc:", "+noise", "Random", "png:-"},
        deadline);
    return result.exitCode == 0 ? result.output : std::string();
}

/// Bytes that text handling would damage: NULs, invalid UTF-8, CR LF.
std::string binaryBytes(std::size_t size) {
    std::mt19937 random(11);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xff);
    }
    return bytes + "\r\n\xff\xfe" + std::string(3, '\0');
}

TEST_P(ReadingOnDesktop, TheCopyPathReadsTheEditorAndLeavesTheClipboardAsItWas) {
    const TargetData before = {
        {"UTF8_STRING", "the user's own clipboard text"},
        {"text/html", "<p>the user's <b>own</b> clipboard</p>"},
        {"image/png", largePng(desktop_.session())},
        {"application/x-quillmark-test", binaryBytes(3000)},
    };
    ASSERT_GT(before[2].second.size(), 300'000u);
    TestClipboardProgram userClipboard(TestClipboardProgram::Role::owner, before);
    ASSERT_TRUE(waitUntil([&] { return userClipboard.ready(); }, deadline));

    // featherpad keeps its selection when it loses PRIMARY, so only the copy chord reaches it.
    const std::string text = "Text that only the copy chord can read from the editor.";
    editor_ = desktop_.startEditor("featherpad", desktop_.writeFile("copy.txt", text + "\n"));
    ASSERT_NE(editor_, 0u);
    ASSERT_TRUE(desktop_.key("ctrl+Home"));
    ASSERT_TRUE(desktop_.key("ctrl+shift+End"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return desktop_.session()
                       .run({"xclip", "-o", "-selection", "primary"})
                       .output.find(text) != std::string::npos;
        },
        deadline))
        << desktop_.session().run({"xclip", "-o", "-selection", "primary"}).output;
    ASSERT_TRUE(desktop_.clearSelection("PRIMARY"));

    ASSERT_FALSE(pressHotkeyForPanel().isNull());
    const std::string counted =
        ": " + std::to_string(whitespaceWords(text)) + " words via pasteboard";
    EXPECT_TRUE(waitUntil([&] { return !desktop_.logLines(counted).empty(); }, deadline))
        << desktop_.logSince(0);

    ASSERT_TRUE(desktop_.key("Escape"));
    EXPECT_TRUE(waitUntil([&] { return desktop_.activeWindow() == editor_; }, deadline));
    const std::string targets = desktop_.clipboardAs("TARGETS").output;
    for (const auto& [target, bytes] : before) {
        SCOPED_TRACE(target);
        EXPECT_NE(targets.find(target), std::string::npos) << targets;
        const CommandResult after = desktop_.clipboardAs(target);
        EXPECT_EQ(after.exitCode, 0);
        EXPECT_EQ(after.output.size(), bytes.size());
        EXPECT_TRUE(after.output == bytes) << "the same bytes";
    }
}

TEST_P(ReadingOnDesktop, WithNothingSelectedANoticeSaysSoAndNoPanelOpens) {
    editor_ = desktop_.startEditor("featherpad", desktop_.writeFile("empty.txt",
                                                                    "Nothing is "
                                                                    "selected here.\n"));
    ASSERT_NE(editor_, 0u);
    ASSERT_TRUE(desktop_.clearSelection("PRIMARY"));
    ASSERT_TRUE(desktop_.key("super+shift+r"));

    const std::optional<ScreenWindow> notice = waitForNotice();
    ASSERT_TRUE(notice.has_value()) << "no notice";
    EXPECT_EQ(desktop_.logLines(": 0 words via none").size(), 1u) << desktop_.logSince(0);
    EXPECT_FALSE(desktop_.readerPanel().has_value());

    // The notice of this very message: its size and its picture, as the program draws it.
    MemoryWindowSystem windowSystem;
    NoticePanel expected(QStringLiteral("Select some text first"), windowSystem);
    EXPECT_EQ(notice->frame.size(), expected.size());
    const QRect visible = desktop_.visibleFrame(QuillmarkDesktop::rightMonitor);
    EXPECT_EQ(
        notice->frame.topLeft(),
        QPointF(visible.x() + (visible.width() - notice->frame.width()) / 2.0, visible.y() + 40)
            .toPoint());

    // Once painted: light text on the dark bubble. The label keeps 18 from the sides, inside
    // the bubble's rounded corners; what is behind those corners shows through them.
    const QRect label = notice->frame.adjusted(12, 0, -12, 0);
    const QImage shot = screenshotWhen([&](const QImage& s) {
        const auto text = boundsOf(s, label, isLight);
        return text && label.adjusted(2, 2, -2, -2).contains(*text);
    });
    const QImage drawn = expected.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto shownText = boundsOf(shot, label, isLight);
    const auto drawnText = boundsOf(drawn, label.translated(-notice->frame.topLeft()), isLight);
    ASSERT_TRUE(shownText.has_value()) << "no text in the notice";
    ASSERT_TRUE(drawnText.has_value());
    EXPECT_EQ(shownText->translated(-notice->frame.topLeft()), *drawnText);
    EXPECT_FALSE(desktop_.readerPanel().has_value()) << "no panel opens";
}

TEST_P(ReadingOnDesktop, ASelectionLeftInATerminalIsNotReadWithAnEditorInFront) {
    const TargetData clipboard = {
        {"UTF8_STRING", "the user's own clipboard text"},
        {"text/html", "<p>the user's <b>own</b> clipboard</p>"},
        {"application/x-quillmark-test", binaryBytes(3000)},
    };
    TestClipboardProgram userClipboard(TestClipboardProgram::Role::owner, clipboard);
    ASSERT_TRUE(waitUntil([&] { return userClipboard.ready(); }, deadline));

    // A line selected in the terminal with a triple click, as a person selects one (xterm
    // takes the line's end with it).
    const std::string line = "Words selected in the terminal minutes ago, and left there.";
    const std::string selected = line + "\n";
    const std::uint32_t terminal = desktop_.startInFront(
        {"xterm", "-geometry", "80x10+420+40", "-e", "sh", "-c", "echo '" + line + "'; sleep 600"});
    ASSERT_NE(terminal, 0u) << "the terminal never came to the front";
    const auto primary = [&] {
        return desktop_.session().run({"xclip", "-o", "-selection", "primary"}).output;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            desktop_.session().run({"xdotool", "mousemove", "--window", std::to_string(terminal),
                                    "40", "8", "click", "--repeat", "3", "--delay", "80", "1"});
            return primary() == selected;
        },
        deadline))
        << "the line is not selected: " << primary();
    const xcb_window_t terminalOwner = desktop_.selectionOwner("PRIMARY");

    // The user moves on to an editor and selects nothing there.
    editor_ = desktop_.startEditor(
        "mousepad", desktop_.writeFile("notes.txt", std::string(firstParagraph) + "\n"));
    ASSERT_NE(editor_, 0u) << "the editor never came to the front";
    ASSERT_EQ(desktop_.selectionOwner("PRIMARY"), terminalOwner) << "the terminal lost it";

    ASSERT_TRUE(desktop_.key("super+shift+r"));
    ASSERT_NO_FATAL_FAILURE(expectNoticeAndNoPanel(selectSomeTextNotice));
    EXPECT_TRUE(waitUntil(
        [&] {
            return !desktop_
                        .logLines(
                            ": 0 words via none (the selection belongs to another "
                            "application; nothing copied)")
                        .empty();
        },
        deadline))
        << desktop_.logSince(0);
    EXPECT_EQ(desktop_.logLines("words via").size(), 1u);
    EXPECT_TRUE(desktop_.logLines("selected in the terminal").empty()) << "text in the log";
    EXPECT_EQ(desktop_.selectionOwner("PRIMARY"), terminalOwner);
    EXPECT_EQ(primary(), selected);
    expectClipboard(clipboard);
}

TEST_P(ReadingOnDesktop, AnImageOnTheClipboardIsNoTextToReadEvenWhenHandedOutAsText) {
    const CommandResult made = desktop_.session().run(
        {std::string(imageMagickConvert), "-size", "64x64", "xc:red", "png:-"}, deadline);
    ASSERT_EQ(made.exitCode, 0);
    const std::string png = made.output;
    desktop_.session().launch({"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png",
                               "-i", desktop_.writeFile("picture.png", png)});
    ASSERT_TRUE(
        waitUntil([&] { return desktop_.clipboardAs("image/png").output == png; }, deadline))
        << "xclip does not hold the picture";
    ASSERT_TRUE(desktop_.clipboardAs("UTF8_STRING").output == png)
        << "its owner hands the picture out for text too";
    const xcb_window_t owner = desktop_.selectionOwner("CLIPBOARD");

    ASSERT_EQ(desktop_.choose(MenuItem::readClipboard), "");
    ASSERT_NO_FATAL_FAILURE(expectNoticeAndNoPanel(clipboardEmptyNotice));
    EXPECT_EQ(desktop_.selectionOwner("CLIPBOARD"), owner);
    expectClipboard({{"image/png", png}});
}

/// The same desktop with the accessibility bus, through which the editor says what it has
/// selected, also when PRIMARY says otherwise.
class ReadingThroughAccessibilityBus : public ReadingOnDesktop {
  protected:
    X11TestSession::Accessibility accessibility() const override {
        return X11TestSession::Accessibility::on;
    }
};

TEST_P(ReadingThroughAccessibilityBus, TheSelectionIsWhatTheEditorSaysIsSelected) {
    ASSERT_NO_FATAL_FAILURE(selectFirstParagraph());
    const TargetData clipboard = {{"UTF8_STRING", "The user's own clipboard."}};
    TestClipboardProgram userClipboard(TestClipboardProgram::Role::owner, clipboard);
    ASSERT_TRUE(waitUntil([&] { return userClipboard.ready(); }, deadline));

    ASSERT_FALSE(pressHotkeyForPanel().isNull());
    const std::string counted =
        ": " + std::to_string(whitespaceWords(firstParagraph)) + " words via accessibility";
    EXPECT_TRUE(waitUntil([&] { return !desktop_.logLines(counted).empty(); }, deadline))
        << desktop_.logSince(0);
    ASSERT_TRUE(desktop_.key("Escape"));
    ASSERT_TRUE(waitUntil([&] { return !desktop_.readerPanel().has_value(); }, deadline));
    ASSERT_TRUE(waitUntil([&] { return desktop_.activeWindow() == editor_; }, deadline));

    // A second document in the same editor, nothing selected in it: the first one's selection
    // stays the editor's PRIMARY, which alone cannot tell that it is not the one in front.
    const std::size_t logged = desktop_.logSize();
    desktop_.session().launch({"mousepad", desktop_.writeFile("other.txt", secondParagraph)});
    const auto activeTitle = [&] {
        return desktop_.session().run({"xdotool", "getactivewindow", "getwindowname"}).output;
    };
    ASSERT_TRUE(
        waitUntil([&] { return activeTitle().find("other.txt") != std::string::npos; }, deadline))
        << activeTitle();
    const auto primary = [&] {
        return desktop_.session().run({"xclip", "-o", "-selection", "primary"}).output;
    };
    ASSERT_EQ(primary(), firstParagraph) << "the editor gave PRIMARY up";

    ASSERT_TRUE(desktop_.key("super+shift+r"));
    ASSERT_NO_FATAL_FAILURE(expectNoticeAndNoPanel(selectSomeTextNotice));
    EXPECT_TRUE(waitUntil(
        [&] {
            return desktop_.logSince(logged).find(": 0 words via none (nothing selected; ") !=
                   std::string::npos;
        },
        deadline))
        << desktop_.logSince(logged);
    EXPECT_EQ(primary(), firstParagraph);
    expectClipboard(clipboard);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ReadingThroughAccessibilityBus,
                         ::testing::Values(WindowManager::openbox, WindowManager::xfwm4),
                         [](const auto& info) { return windowManagerName(info.param); });

INSTANTIATE_TEST_SUITE_P(WindowManagers, ReadingOnDesktop,
                         ::testing::Values(WindowManager::openbox, WindowManager::xfwm4),
                         [](const auto& info) { return windowManagerName(info.param); });

}  // namespace
}  // namespace quillmark
