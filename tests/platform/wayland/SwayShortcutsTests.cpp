// The hotkey on sway over a recording double of its IPC: the session binding, a change of the
// hotkey, the user's own binding left alone, and sway not answering.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/memory/MemoryUserDefaults.hpp"
#include "platform/wayland/SwayShortcuts.hpp"

namespace quillmark {
namespace {

// An absolute path, so the tests can tell it from the bare "quillmark --trigger" that a person may
// have put in their configuration.
constexpr const char* command = "/usr/bin/quillmark --trigger";

/// sway as its IPC shows it: the configuration it loaded, and every command run.
struct FakeSway {
    // Binds only Mod4+Return, so the default hotkey is free until a test appends a line of its
    // own.
    std::string config = "set $mod Mod4\nbindsym $mod+Return exec foot\n";
    // When false, every request gives nullopt, as if sway could not be reached.
    bool answers = true;
    // Whether sway reports success for a command; a refused command is recorded all the same.
    bool commandsSucceed = true;
    std::vector<std::string> commands;

    SwayRequest request() {
        // Holds a pointer to this fake and reads its fields on each call, so a test can change the
        // configuration or the flags between steps. Requests for the configuration are answered
        // without being recorded, which keeps the commands list to what would alter sway.
        return [this](SwayMessage type, std::string_view payload) -> std::optional<std::string> {
            if (!answers) {
                return std::nullopt;
            }
            if (type == SwayMessage::getConfig) {
                return nlohmann::json{{"config", config}}.dump();
            }
            commands.emplace_back(payload);
            // sway answers with an array holding one result object per command, here
            // [{"success":true}]. The extra braces make the element an object and not a plain
            // pair.
            return nlohmann::json::array({{{"success", commandsSucceed}}}).dump();
        };
    }
};

class SwayShortcutsTest : public ::testing::Test {
  protected:
    void start() {
        shortcuts_ = std::make_unique<SwayShortcuts>(
            store_, [](const std::string&) {}, sway_.request(), command);
        shortcuts_->registerShortcut(std::string(readShortcutName), readShortcutDefault, [] {});
    }
    ShortcutState state() const { return shortcuts_->state(readShortcutName); }
    std::string advice() const { return shortcuts_->advice(readShortcutName).text; }

