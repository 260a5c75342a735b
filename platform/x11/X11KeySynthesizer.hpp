#pragma once

// The copy chord on X11: Ctrl+C typed through the XTest extension.

#include <xcb/xcb_keysyms.h>

#include <chrono>
#include <memory>

#include "platform/KeySynthesizer.hpp"
#include "platform/x11/X11Connection.hpp"

namespace quillmark {

/// Types Ctrl+C on a connection of its own. Keys the user still holds would join the chord
/// (the hotkey's modifiers make Ctrl+Shift+Super+C), so it first waits for every key to be up.
/// Whether the focused program may receive the chord at all (a terminal may not) is for the
/// caller to decide.
class X11KeySynthesizer final : public KeySynthesizer {
  public:
    /// How long the user's keys may stay down before the chord is given up.
    static constexpr std::chrono::milliseconds keysUpBound{500};
    /// Between C's press and its release: some programs miss a chord faster than this.
    static constexpr std::chrono::milliseconds pressGap{20};

    /// Connects to $DISPLAY; nothing when no X server answers or it lacks XTest.
    static std::unique_ptr<X11KeySynthesizer> open();

    /// Posts nothing when a key stays down past `keysUpBound` or the keyboard has no C or Ctrl.
    void postCopyChord() override;

  private:
    explicit X11KeySynthesizer(std::unique_ptr<X11Connection> connection);

    bool waitForKeysUp();
    xcb_keycode_t keycodeOf(xcb_keysym_t symbol);
    void fakeKey(std::uint8_t type, xcb_keycode_t key);

    struct FreeKeySymbols {
        void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
    };

    std::unique_ptr<X11Connection> connection_;
    std::unique_ptr<xcb_key_symbols_t, FreeKeySymbols> symbols_;
};

}  // namespace quillmark
