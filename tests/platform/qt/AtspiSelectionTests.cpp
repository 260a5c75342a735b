// The selection on the accessibility bus, each case on a private desktop with at-spi2-core's
// buses: mousepad's editor as the user selects and deselects, and a test application for what
// no program shows on demand (several selections, an element without text, one that never
// answers).

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/AtspiSelection.hpp"
#include "tests/support/X11TestSession.hpp"

namespace quillmark {

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks its printers up by
void PrintTo(const FocusedSelection& answer, std::ostream* out) {
    *out << "\"" << answer.text << "\" of process " << answer.processIdentifier;
}

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class AtspiSelectionTest : public ::testing::Test {
  protected:
    void startSession(X11TestSession::Accessibility accessibility,
                      std::initializer_list<std::string_view> tools) {
        std::string missing;
        for (const auto& tool : missingTools(tools)) {
            missing += " " + tool;
        }
        ASSERT_TRUE(missing.empty()) << "missing tools:" << missing;
        const std::string error =
            session_.start(X11TestSession::WindowManager::openbox, accessibility);
        ASSERT_TRUE(error.empty()) << error;
    }

    /// A read with a deadline that only a stuck call reaches.
    static std::optional<FocusedSelection> read() {
        return AtspiSelection::read(Clock::now() + 5s);
    }

    /// Reads until the answer is `text` from process `process`, or no answer for no `text`
    /// (the user's keys take effect when the program gets to them); the last answer.
    std::optional<FocusedSelection> readUntil(const std::optional<std::string>& text,
                                              pid_t process) {
        std::optional<FocusedSelection> answer;
        waitUntil(
            [&] {
                answer = read();
                return text
                           ? answer && answer->text == *text && answer->processIdentifier == process
                           : !answer;
            },
            15s);
        return answer;
    }

    X11TestSession session_;
};

TEST_F(AtspiSelectionTest, MousepadsSelectionUntilTheUserDeselectsIt) {
    ASSERT_NO_FATAL_FAILURE(startSession(X11TestSession::Accessibility::on,
                                         {"Xvfb", "dbus-daemon", "dbus-send", "openbox", "xdotool",
                                          "mousepad", X11TestSession::accessibilityBusLauncher}));
    const auto file = session_.folder() / "note.txt";
    std::ofstream(file) << "The quick brown fox";
    const pid_t mousepad = session_.launch({"mousepad", file.string()}).pid();
    // The caret at the start: the editor in front, nothing selected.
    const auto opened = readUntil("", mousepad);
    ASSERT_TRUE(opened && opened->text.empty() && opened->processIdentifier == mousepad)
        << testing::PrintToString(opened) << "\n"
        << session_.logs();

    struct Step {
        const char* name;
        std::vector<std::string> command;
        std::optional<std::string> selected;  ///< nothing: no answer
    };
    const std::vector<Step> steps = {
        {"select all", {"xdotool", "key", "ctrl+a"}, "The quick brown fox"},
        {"an arrow key", {"xdotool", "key", "Right"}, ""},
        {"the last word", {"xdotool", "key", "shift+ctrl+Left"}, "fox"},
        {"a click in the text",
         {"xdotool", "getactivewindow", "mousemove", "--window", "%1", "200", "200", "click", "1"},
         ""},
        // Closing the edited document asks whether to save it, with a button in focus.
        {"a button in focus", {"xdotool", "key", "exclam", "ctrl+w"}, std::nullopt},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_EQ(session_.run(step.command).exitCode, 0);
        const auto answer = readUntil(step.selected, mousepad);
        if (step.selected) {
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->text, step.selected);
            EXPECT_EQ(answer->processIdentifier, mousepad);
        } else {
            EXPECT_EQ(answer, std::nullopt);
        }
    }
}