    // Must outlive shortcuts_, whose destructor may still send an unbindsym through it; being
    // declared first, it is destroyed last.
    FakeSway sway_;
    MemoryUserDefaults store_;
    std::unique_ptr<SwayShortcuts> shortcuts_;
};

// Takes the binding through its whole life. The commands are cleared between steps, so that each
// comparison shows just what that step sent.
TEST_F(SwayShortcutsTest, TheHotkeyIsBoundForTheSessionAndFollowsTheSettings) {
    start();
    EXPECT_EQ(state(), ShortcutState::active);
    EXPECT_EQ(sway_.commands, std::vector<std::string>{"bindsym --no-repeat Mod4+Shift+r exec " +
                                                       std::string(command)});
    EXPECT_EQ(advice(),
              "Bound for this session. To keep it, add this line to ~/.config/sway/config: "
              "bindsym --no-repeat Mod4+Shift+r exec /usr/bin/quillmark --trigger");

    sway_.commands.clear();
    shortcuts_->setShortcut(readShortcutName, Shortcut{14, controlModifier | optionModifier});
    // The old combination is unbound before the new one is bound; left in place, Mod4+Shift+r
    // would go on triggering as well.
    EXPECT_EQ(sway_.commands, (std::vector<std::string>{
                                  "unbindsym Mod4+Shift+r",
                                  "bindsym --no-repeat Ctrl+Mod1+e exec " + std::string(command)}));

    sway_.commands.clear();
    // While a new hotkey is being recorded the binding is lifted, since sway keeps a bound
    // combination from the window that should see it. Ending the recording restores the same
    // binding.
    shortcuts_->setRecording(true);
    EXPECT_EQ(sway_.commands, std::vector<std::string>{"unbindsym Ctrl+Mod1+e"});
    shortcuts_->setRecording(false);
    EXPECT_EQ(sway_.commands.back(),
              "bindsym --no-repeat Ctrl+Mod1+e exec " + std::string(command));

    sway_.commands.clear();
    // Clearing the hotkey unbinds it and binds nothing in its place, and there is no advice left
    // to give.
    shortcuts_->setShortcut(readShortcutName, std::nullopt);
    EXPECT_EQ(sway_.commands, std::vector<std::string>{"unbindsym Ctrl+Mod1+e"});
    EXPECT_EQ(state(), ShortcutState::none);
    EXPECT_EQ(advice(), "");
}

// The binding lives in sway and not in this process, so without the unbind it would still run the
// command after Quillmark has quit.
TEST_F(SwayShortcutsTest, QuittingTakesTheSessionBindingAway) {
    start();
    sway_.commands.clear();
    shortcuts_.reset();
    EXPECT_EQ(sway_.commands, std::vector<std::string>{"unbindsym Mod4+Shift+r"});
}

// The person's line uses $mod and --release, yet it has to be recognised as Mod4+Shift+r. No
// bindsym may be sent, for it would override theirs, and no unbindsym on quitting, for it would
// remove theirs.
TEST_F(SwayShortcutsTest, TheUsersOwnBindingIsNeverReplaced) {
    sway_.config += "bindsym --release $mod+Shift+r exec grim /tmp/shot.png\n";
    start();
    EXPECT_EQ(state(), ShortcutState::heldElsewhere);
    // The message is evaluated only when the check fails, and then the list has a first element,
    // so front() is never called on an empty one.
    EXPECT_TRUE(sway_.commands.empty()) << sway_.commands.front();
    EXPECT_EQ(advice(),
              "Your sway configuration already binds Mod4+Shift+r (bindsym --release "
              "$mod+Shift+r exec grim /tmp/shot.png), and Quillmark leaves it. Choose another "
              "hotkey, or bind one yourself to: /usr/bin/quillmark --trigger");
    shortcuts_.reset();
    EXPECT_TRUE(sway_.commands.empty()) << "nothing of the user's is unbound";
}

// The configured command is the bare program name and differs from the full path given to
// SwayShortcuts, yet it counts as Quillmark's own. The state is active although nothing was sent.
TEST_F(SwayShortcutsTest, ABindingKeptInTheConfigurationIsUsedAsItIs) {
    sway_.config += "bindsym --no-repeat Mod4+Shift+r exec quillmark --trigger\n";
    start();
    EXPECT_EQ(state(), ShortcutState::active);
    EXPECT_TRUE(sway_.commands.empty());
    EXPECT_EQ(advice(),
              "Your sway configuration binds it: bindsym --no-repeat Mod4+Shift+r exec "
              "quillmark --trigger");
}

// First sway gives no answer at all, then it answers but refuses the command. Both must leave the
// hotkey unavailable, and the advice must name the newest combination, Mod4+e.
TEST_F(SwayShortcutsTest, WithoutSwayNothingIsBound) {
    sway_.answers = false;
    start();
    EXPECT_EQ(state(), ShortcutState::unavailable);

    sway_.answers = true;
    sway_.commandsSucceed = false;
    shortcuts_->setShortcut(readShortcutName, readShortcutDefault);
    shortcuts_->setShortcut(readShortcutName, Shortcut{14, commandModifier});
    EXPECT_EQ(state(), ShortcutState::unavailable);
    EXPECT_EQ(advice(),
              "sway did not take the binding. Add this line to ~/.config/sway/config: "
              "bindsym --no-repeat Mod4+e exec /usr/bin/quillmark --trigger");
    // Drops the attempts that were refused, so that whatever the destructor sends would stand
    // alone in the list.
    sway_.commands.clear();
    shortcuts_.reset();
    EXPECT_TRUE(sway_.commands.empty()) << "only what it bound is unbound";
}

}  // namespace
}  // namespace quillmark
