// quillmark_test_keys COMMANDS DONE: types keys on a wlroots compositor (sway) through one
// virtual keyboard (zwp_virtual_keyboard_v1) with the full US keymap, kept for as long as it
// runs, as a keyboard plugged in would be (a keyboard made afresh for every key would move the
// focus's keymap under the clients' feet). It reads lines from the FIFO COMMANDS: in each,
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
};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, "wl_seat") == 0 && globals->seat == nullptr) {
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, managerInterface.name) == 0) {
        globals->manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &managerInterface, 1));
    }
}
void globalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener{global, globalRemove};

std::uint32_t nowMs() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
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
    if (globals.seat == nullptr || globals.manager == nullptr) {
        std::fputs("quillmark_test_keys: no virtual keyboard manager\n", stderr);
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
    auto* keyboard =
        wl_proxy_marshal_flags(globals.manager, 0, &keyboardInterface, 1, 0, globals.seat, nullptr);
    wl_proxy_marshal_flags(keyboard, 0, nullptr, 1, 0, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                           static_cast<std::uint32_t>(size));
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
            wl_proxy_marshal_flags(
                keyboard, 1, nullptr, 1, 0, nowMs(), code,
                press ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
            xkb_state_update_key(state, code + 8, press ? XKB_KEY_DOWN : XKB_KEY_UP);
            wl_proxy_marshal_flags(keyboard, 2, nullptr, 1, 0,
                                   xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                                   xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                                   xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                                   xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
            wl_display_roundtrip(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::ofstream(argv[2], std::ios::app) << line << '\n';
    }
    wl_proxy_marshal_flags(keyboard, 3, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_display_roundtrip(display);
    wl_proxy_destroy(globals.manager);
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
