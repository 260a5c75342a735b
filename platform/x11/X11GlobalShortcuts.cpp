/*
 * Turns shortcuts into passive key grabs and runs one when its key is let go. The constructor sets
 * up XKB and finds the Num Lock modifier before any bind(), because the grabs depend on that mask.
 * Key events reach handle() through the Qt socket notifier and readEvents(); a press is remembered
 * in pressed_ and the matching release reports it. A remapped keyboard or a lost connection leads
 * to rebindAll(), after the mask has been looked up afresh or the grabs dropped.
 */
#include "platform/x11/X11GlobalShortcuts.hpp"

#include "platform/x11/XcbXkb.hpp"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>

#include "platform/KeyCodes.hpp"
#include "text/Text.hpp"

namespace quillmark {
namespace {

/// The character that `keysym` types when it is a visible one; none for the others (function
/// keys, Space, Return, dead keys).
std::optional<char32_t> keysymCharacter(xcb_keysym_t keysym) {
    const char32_t c = xkb_keysym_to_utf32(keysym);
    // xkb gives 0 for a keysym without a character, which the first test catches along with
    // controls and Space; the second drops Delete, the C1 controls and the no-break space (0xa0).
    if (c <= 0x20 || (c >= 0x7f && c <= 0xa0)) {
        return std::nullopt;
    }
    return c;
}

constexpr xcb_keysym_t numLockKeysym = 0xff7f;
constexpr std::uint16_t modifierMasks = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK |
                                        XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_2 |
                                        XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

// Command becomes Mod4 and Option Mod1, so Command+Shift gives 0x40 | 0x01 = 0x41. Bits other than
// these four are ignored.
std::uint16_t x11Modifiers(std::uint32_t carbonModifiers) {
    std::uint16_t mask = 0;
    if ((carbonModifiers & commandModifier) != 0) {
        mask |= XCB_MOD_MASK_4;
    }
    if ((carbonModifiers & shiftModifier) != 0) {
        mask |= XCB_MOD_MASK_SHIFT;
    }
    if ((carbonModifiers & optionModifier) != 0) {
        mask |= XCB_MOD_MASK_1;
    }
    if ((carbonModifiers & controlModifier) != 0) {
        mask |= XCB_MOD_MASK_CONTROL;
    }
    return mask;
}

}  // namespace

X11GlobalShortcuts::X11GlobalShortcuts(UserDefaults& store, Warn warn)
    : GlobalShortcuts(store, std::move(warn)), connection_(X11Connection::open()) {
    if (!connection_) {
        this->warn("no X display: global shortcuts are off");
        return;
    }
    setUpXkb();
    lookUpNumLock();
    connection_->setEventHandler([this](const xcb_generic_event_t& event) { handle(event); });
    notifier_ =
        std::make_unique<QSocketNotifier>(connection_->fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

// Members go in reverse order: the notifier stops watching the descriptor before the connection
// closes it. Closing also ends the grabs at the server.
X11GlobalShortcuts::~X11GlobalShortcuts() = default;

ShortcutState X11GlobalShortcuts::bind(const std::string& name, const Shortcut& shortcut) {
    // The old grab of this name goes first, even if the new one then fails.
    unbind(name);
    if (!connection_ || connection_->broken()) {
        return ShortcutState::unavailable;
    }
    xcb_connection_t* connection = connection_->get();
    const auto* setup = xcb_get_setup(connection);
    const auto key = keyPositionForVirtualKey(shortcut.carbonKeyCode);
    if (!key || x11KeyCode(*key) < setup->min_keycode || x11KeyCode(*key) > setup->max_keycode) {
        return ShortcutState::unavailable;
    }
    Grab grab{
        static_cast<xcb_keycode_t>(x11KeyCode(*key)), x11Modifiers(shortcut.carbonModifiers), {}};
    // An X grab matches the exact modifier state, so each lock state needs its own. With Num Lock
    // on Mod2 (0x10) these are 0, 0x02, 0x10 and 0x12; with a mask of 0 duplicates drop out and 0
    // and 0x02 remain.
    for (const std::uint16_t locks :
         {std::uint16_t{0}, std::uint16_t{XCB_MOD_MASK_LOCK}, numLockMask_,
          static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLockMask_)}) {
        if (std::ranges::find(grab.lockCombinations, locks) == grab.lockCombinations.end()) {
            grab.lockCombinations.push_back(locks);
        }
    }
    std::vector<xcb_void_cookie_t> cookies;
    for (const auto locks : grab.lockCombinations) {
        cookies.push_back(xcb_grab_key_checked(connection, 0, connection_->root(),
                                               grab.modifiers | locks, grab.keyCode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    auto state = ShortcutState::active;
    for (const auto cookie : cookies) {
        if (const XcbReply<xcb_generic_error_t> error{xcb_request_check(connection, cookie)}) {
            // BadAccess outranks other errors: it replaces an earlier one and is not replaced by a
            // later one.
            if (state == ShortcutState::active || error->error_code == XCB_ACCESS) {
                state = error->error_code == XCB_ACCESS ? ShortcutState::heldElsewhere
                                                        : ShortcutState::unavailable;
            }
        }
    }
    // Events read while waiting for the answers are queued inside xcb, where the socket
    // notifier cannot see them.
    QMetaObject::invokeMethod(
        notifier_.get(), [this] { readEvents(); }, Qt::QueuedConnection);
    if (state != ShortcutState::active) {
        // Some combinations may have been granted although another was refused; they are released
        // so that a failed shortcut holds nothing.
        ungrab(grab);
        return state;
    }
    grabs_.insert_or_assign(name, std::move(grab));
    return ShortcutState::active;
}

void X11GlobalShortcuts::unbind(const std::string& name) {
    const auto found = grabs_.find(name);
    if (found == grabs_.end()) {
        return;
    }
    ungrab(found->second);
    // If the name is soon bound to the same key again, a pending release would otherwise still
    // count as this shortcut's.
    if (pressed_ == name) {
        pressed_.reset();
    }
    grabs_.erase(found);
}

// Uses the combinations stored at grab time, because numLockMask_ may have changed since. The
// flush sends the requests now, as no reply is waited for.
void X11GlobalShortcuts::ungrab(const Grab& grab) {
    for (const auto locks : grab.lockCombinations) {
        xcb_ungrab_key(connection_->get(), grab.keyCode, connection_->root(),
                       grab.modifiers | locks);
    }
    connection_->flush();
}

void X11GlobalShortcuts::readEvents() {
    // A disabled notifier marks a lost connection. A call queued by bind() can still arrive then,
    // and must not warn and rebind a second time.
    if (!notifier_->isEnabled()) {
        return;
    }
    connection_->dispatchQueued();
    if (connection_->broken()) {
        notifier_->setEnabled(false);
        // Cleared before rebindAll(), so that unbind() finds no grabs to release on the dead
        // connection; bind() then answers unavailable.
        grabs_.clear();
        warn("lost the connection to the X server: global shortcuts are off");
        rebindAll();
    }
}

void X11GlobalShortcuts::handle(const xcb_generic_event_t& event) {
    switch (eventType(event)) {
        case XCB_KEY_PRESS: {
            const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(event);
            // Drops pointer-button bits and the lock modifiers, leaving what Grab::modifiers
            // holds: Command+Shift with Num Lock on Mod2 arrives as 0x51 and becomes 0x41.
            const auto modifiers = static_cast<std::uint16_t>(press.state & modifierMasks &
                                                              ~(XCB_MOD_MASK_LOCK | numLockMask_));
            for (const auto& [name, grab] : grabs_) {
                if (grab.keyCode == press.detail && grab.modifiers == modifiers) {
                    pressed_ = name;
                }
            }
            break;
        }
        case XCB_KEY_RELEASE: {
            const auto& release = reinterpret_cast<const xcb_key_release_event_t&>(event);
            if (!pressed_) {
                break;
            }
            const auto grab = grabs_.find(*pressed_);
            // Only the key is compared, so the shortcut still runs when the modifiers were let go
            // before it.
            if (grab != grabs_.end() && grab->second.keyCode == release.detail) {
                // pressed_ is cleared and the name copied before released() runs, so a handler
                // that binds or unbinds shortcuts cannot pull either from under it.
                const std::string name = *std::exchange(pressed_, std::nullopt);
                released(name);
            }
            break;
        }
        case XCB_MAPPING_NOTIFY: {
            const auto& mapping = reinterpret_cast<const xcb_mapping_notify_event_t&>(event);
            if (mapping.request != XCB_MAPPING_POINTER) {
                lookUpNumLock();
                rebindAll();
            }
            break;
        }
        default:
            if (xkbEventBase_ != 0 && eventType(event) == xkbEventBase_) {
                // Every XKB event shares one code; the second byte says which it is.
                const auto kind =
                    reinterpret_cast<const xcb_xkb_map_notify_event_t&>(event).xkbType;
                if (kind == XCB_XKB_MAP_NOTIFY || kind == XCB_XKB_NEW_KEYBOARD_NOTIFY) {
                    lookUpNumLock();
                    rebindAll();
                }
            }
            break;
    }
}

std::optional<std::string> X11GlobalShortcuts::keyLabel(std::uint32_t carbonKeyCode) const {
    const auto key = keyPositionForVirtualKey(carbonKeyCode);
    if (!connection_ || !key || key->kind != KeyKind::ordinary) {
        return std::nullopt;
    }
    xcb_connection_t* connection = connection_->get();
    const auto keyCode = static_cast<xcb_keycode_t>(x11KeyCode(*key));
    const auto mappingCookie = xcb_get_keyboard_mapping(connection, keyCode, 1);
    const auto stateCookie = xcb_xkb_get_state(connection, XCB_XKB_ID_USE_CORE_KBD);
    const XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(
        xcb_get_keyboard_mapping_reply(connection, mappingCookie, nullptr));
    const XcbReply<xcb_xkb_get_state_reply_t> state(
        xkbEventBase_ == 0 ? nullptr : xcb_xkb_get_state_reply(connection, stateCookie, nullptr));
    if (!mapping) {
        return std::nullopt;
    }
    // The core mapping holds two levels per group: the group in use starts at its double.
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int count = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    // For group 1 first is 2, the unshifted keysym of the second group. Without a state reply
    // group 0 is taken, and an absent or empty entry falls back to the key's first keysym.
    const std::ptrdiff_t first = std::ptrdiff_t{2} * (state ? state->group : 0);
    xcb_keysym_t keysym = first < count ? keysyms[first] : 0;
    if (keysym == 0 && count > 0) {
        keysym = keysyms[0];
    }
    const auto character = keysymCharacter(keysym);
    if (!character) {
        return std::nullopt;
    }
    return toUpperRoot(utf8Of(*character));
}

void X11GlobalShortcuts::setUpXkb() {
    xcb_connection_t* connection = connection_->get();
    const auto* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
    const XcbReply<xcb_xkb_use_extension_reply_t> use(
        extension == nullptr || extension->present == 0
            ? nullptr
            : xcb_xkb_use_extension_reply(
                  connection,
                  xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
                  nullptr));
    if (!use || use->supported == 0) {
        warn("the X server has no XKB: holding a shortcut may fire it again");
        return;
    }
    xkbEventBase_ = extension->first_event;
    // Without this flag a held key sends a release before each repeated press, and each of those
    // releases would run the shortcut. The reply shows whether the server took it up.
    const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const XcbReply<xcb_xkb_per_client_flags_reply_t> flags(xcb_xkb_per_client_flags_reply(
        connection,
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0),
        nullptr));
    if (!flags || (flags->value & flag) == 0) {
        warn("the X server cannot report held keys: holding a shortcut may fire it again");
    }
    // A client of XKB hears of remapping through XKB's events only, not MappingNotify.
    const std::uint16_t events =
        XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    const std::uint16_t mapParts = XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;
    xcb_xkb_select_events(connection, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, mapParts,
                          mapParts, nullptr);
    connection_->flush();
}

void X11GlobalShortcuts::lookUpNumLock() {
    xcb_connection_t* connection = connection_->get();
    const auto* setup = xcb_get_setup(connection);
    const auto keyboardCookie = xcb_get_keyboard_mapping(
        connection, setup->min_keycode,
        static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1));
    const auto modifierCookie = xcb_get_modifier_mapping(connection);
    const XcbReply<xcb_get_keyboard_mapping_reply_t> keyboard(
        xcb_get_keyboard_mapping_reply(connection, keyboardCookie, nullptr));
    const XcbReply<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(connection, modifierCookie, nullptr));
    // Reset first: if a reply fails or no key has Num Lock, the mask stays 0 and bind() grabs only
    // with and without Caps Lock.
    numLockMask_ = 0;
    if (!keyboard || !modifiers || keyboard->keysyms_per_keycode == 0) {
        return;
    }
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(keyboard.get());
    const int keysymCount = xcb_get_keyboard_mapping_keysyms_length(keyboard.get());
    const auto isNumLock = [&](xcb_keycode_t keyCode) {
        // keysyms is a flat table with one row per keycode: with min_keycode 8 and 7 keysyms per
        // key, keycode 77 starts at (77 - 8) * 7 = 483. The check below also rejects keycode 0,
        // which fills unused modifier slots.
        const int first = (keyCode - setup->min_keycode) * keyboard->keysyms_per_keycode;
        if (keyCode < setup->min_keycode || first >= keysymCount) {
            return false;
        }
        return std::find(keysyms + first, keysyms + first + keyboard->keysyms_per_keycode,
                         numLockKeysym) != keysyms + first + keyboard->keysyms_per_keycode;
    };
    const xcb_keycode_t* keyCodes = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const int perModifier = modifiers->keycodes_per_modifier;
    // The rows run Shift, Lock, Control, Mod1 to Mod5, in the order of the mask bits, so a match
    // in row 4 gives 1 << 4 = 0x10, which is Mod2. If several rows match, the last one wins.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (isNumLock(keyCodes[modifier * perModifier + i])) {
                numLockMask_ = static_cast<std::uint16_t>(1U << modifier);
            }
        }
    }
}

}  // namespace quillmark
