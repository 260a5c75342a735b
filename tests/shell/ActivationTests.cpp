/*
 * Checks which application counts as the last one in front besides Quillmark, and when closing a
 * window turns the regular activation policy back into accessory. The two meet in
 * restoreAccessoryMode(), which may also hand focus back to the remembered application. In-memory
 * versions of the workspace and application play the desktop and record activations and policy
 * changes for comparison. Tests that need a remembered application query it while that application
 * is in front, before bringing Quillmark forward.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/memory/MemoryApplication.hpp"
#include "platform/memory/MemoryWorkspace.hpp"
#include "shell/Activation.hpp"

namespace quillmark {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::int32_t editorPid = 4100;
constexpr std::int32_t browserPid = 4300;
constexpr WindowId settingsWindow = 1;
constexpr WindowId tourWindow = 2;
constexpr WindowId readerPanel = 3;

class ActivationTest : public testing::Test {
  protected:
    ActivationTest() {
        workspace.launch(editor);
        workspace.launch(browser);
        workspace.launch(self);
    }

    const RunningApplication editor{editorPid, "Mousepad", {"mousepad", "Mousepad"}};
    const RunningApplication browser{browserPid, "Firefox", {"Navigator", "firefox-esr"}};
    // Carries the id of the running test process, so bringing it to the front means Quillmark
    // itself is active.
    const RunningApplication self{::getpid(), "Quillmark", {"quillmark", "Quillmark"}};
    MemoryWorkspace workspace;
    MemoryApplication application;
    // Declared last because it is built on the workspace and application above.
    Activation activation{workspace, application};
};

TEST_F(ActivationTest, TheFrontmostOtherApplicationIsRemembered) {
    EXPECT_EQ(activation.frontmostOtherApplication(), std::nullopt);  // nothing in front yet

    workspace.bringToFront(self.processIdentifier);
    EXPECT_EQ(activation.frontmostOtherApplication(), std::nullopt);  // none other ever seen

    workspace.bringToFront(editorPid);
    EXPECT_EQ(activation.frontmostOtherApplication(), editor);
    EXPECT_EQ(activation.lastExternalProcessID(), editorPid);

    workspace.bringToFront(self.processIdentifier);  // our settings window is key
    EXPECT_EQ(activation.frontmostOtherApplication(), editor);

    workspace.bringToFront(browserPid);
    EXPECT_EQ(activation.frontmostOtherApplication(), browser);
    // With nothing in front, the answer falls back to the browser, which has replaced the editor
    // as the remembered one.
    workspace.bringToFront(std::nullopt);
    EXPECT_EQ(activation.frontmostOtherApplication(), browser);
}

TEST_F(ActivationTest, NoneWhenTheRememberedApplicationHasQuit) {
    workspace.bringToFront(editorPid);
    // The result is dropped; the call is made so that the editor is remembered while it is in
    // front.
    activation.frontmostOtherApplication();
    workspace.bringToFront(self.processIdentifier);
    workspace.quit(editorPid);
    EXPECT_EQ(activation.frontmostOtherApplication(), std::nullopt);
    // The id can therefore belong to a process that has ended, whereas frontmostOtherApplication()
    // checks that it still runs.
    EXPECT_EQ(activation.lastExternalProcessID(), editorPid);  // never cleared
}

TEST_F(ActivationTest, ThePolicyStaysRegularWhileATitledWindowIsOpen) {
    application.setActivationPolicy(ActivationPolicy::regular);
    // The two flags are visible and titled, in that order.
    application.putWindow({settingsWindow, true, true});
    application.putWindow({tourWindow, true, true});
    application.putWindow({readerPanel, true, false});  // untitled: never holds the policy

    activation.restoreAccessoryMode(settingsWindow, false);  // the tour is still open
    EXPECT_EQ(application.activationPolicy(), ActivationPolicy::regular);

    application.putWindow({settingsWindow, false, true});  // hidden, kept for reuse
    // The tour is still listed as visible here, yet the policy changes: the window passed in is
    // the one closing and is left out of the check. Settings is hidden and the reader panel
    // untitled, so no window holds the policy.
    activation.restoreAccessoryMode(tourWindow, false);
    EXPECT_EQ(application.activationPolicy(), ActivationPolicy::accessory);
    // Two entries, not three: the earlier call, made with the tour open, changed nothing.
    EXPECT_THAT(application.policyChanges(),
                ElementsAre(ActivationPolicy::regular, ActivationPolicy::accessory));
}

TEST_F(ActivationTest, ReactivationGoesToTheRememberedApplicationAfterTheSwitch) {
    struct Case {
        std::string name;
        bool reactivate;
        bool editorQuits;
        // The complete list of expected activations, so an extra one fails as well.
        std::vector<RunningApplication> activated;
    };
    const Case cases[] = {
        {"requested", true, false, {editor}},
        {"not requested", false, false, {}},
        {"requested, but the application has quit", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own desktop and Activation, because recorded activations and the
        // remembered application would otherwise carry over.
        MemoryWorkspace desk;
        desk.launch(editor);
        desk.launch(self);
        MemoryApplication app;
        Activation one(desk, app);
        desk.bringToFront(editorPid);
        one.frontmostOtherApplication();
        desk.bringToFront(self.processIdentifier);
        app.setActivationPolicy(ActivationPolicy::regular);
        app.putWindow({settingsWindow, true, true});
        // Quits after being remembered, so the stale id is still there when reactivation is
        // requested. The policy must switch all the same.
        if (c.editorQuits) {
            desk.quit(editorPid);
        }

        one.restoreAccessoryMode(settingsWindow, c.reactivate);
        EXPECT_EQ(app.activationPolicy(), ActivationPolicy::accessory);
        EXPECT_EQ(desk.activations(), c.activated);
    }
}

TEST_F(ActivationTest, NoReactivationWhileATitledWindowRemains) {
    workspace.bringToFront(editorPid);
    activation.frontmostOtherApplication();
    application.putWindow({settingsWindow, true, true});
    application.putWindow({tourWindow, true, true});
    // Reactivation is requested and the editor is still running, but the open tour stops both
    // steps: taking focus away would put another application over a window in use.
    activation.restoreAccessoryMode(settingsWindow, true);
    EXPECT_THAT(workspace.activations(), IsEmpty());
    EXPECT_THAT(application.policyChanges(), IsEmpty());
}

}  // namespace
}  // namespace quillmark
