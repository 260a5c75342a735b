/*
 * Decides whether an application is a terminal by looking up its window class names in a fixed
 * list; SelectionCapture asks this before it posts the copy chord.
 */
#include "app/TerminalEmulators.hpp"

#include <algorithm>
#include <string>
#include <string_view>

namespace quillmark {
namespace {

/// Window class names (WM_CLASS instance or class), in lower case.
constexpr std::string_view terminalClassNames[] = {
    "alacritty",
    "aterm",
    "com.mitchellh.ghostty",
    "com.raggesilver.blackbox",
    "contour",
    "cool-retro-term",
    "deepin-terminal",
    "eterm",
    "foot",
    "footclient",
    "ghostty",
    "gnome-terminal",
    "gnome-terminal-server",
    "guake",
    "kgx",
    "kitty",
    "konsole",
    "lxterminal",
    "mate-terminal",
    "mlterm",
    "org.codeberg.dnkl.foot",
    "org.gnome.console",
    "org.gnome.ptyxis",
    "org.gnome.terminal",
    "org.wezfurlong.wezterm",
    "ptyxis",
    "qterminal",
    "rio",
    "roxterm",
    "rxvt",
    "sakura",
    "st",
    "st-256color",
    "terminator",
    "terminology",
    "tilda",
    "tilix",
    "urxvt",
    "uxterm",
    "wezterm",
    "wezterm-gui",
    "x-terminal-emulator",
    "xfce4-terminal",
    "xterm",
    "yakuake",
    "zutty",
};

// Changes only A to Z, whatever the locale, and leaves other bytes, such as those of UTF-8 names,
// as they are.
std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

}  // namespace

// One matching name is enough, and an application without class names is no terminal. Names are
// compared whole, so XTerm matches xterm but xterm-dev does not; a list entry with a capital
// letter would never match.
bool isTerminalEmulator(const RunningApplication& application) {
    return std::any_of(application.classNames.begin(), application.classNames.end(),
                       [](const std::string& name) {
                           return std::ranges::find(terminalClassNames, lowerAscii(name)) !=
                                  std::end(terminalClassNames);
                       });
}

}  // namespace quillmark
