/*
 * Types Ctrl+C into whichever program has the focus, by faking key events through XTest on a
 * private X connection. An object exists only once the server has confirmed the extension. To post
 * the chord it looks up both keycodes, polls the server's keymap until no key is down, and only
 * then sends the presses and releases, so a failure at either earlier stage leaves nothing typed.
 */
#include "platform/x11/X11KeySynthesizer.hpp"

#include <xcb/xtest.h>

#include <algorithm>
#include <thread>

#include "platform/x11/XcbPointers.hpp"

namespace quillmark {
namespace {

constexpr xcb_keysym_t controlLeftSymbol = 0xffe3;  // XK_Control_L
constexpr xcb_keysym_t letterCSymbol = 0x0063;      // XK_c
constexpr auto keysUpPollInterval = std::chrono::milliseconds(10);

}  // namespace

std::unique_ptr<X11KeySynthesizer> X11KeySynthesizer::open() {
    auto connection = X11Connection::open();
    if (!connection) {
        return nullptr;
    }
    // The reply belongs to xcb's own cache and must not be freed; `present` is 0 when the server
    // lacks the extension.
    const xcb_query_extension_reply_t* const xtest =
        xcb_get_extension_data(connection->get(), &xcb_test_id);
    if (xtest == nullptr || xtest->present == 0) {
        return nullptr;
    }
    return std::unique_ptr<X11KeySynthesizer>(new X11KeySynthesizer(std::move(connection)));
}

X11KeySynthesizer::X11KeySynthesizer(std::unique_ptr<X11Connection> connection)
    : connection_(std::move(connection)), symbols_(xcb_key_symbols_alloc(connection_->get())) {}

void X11KeySynthesizer::postCopyChord() {
    const xcb_keycode_t control = keycodeOf(controlLeftSymbol);
    const xcb_keycode_t letterC = keycodeOf(letterCSymbol);
    if (control == 0 || letterC == 0 || !waitForKeysUp()) {
        return;
    }
    fakeKey(XCB_KEY_PRESS, control);
    fakeKey(XCB_KEY_PRESS, letterC);
    connection_->dispatchPending();
    std::this_thread::sleep_for(pressGap);
    // Released in reverse, so that Ctrl is still down for the whole of C's press.
    fakeKey(XCB_KEY_RELEASE, letterC);
    fakeKey(XCB_KEY_RELEASE, control);
    connection_->dispatchPending();
}

bool X11KeySynthesizer::waitForKeysUp() {
    const Deadline deadline = deadlineIn(keysUpBound);
    for (;;) {
        const XcbReply<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(
            connection_->get(), xcb_query_keymap(connection_->get()), nullptr));
        if (!keymap) {
            return false;
        }
        // The keymap is 32 bytes with one bit per keycode: keycode 38 is bit 6 of byte 4, so a
        // single held key makes its byte non-zero.
        if (std::ranges::all_of(keymap->keys, [](std::uint8_t bits) { return bits == 0; })) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(keysUpPollInterval);
    }
}

xcb_keycode_t X11KeySynthesizer::keycodeOf(xcb_keysym_t symbol) {
    const XcbReply<xcb_keycode_t> keycodes(xcb_key_symbols_get_keycode(symbols_.get(), symbol));
    // 0 can stand for "no such key" because X keycodes start at 8.
    return keycodes ? keycodes.get()[0] : xcb_keycode_t{0};
}

void X11KeySynthesizer::fakeKey(std::uint8_t type, xcb_keycode_t key) {
    xcb_test_fake_input(connection_->get(), type, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
}

}  // namespace quillmark
