// sway's binding line, the user's own bindings found in a configuration, and the command a
// binding runs.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/wayland/SwayBindings.hpp"

namespace quillmark {
namespace {

// The line is compared whole because it serves twice: sway runs it as a command, and the person is
// told to add it to the configuration.
TEST(SwayBindings, TheLineBindsThePressWithoutRepeat) {
    EXPECT_EQ(swayBindingLine("Mod4+Shift+r", "quillmark --trigger"),
              "bindsym --no-repeat Mod4+Shift+r exec quillmark --trigger");
}

TEST(SwayBindings, TheUsersBindingOfACombination) {
    // The variables test substitution: $mod is also the beginning of $modifier, so the longer name
    // has to win where it stands. The commented line and the binding inside the mode block must
    // not be found, as neither is in force in the default mode.
    const char* config = R"(# a sway configuration
set $mod Mod4
set $modifier Ctrl
set $term foot
bindsym $mod+Return exec $term
bindsym --release Shift+$mod+R exec grim ~/shot.png
    bindsym $modifier+Mod1+t exec $term
mode "resize" {
    bindsym Super+Shift+x resize shrink width 10px
}
bindsym --no-repeat Mod4+Shift+q exec /usr/bin/quillmark --trigger
# bindsym Mod4+Shift+c reload
)";
    const struct {
        const char* combination;
        std::optional<std::string> command;
    } cases[] = {
        {"Mod4+Return", "exec foot"},
        {"Mod4+Shift+r", "exec grim ~/shot.png"},  // any order, any case, flags skipped
        {"Ctrl+Mod1+t", "exec foot"},              // $modifier is not $mod followed by "ifier"
        {"Control+Alt+t", "exec foot"},
        {"Mod4+Shift+x", std::nullopt},  // the resize mode's, not the default mode's
        {"Mod4+Shift+c", std::nullopt},  // a comment
        {"Mod4+r", std::nullopt},
        {"Mod4+Shift+q", "exec /usr/bin/quillmark --trigger"},
    };
    for (const auto& c : cases) {
        const std::optional<SwayBinding> found = userBinding(config, c.combination);
        // Asserted rather than expected, so that the command is not read from an empty optional
        // when the two disagree.
        ASSERT_EQ(found.has_value(), c.command.has_value()) << c.combination;
        if (found) {
            EXPECT_EQ(found->command, *c.command) << c.combination;
        }
    }
    // The line comes back as written, with $mod unexpanded, so that the person can recognise it in
    // their file; the command above has its variables replaced, as "exec foot" shows for $term.
    EXPECT_EQ(userBinding(config, "Mod4+Shift+r")->line,
              "bindsym --release Shift+$mod+R exec grim ~/shot.png");
}

TEST(SwayBindings, TheTriggerCommandNeedsNoQuoting) {
    EXPECT_EQ(triggerCommand("/usr/bin/quillmark"), "/usr/bin/quillmark --trigger");
    EXPECT_EQ(triggerCommand("/home/me/build-1.0/app/quillmark"),
              "/home/me/build-1.0/app/quillmark --trigger");
    // An empty or relative path, or one with a space or a character special to the shell, falls
    // back to the bare program name, which is then looked up in PATH. The result can thus go into
    // a sway exec line without quotes.
    for (const char* program :
         {"", "quillmark", "/home/me/my build/quillmark", "/tmp/x;reboot/quillmark",
          "/tmp/$(id)/quillmark", "/tmp/a'b/quillmark", "/tmp/a\"b/quillmark"}) {
        EXPECT_EQ(triggerCommand(program), "quillmark --trigger") << program;
    }
}

}  // namespace
}  // namespace quillmark
