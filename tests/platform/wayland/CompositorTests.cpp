// Which Wayland desktop a session runs, and the names its hotkey routes give a combination.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/wayland/Compositor.hpp"
#include "platform/wayland/KeyNames.hpp"

namespace quillmark {
namespace {

// Each row pairs the two inputs with the desktop they must give. The desktop name is a
// colon-separated list compared entry by entry and without regard to case, so "ubuntu:GNOME" and
// "gnome" both give gnome, while "GNOME-Flashback:Unity" has no entry equal to GNOME and gives
// other. With an empty name, a sway socket is enough for sway.
TEST(Compositor, TheSessionsDesktopFromItsEnvironment) {
    const struct {
        const char* currentDesktop;
        const char* swaySocket;
        Compositor compositor;
    } cases[] = {
        {"KDE", "", Compositor::kde},
        {"ubuntu:GNOME", "", Compositor::gnome},
        {"gnome", "", Compositor::gnome},
        {"sway", "", Compositor::sway},
        {"", "/run/user/1000/sway-ipc.1000.42.sock", Compositor::sway},
        {"Hyprland", "", Compositor::other},
        {"GNOME-Flashback:Unity", "", Compositor::other},  // whole names only
        {"", "", Compositor::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compositorOf(c.currentDesktop, c.swaySocket), c.compositor)
            << c.currentDesktop << " / " << c.swaySocket;
    }
}

// One shortcut, a key code with its modifier bits, must come out in two spellings: sway's "Mod4"
// and "Mod1" are the portal's "LOGO" and "ALT", while the key's own name is the same in both. Code
// 200 has no name, so both functions give nullopt rather than modifiers with no key.
TEST(KeyNames, CombinationsInSwaysAndThePortalsForms) {
    const struct {
        Shortcut shortcut;
        std::optional<std::string> sway;
        std::optional<std::string> portal;
    } cases[] = {
        {readShortcutDefault, "Mod4+Shift+r", "LOGO+SHIFT+r"},
        {{49, controlModifier | optionModifier}, "Ctrl+Mod1+space", "CTRL+ALT+space"},
        {{96, 0}, "F5", "F5"},
        {{43, commandModifier}, "Mod4+comma", "LOGO+comma"},
        {{18, controlModifier | shiftModifier}, "Ctrl+Shift+1", "CTRL+SHIFT+1"},
        {{200, commandModifier}, std::nullopt, std::nullopt},  // off the key table
    };
    for (const auto& c : cases) {
        // The key code tells the rows apart when one fails, as no two rows with literal codes
        // share one.
        EXPECT_EQ(swayCombination(c.shortcut), c.sway) << c.shortcut.carbonKeyCode;
        EXPECT_EQ(portalTrigger(c.shortcut), c.portal) << c.shortcut.carbonKeyCode;
    }
}

}  // namespace
}  // namespace quillmark
