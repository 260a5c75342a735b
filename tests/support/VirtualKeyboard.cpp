// quillmark_test_keys COMMANDS DONE: types keys as a keyboard plugged in would, through the
// compositor's own input route: on a wlroots compositor (sway) one virtual keyboard
// (zwp_virtual_keyboard_v1) with the full US keymap, kept for as long as it runs (a keyboard made
// afresh for every key would move the focus's keymap under the clients' feet); on KWin its fake
// input (org_kde_kwin_fake_input, which KWin grants without asking when started with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS=1). It reads lines from the FIFO COMMANDS: in each,
// "+CODE" presses and "-CODE" releases an evdev key code, "sN" waits N ms; the modifiers follow
// from the keymap's state. Once the compositor has taken a line's events it appends a line to
// the file DONE. Exits 1 when the compositor offers no virtual keyboard.
//
// The protocol's interfaces are declared here, from its definition (wlroots'
// virtual-keyboard-unstable-v1), since Debian ships its XML in no package.

#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "fake-input-client-protocol.h"

namespace {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): libwayland's tables
const wl_interface* objectTypes[] = {nullptr, nullptr, nullptr, nullptr};
const wl_message keyboardRequests[] = {
    {"keymap", "uhu", objectTypes},
    {"key", "uuu", objectTypes},
    {"modifiers", "uuuu", objectTypes},
    {"destroy", "", objectTypes},
};
const wl_interface keyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4,
                                        keyboardRequests,          0, nullptr};
const wl_interface* createTypes[] = {&wl_seat_interface, &keyboardInterface};
const wl_message managerRequests[] = {{"create_virtual_keyboard", "on", createTypes}};
const wl_interface managerInterface = {
    "zwp_virtual_keyboard_manager_v1", 1, 1, managerRequests, 0, nullptr};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
    org_kde_kwin_fake_input* fakeInput = nullptr;
};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, "wl_seat") == 0 && globals->seat == nullptr) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, managerInterface.name) == 0) {
        globals->manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &managerInterface, 1));
    } else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 &&
               version >= 4) {
        globals->fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    }
}
void globalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener{global, globalRemove};

std::uint32_t nowMs() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

/// One key through the virtual keyboard, with the modifiers its keymap's state gives.
void typeOnKeyboard(wl_proxy* keyboard, xkb_state* state, std::uint32_t code, bool press) {
    wl_proxy_marshal_flags(keyboard, 1, nullptr, 1, 0, nowMs(), code,
                           press ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    xkb_state_update_key(state, code + 8, press ? XKB_KEY_DOWN : XKB_KEY_UP);
    wl_proxy_marshal_flags(keyboard, 2, nullptr, 1, 0,
                           xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                           xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                           xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                           xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: quillmark_test_keys COMMANDS DONE\n", stderr);
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fputs("quillmark_test_keys: no Wayland display\n", stderr);
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.seat == nullptr || (globals.manager == nullptr && globals.fakeInput == nullptr)) {
        std::fputs("quillmark_test_keys: neither a virtual keyboard nor fake input\n", stderr);
        return 1;
    }
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_state* state = xkb_state_new(keymap);
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const std::size_t size = std::strlen(text) + 1;
    const int fd = ::memfd_create("quillmark-test-keymap", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, text, size) != static_cast<ssize_t>(size)) {
        return 1;
    }
    wl_proxy* keyboard = nullptr;
    if (globals.manager != nullptr) {
        keyboard = wl_proxy_marshal_flags(globals.manager, 0, &keyboardInterface, 1, 0,
                                          globals.seat, nullptr);
        wl_proxy_marshal_flags(keyboard, 0, nullptr, 1, 0, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                               static_cast<std::uint32_t>(size));
    } else {
        org_kde_kwin_fake_input_authenticate(globals.fakeInput, "quillmark tests", "typing");
    }
    wl_display_roundtrip(display);
    std::ifstream commands(argv[1]);  // the FIFO, held open for writing by the tests
    for (std::string line; std::getline(commands, line);) {
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            if (word[0] == 's') {
                std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(word.substr(1))));
                continue;
            }
            const bool press = word[0] == '+';
            const auto code = static_cast<std::uint32_t>(std::stoi(word.substr(1)));
            if (keyboard != nullptr) {
                typeOnKeyboard(keyboard, state, code, press);
            } else {
                org_kde_kwin_fake_input_keyboard_key(
                    globals.fakeInput, code,
                    press ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
            }
            wl_display_roundtrip(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::ofstream(argv[2], std::ios::app) << line << '\n';
    }
    if (keyboard != nullptr) {
        wl_proxy_marshal_flags(keyboard, 3, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
        wl_proxy_destroy(globals.manager);
    } else {
        org_kde_kwin_fake_input_destroy(globals.fakeInput);
    }
    wl_display_roundtrip(display);
    wl_proxy_destroy(reinterpret_cast<wl_proxy*>(globals.seat));
    wl_registry_destroy(registry);
    ::close(fd);
    std::free(text);
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    wl_display_disconnect(display);
    return 0;
}
