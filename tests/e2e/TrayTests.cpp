// The tray menu as a person uses it, in an XEmbed tray (trayer) and in a StatusNotifierItem host
// (status-notifier-watcher with gtk-sni-tray-standalone), under openbox and under xfwm4: a click
// on the icon opens the menu, the keyboard picks the item.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <tuple>

#include "tests/e2e/QuillmarkDesktop.hpp"
#include "tests/support/TestClipboardPrograms.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;
using WindowManager = X11TestSession::WindowManager;

enum class TrayHost { xembed, statusNotifier };

// Runs each test against one pairing of window manager and tray host. GoogleTest builds a new
// fixture for each run, so no desktop or program state carries over from one pairing to the next.
class TrayOnDesktop : public ::testing::TestWithParam<std::tuple<WindowManager, TrayHost>> {
  protected:
    void SetUp() override {
        const auto [windowManager, host] = GetParam();
        // start() returns its error as text, so comparing with the empty string prints the reason
        // on failure.
        ASSERT_EQ(desktop_.start(windowManager), "");
        // The tray host is started before Quillmark, so the icon has somewhere to appear.
        const bool tray = host == TrayHost::xembed ? desktop_.startXEmbedTray()
                                                   : desktop_.startStatusNotifierTray();
        ASSERT_TRUE(tray) << desktop_.logs();
        // Stored before the launch, so the settings are in place when the program starts.
        desktop_.storePreferences(R"({"hasSeenTour": true})");
        ASSERT_TRUE(desktop_.startQuillmark()) << desktop_.logs();
        // The icon may appear some time after the process starts, and the tests need it there to
        // click on.
        ASSERT_TRUE(waitUntil([&] { return desktop_.trayIconCentre().has_value(); }, deadline))
            << "no icon in the tray";
    }

    void TearDown() override {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, so a desktop that only
        // half started still leaves its logs.
        if (HasFailure()) {
            std::cerr << desktop_.logs() << desktop_.keepScreenshot() << "\n";
        }
    }

    /// Opens the menu with a click on the icon and picks `item` with the keyboard.
    void choose(MenuItem item) { ASSERT_EQ(desktop_.choose(item), ""); }

    QuillmarkDesktop desktop_;
};

// One process serves all three picks, so their order matters: quitting has to come last.
TEST_P(TrayOnDesktop, TheMenuReadsTheClipboardOpensTheSettingsAndQuits) {
    TestClipboardProgram clipboard(TestClipboardProgram::Role::owner,
                                   {{"UTF8_STRING", "Words that only the clipboard holds."}});
    // The clipboard needs its owner before the menu item asks for the text.
    ASSERT_TRUE(waitUntil([&] { return clipboard.ready(); }, deadline));

    // An ASSERT inside choose() only returns from choose(); this wrapper makes its failure end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(choose(MenuItem::readClipboard));
    EXPECT_TRUE(waitUntil([&] { return desktop_.readerPanel().has_value(); }, deadline))
        << "no reader";
    EXPECT_TRUE(desktop_.logLines("words via").empty()) << "no selection was read";
    ASSERT_TRUE(desktop_.key("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !desktop_.readerPanel().has_value(); }, deadline));

    ASSERT_NO_FATAL_FAILURE(choose(MenuItem::settings));
    EXPECT_TRUE(waitUntil([&] { return desktop_.windowTitled("Quillmark Settings").has_value(); },
                          deadline))
        << "no settings window";

    ASSERT_NO_FATAL_FAILURE(choose(MenuItem::quit));
    // The exit code is checked only once the process has ended.
    ASSERT_TRUE(waitUntil([&] { return !desktop_.quillmark().running(); }, deadline));
    EXPECT_EQ(desktop_.quillmark().exitCode(), 0);
}

// GoogleTest needs a unique name for each case, made of letters, digits and underscores, so both
// parameters go into it, joined by an underscore.
std::string caseName(const ::testing::TestParamInfo<TrayOnDesktop::ParamType>& info) {
    const WindowManager windowManager = std::get<0>(info.param);
    const TrayHost host = std::get<1>(info.param);
    return std::string(windowManagerName(windowManager)) +
           (host == TrayHost::xembed ? "_xembed" : "_statusNotifier");
}

// Combine pairs every window manager with every tray host: 2 x 2 gives four runs.
INSTANTIATE_TEST_SUITE_P(
    WindowManagersAndTrays, TrayOnDesktop,
    ::testing::Combine(::testing::Values(WindowManager::openbox, WindowManager::xfwm4),
                       ::testing::Values(TrayHost::xembed, TrayHost::statusNotifier)),
    caseName);

}  // namespace
}  // namespace quillmark
