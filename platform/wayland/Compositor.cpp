/*
 * Decides which desktop runs a Wayland session from two environment values passed in as text, and
 * names the result. The answer rests on the text alone, and the order of the tests settles what
 * happens when more than one would match.
 */
#include "platform/wayland/Compositor.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace quillmark {
namespace {

// Compares whole entries: "ubuntu:GNOME" holds "gnome", while "GNOME-Classic" by itself does not.
bool listHolds(std::string_view list, std::string_view wanted) {
    const auto lower = [](std::string_view text) {
        std::string result(text);
        std::ranges::transform(result, result.begin(),
                               [](unsigned char c) { return std::tolower(c); });
        return result;
    };
    const std::string needle = lower(wanted);
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (lower(list.substr(0, colon)) == needle) {
            return true;
        }
        // The last entry has no colon; an empty list then ends the loop.
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return false;
}

}  // namespace

Compositor compositorOf(std::string_view currentDesktop, std::string_view swaySocket) {
    if (listHolds(currentDesktop, "KDE")) {
        return Compositor::kde;
    }
    if (listHolds(currentDesktop, "GNOME")) {
        return Compositor::gnome;
    }
    // The socket is asked about last, so a desktop that names itself KDE or GNOME wins over it.
    if (listHolds(currentDesktop, "sway") || !swaySocket.empty()) {
        return Compositor::sway;
    }
    return Compositor::other;
}

std::string_view compositorName(Compositor compositor) {
    switch (compositor) {
        case Compositor::sway:
            return "sway";
        case Compositor::kde:
            return "KDE Plasma";
        case Compositor::gnome:
            return "GNOME";
        case Compositor::other:
            break;
    }
    return "another Wayland desktop";
}

}  // namespace quillmark