TEST_F(AtspiSelectionTest, WithoutAnAccessibilityBusThereIsNoAnswerAndNoneIsStarted) {
    ASSERT_NO_FATAL_FAILURE(startSession(X11TestSession::Accessibility::off,
                                         {"Xvfb", "dbus-daemon", "dbus-send", "openbox"}));

    // At once: the bus daemon says there is no launcher, and none is started.
    const auto deadline = Clock::now() + 10s;
    EXPECT_EQ(AtspiSelection::read(deadline), std::nullopt);
    EXPECT_LT(Clock::now(), deadline);
    const auto owned = session_.run({"dbus-send", "--session", "--print-reply=literal",
                                     "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"});
    EXPECT_NE(owned.output.find("false"), std::string::npos) << owned.output;
}

/// The test application's arguments and what a read answers for it.
struct ApplicationCase {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> answer;  ///< nothing: no answer
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks its printers up by
void PrintTo(const ApplicationCase& c, std::ostream* out) {
    *out << c.name;
}

class AtspiSelectionApplicationTest : public AtspiSelectionTest,
                                      public ::testing::WithParamInterface<ApplicationCase> {};

TEST_P(AtspiSelectionApplicationTest, AnswersForTheFocusedElement) {
    ASSERT_NO_FATAL_FAILURE(
        startSession(X11TestSession::Accessibility::on,
                     {"Xvfb", "dbus-daemon", "dbus-send", "openbox", QUILLMARK_ATSPI_APPLICATION,
                      X11TestSession::accessibilityBusLauncher}));
    std::vector<std::string> command = {QUILLMARK_ATSPI_APPLICATION};
    command.insert(command.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const pid_t application = session_.launch(command).pid();
    const auto log = session_.folder() / "quillmark_atspi_test_application.log";
    ASSERT_TRUE(waitUntil(
        [&] {
            std::ifstream file(log);
            return std::string(std::istreambuf_iterator<char>(file), {}).find("embedded") !=
                   std::string::npos;
        },
        15s))
        << session_.logs();

    // Short enough that a call left to D-Bus's own timeout would stand out.
    const auto deadline = Clock::now() + 1s;
    const auto answer = AtspiSelection::read(deadline);
    EXPECT_LT(Clock::now(), deadline + 10s) << "a call outlived the deadline";

    if (GetParam().answer) {
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->text, *GetParam().answer);
        EXPECT_EQ(answer->processIdentifier, application);
    } else {
        EXPECT_EQ(answer, std::nullopt);
    }
}

const std::string sampleText = "alpha beta gamma";
INSTANTIATE_TEST_SUITE_P(
    Cases, AtspiSelectionApplicationTest,
    ::testing::Values(
        ApplicationCase{"OneSelection", {"text", sampleText, "6:10"}, "beta"},
        ApplicationCase{
            "SeveralInDocumentOrder", {"text", sampleText, "11:16", "0:5"}, "alpha\ngamma"},
        ApplicationCase{"EndsSwapped", {"text", sampleText, "10:6"}, "beta"},
        ApplicationCase{
            "OverlappingAsOne", {"text", sampleText, "0:10", "6:16"}, "alpha beta gamma"},
        ApplicationCase{"OnlyAnEmptySelectionIsNothing", {"text", sampleText, "3:3"}, ""},
        ApplicationCase{"NoSelectionIsNothing", {"text", sampleText}, ""},
        ApplicationCase{
            "SelectedOwnTextBesideEmbeddedObjects", {"text", "see \uFFFC below", "6:11"}, "below"},
        ApplicationCase{"SelectedEmbeddedObjectsAreNoAnswer",
                        {"text", "see \uFFFC below", "0:9"},
                        std::nullopt},
        ApplicationCase{"NoSelectionBesideEmbeddedObjectsIsNoAnswer",
                        {"text", "see \uFFFC below"},
                        std::nullopt},
        ApplicationCase{
            "AnInactiveWindowIsNotRead", {"inactive", sampleText, "6:10"}, std::nullopt},
        ApplicationCase{"AnElementWithoutTextIsNoAnswer", {"button"}, std::nullopt},
        ApplicationCase{"AnApplicationThatNeverAnswersIsNoAnswer", {"silent"}, std::nullopt}),
    [](const ::testing::TestParamInfo<ApplicationCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillmark
