// The user's clipboard outlives Quillmark. A reading through the copy chord leaves Quillmark
// serving the user's clipboard put back; then Quillmark quits, from its menu or on SIGTERM, with
// no clipboard manager, with copyq and with parcellite (neither takes the SAVE_TARGETS
// hand-over; parcellite puts text alone back on an empty clipboard). Each time the user's text,
// HTML, PNG and custom target read back byte for byte afterwards, from the clipboard keeper, and
// the keeper is gone once another program copies. A quit the moment the copy chord's copy lands
// puts the user's clipboard back first and keeps that.

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <tuple>

#include "tests/e2e/QuillmarkDesktop.hpp"
#include "tests/support/TestClipboardPrograms.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

enum class ClipboardManager { none, copyq, parcellite };
enum class Quit { menu, sigterm };

/// Readings and quits in each case: the table has six cases, so each way of quitting is
/// repeated nine times, three times with each manager.
constexpr int rounds = 5;

constexpr const char* selectedText = "Text that only the copy chord can read from the editor.";

/// The user's clipboard: text, HTML, a PNG of about 320 KB (more than one transfer of either
/// side) and bytes that text handling would damage.
TargetData usersClipboard(X11TestSession& session, int round) {
    const auto png = session.run(
        {std::string(imageMagickConvert), "-size", "330x330", "xc:", "+noise", "Random", "png:-"},
        deadline);
    std::mt19937 random(static_cast<unsigned>(round));
    std::string binary(3000, '\0');
    for (char& byte : binary) {
        byte = static_cast<char>(random() & 0xff);
    }
    const std::string text = "the user's own clipboard, copy " + std::to_string(round);
    return {
        {"UTF8_STRING", text},
        {"text/html", "<p>" + text + " <b>in HTML</b></p>"},
        {"image/png", png.exitCode == 0 ? png.output : std::string()},
        {"application/x-quillmark-test", binary + "\r\n\xff\xfe" + std::string(3, '\0')},
    };
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

class ClipboardAfterQuit : public ::testing::TestWithParam<std::tuple<ClipboardManager, Quit>> {
  protected:
    void SetUp() override {
        ASSERT_EQ(desktop_.start(X11TestSession::WindowManager::openbox), "");
        ASSERT_TRUE(desktop_.startXEmbedTray()) << desktop_.logs();
        desktop_.storePreferences(R"({"hasSeenTour": true, "wpm": 100})");
        const auto missing = missingTools({"copyq", "parcellite"});
        ASSERT_TRUE(missing.empty()) << "missing tool: " << missing.front();
        switch (std::get<0>(GetParam())) {
            case ClipboardManager::none:
                break;
            case ClipboardManager::copyq:
                desktop_.session().launch({"copyq"});
                break;
            case ClipboardManager::parcellite:
                desktop_.session().launch({"parcellite"});
                break;
        }
        ASSERT_TRUE(managerWatches()) << "the clipboard manager never watched the clipboard\n"
                                      << desktop_.logs();
        editor_ = desktop_.startEditor("featherpad",
                                       desktop_.writeFile("copy.txt", std::string(selectedText)));
        ASSERT_NE(editor_, 0u) << "the editor never came to the front";
    }

    void TearDown() override {
        if (HasFailure()) {
            std::cerr << desktop_.logs() << desktop_.keepScreenshot() << "\n";
        }
    }

    /// Whether the clipboard manager of the case has taken in `text` from the clipboard: then
    /// it watches the clipboard.
    bool managerHasSeen(const std::string& text) {
        switch (std::get<0>(GetParam())) {
            case ClipboardManager::none:
                return true;
            case ClipboardManager::copyq:
                return desktop_.session().run({"copyq", "read", "0"}).output == text;
            case ClipboardManager::parcellite:
                return readAll(desktop_.session().folder() / "home/.local/share/parcellite/history")
                           .find(text) != std::string::npos;
        }
        return false;
    }

    /// The targets of `copy(attempt)` copied by a program of the user's, attempt after attempt
    /// while the manager of the case has not taken them in: a manager that has just started
    /// takes what the clipboard holds then as already seen, and a busy one (a loaded machine)
    /// can miss a copy, as a person sees when a copy is not in its history. The program, or
    /// none if the manager never took a copy in.
    std::unique_ptr<TestClipboardProgram> copiedAndSeen(
        const std::function<TargetData(int attempt)>& copy) {
        const auto giveUp = std::chrono::steady_clock::now() + deadline;
        for (int attempt = 1; std::chrono::steady_clock::now() < giveUp; ++attempt) {
            const TargetData targets = copy(attempt);
            auto program =
                std::make_unique<TestClipboardProgram>(TestClipboardProgram::Role::owner, targets);
            if (waitUntil([&] { return program->ready(); }, deadline) &&
                waitUntil([&] { return managerHasSeen(targets.front().second); }, 3s)) {
                return program;
            }
        }
        return nullptr;
    }

    /// Whether the manager of the case watches the clipboard, from a probe it takes in; each
    /// probe is new to it, since a manager takes a copy it has seen already as no change.
    bool managerWatches() {
        return copiedAndSeen([](int attempt) {
                   return TargetData{{"UTF8_STRING", "probe copy " + std::to_string(attempt)}};
               }) != nullptr;
    }

    /// The user's clipboard owned by a program of theirs, and seen by the manager.
    std::unique_ptr<TestClipboardProgram> userCopies(const TargetData& targets) {
        auto program = copiedAndSeen([&](int) { return targets; });
        EXPECT_TRUE(program) << "the clipboard manager does not watch the clipboard";
        return program;
    }

    /// The whole text selected in the editor in front, PRIMARY emptied so that only the copy
    /// chord reaches it (featherpad keeps its selection when it loses PRIMARY).
    void selectForTheCopyChord() {
        ASSERT_TRUE(desktop_.session()
                        .run({"xdotool", "windowactivate", "--sync", std::to_string(editor_)})
                        .exitCode == 0);
        ASSERT_TRUE(waitUntil([&] { return desktop_.activeWindow() == editor_; }, deadline));
        ASSERT_TRUE(desktop_.key("ctrl+Home"));
        ASSERT_TRUE(desktop_.key("ctrl+shift+End"));
        ASSERT_TRUE(waitUntil(
            [&] {
                return desktop_.session()
                           .run({"xclip", "-o", "-selection", "primary"})
                           .output.find(selectedText) != std::string::npos;
            },
            deadline));
        ASSERT_TRUE(desktop_.clearSelection("PRIMARY"));
    }

    /// Quillmark gone, and its exit status.
    void expectEnded() {
        ASSERT_TRUE(waitUntil([&] { return !desktop_.quillmark().running(); }, deadline))
            << "Quillmark did not end";
        EXPECT_EQ(desktop_.quillmark().exitCode(), 0);
    }

    /// Each of the user's targets read back byte for byte, the keeper serving them; then
    /// another program copies, and the keeper ends.
    void expectKeptThenReleased(const TargetData& before) {
        EXPECT_EQ(desktop_.session().processesOf(QUILLMARK_KEEPER).size(), 1u)
            << "one keeper serves the clipboard";
        const std::string targets = desktop_.clipboardAs("TARGETS").output;
        for (const auto& [target, bytes] : before) {
            SCOPED_TRACE(target);
            EXPECT_NE(targets.find(target), std::string::npos) << targets;
            const CommandResult after = desktop_.clipboardAs(target);
            EXPECT_EQ(after.exitCode, 0);
            EXPECT_EQ(after.output.size(), bytes.size());
            EXPECT_TRUE(after.output == bytes) << "the same bytes";
        }
        TestClipboardProgram elsewhere(TestClipboardProgram::Role::owner,
                                       {{"UTF8_STRING", "copied elsewhere afterwards"}});
        ASSERT_TRUE(waitUntil([&] { return elsewhere.ready(); }, deadline));
        EXPECT_TRUE(waitUntil(
            [&] { return desktop_.session().processesOf(QUILLMARK_KEEPER).empty(); }, deadline))
            << "the keeper outlived its clipboard";
    }

    QuillmarkDesktop desktop_;
    std::uint32_t editor_ = 0;
};

std::string caseName(const ::testing::TestParamInfo<ClipboardAfterQuit::ParamType>& info) {
    const char* managers[] = {"noManager", "copyq", "parcellite"};
    return std::string(managers[static_cast<int>(std::get<0>(info.param))]) +
           (std::get<1>(info.param) == Quit::menu ? "_menu" : "_sigterm");
}

TEST_P(ClipboardAfterQuit, TheUsersClipboardOutlivesQuillmarkByteForByte) {
    const Quit quit = std::get<1>(GetParam());
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const TargetData before = usersClipboard(desktop_.session(), round);
        ASSERT_GT(before[2].second.size(), 300'000u);
        const auto user = userCopies(before);
        const std::size_t startFrom = desktop_.logSize();
        ASSERT_TRUE(desktop_.startQuillmark()) << desktop_.logs();
        if (quit == Quit::menu) {
            ASSERT_TRUE(waitUntil([&] { return desktop_.trayIconCentre().has_value(); }, deadline))
                << "no icon in the tray";
        }
        ASSERT_NO_FATAL_FAILURE(selectForTheCopyChord());

        const std::size_t logFrom = desktop_.logSize();
        ASSERT_TRUE(desktop_.key("super+shift+r"));
        ASSERT_TRUE(waitUntil(
            [&] {
                return desktop_.logSince(logFrom).find(" words via pasteboard") !=
                       std::string::npos;
            },
            deadline))
            << desktop_.logSince(logFrom);
        ASSERT_TRUE(waitUntil([&] { return desktop_.readerPanel().has_value(); }, deadline));
        ASSERT_TRUE(desktop_.key("Escape"));
        ASSERT_TRUE(waitUntil([&] { return !desktop_.readerPanel().has_value(); }, deadline));

        if (quit == Quit::menu) {
            ASSERT_EQ(desktop_.choose(MenuItem::quit), "");
        } else {
            ASSERT_EQ(::kill(desktop_.quillmark().pid(), SIGTERM), 0);
        }
        ASSERT_NO_FATAL_FAILURE(expectEnded());
        EXPECT_EQ(desktop_.logSince(startFrom).find("the clipboard"), std::string::npos)
            << desktop_.logSince(startFrom);
        ASSERT_NO_FATAL_FAILURE(expectKeptThenReleased(before));
    }
}

/// SIGTERM the moment the copy chord's copy lands, mid-capture.
class QuitMidCapture : public ClipboardAfterQuit {};

TEST_P(QuitMidCapture, AQuitTheMomentTheCopyLandsPutsTheClipboardBackAndKeepsIt) {
    int midCapture = 0;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const TargetData before = usersClipboard(desktop_.session(), round);
        const auto user = userCopies(before);
        ASSERT_TRUE(desktop_.startQuillmark()) << desktop_.logs();
        ASSERT_NO_FATAL_FAILURE(selectForTheCopyChord());
        const xcb_window_t usersWindow = desktop_.selectionOwner("CLIPBOARD");
        ASSERT_NE(usersWindow, xcb_window_t{XCB_WINDOW_NONE});

        const std::size_t logFrom = desktop_.logSize();
        ASSERT_TRUE(desktop_.key("super+shift+r"));
        // Asked as fast as the server answers: the capture looks every 50 ms.
        const auto giveUp = std::chrono::steady_clock::now() + deadline;
        while (desktop_.selectionOwner("CLIPBOARD") == usersWindow &&
               std::chrono::steady_clock::now() < giveUp) {
        }
        ASSERT_NE(desktop_.selectionOwner("CLIPBOARD"), usersWindow) << "the chord copied nothing";
        ASSERT_EQ(::kill(desktop_.quillmark().pid(), SIGTERM), 0);

        ASSERT_NO_FATAL_FAILURE(expectEnded());
        ASSERT_NO_FATAL_FAILURE(expectKeptThenReleased(before));
        if (desktop_.logSince(logFrom).find(" words via ") == std::string::npos) {
            ++midCapture;
        }
    }
    // How often the quit came before the capture had finished; the clipboard is kept either way.
    RecordProperty("quitsMidCapture", midCapture);
    std::cout << midCapture << " of " << rounds << " quits came mid-capture\n";
}

INSTANTIATE_TEST_SUITE_P(Managers, QuitMidCapture,
                         ::testing::Values(std::tuple(ClipboardManager::none, Quit::sigterm),
                                           std::tuple(ClipboardManager::parcellite, Quit::sigterm)),
                         caseName);

INSTANTIATE_TEST_SUITE_P(ManagersAndQuits, ClipboardAfterQuit,
                         ::testing::Combine(::testing::Values(ClipboardManager::none,
                                                              ClipboardManager::copyq,
                                                              ClipboardManager::parcellite),
                                            ::testing::Values(Quit::menu, Quit::sigterm)),
                         caseName);

}  // namespace
}  // namespace quillmark
