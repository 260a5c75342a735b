/*
 * Holds one fixed table of key positions and searches it from either side: by virtual key code for
 * stored shortcuts, or by evdev code for key events. Both public lookups go through the same
 * linear search and differ only in the field they compare; the X11 one first takes the offset off.
 * The table is constant, so the lookups share no changing state and need no order of calls.
 */
#include "platform/KeyCodes.hpp"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <array>

namespace quillmark {
namespace {

// Builds one table row at compile time. A row that gives no kind is ordinary, so function and
// modifier keys must say so.
constexpr KeyPosition key(std::uint16_t virtualKey, std::uint16_t evdev, std::string_view name,
                          KeyKind kind = KeyKind::ordinary) {
    return KeyPosition{virtualKey, evdev, name, kind};
}

// Short names for the kinds, to keep the table's rows readable. The rows run in order of virtual
// key code, but the search does not depend on that. It does depend on each code standing in one
// row, since the first match wins. Names may repeat: "Shift" stands for both the left and the
// right key, so a name does not identify a position.
constexpr auto function = KeyKind::function;
constexpr auto modifier = KeyKind::modifier;

// clang-format off
constexpr std::array keyPositions{
    key(0, KEY_A, "A"),    key(1, KEY_S, "S"),    key(2, KEY_D, "D"),    key(3, KEY_F, "F"),
    key(4, KEY_H, "H"),    key(5, KEY_G, "G"),    key(6, KEY_Z, "Z"),    key(7, KEY_X, "X"),
    key(8, KEY_C, "C"),    key(9, KEY_V, "V"),    key(10, KEY_102ND, "<"), key(11, KEY_B, "B"),
    key(12, KEY_Q, "Q"),   key(13, KEY_W, "W"),   key(14, KEY_E, "E"),   key(15, KEY_R, "R"),
    key(16, KEY_Y, "Y"),   key(17, KEY_T, "T"),   key(18, KEY_1, "1"),   key(19, KEY_2, "2"),
    key(20, KEY_3, "3"),   key(21, KEY_4, "4"),   key(22, KEY_6, "6"),   key(23, KEY_5, "5"),
    key(24, KEY_EQUAL, "="), key(25, KEY_9, "9"), key(26, KEY_7, "7"),   key(27, KEY_MINUS, "-"),
    key(28, KEY_8, "8"),   key(29, KEY_0, "0"),   key(30, KEY_RIGHTBRACE, "]"),
    key(31, KEY_O, "O"),   key(32, KEY_U, "U"),   key(33, KEY_LEFTBRACE, "["),
    key(34, KEY_I, "I"),   key(35, KEY_P, "P"),   key(36, KEY_ENTER, "Return"),
    key(37, KEY_L, "L"),   key(38, KEY_J, "J"),   key(39, KEY_APOSTROPHE, "'"),
    key(40, KEY_K, "K"),   key(41, KEY_SEMICOLON, ";"), key(42, KEY_BACKSLASH, "\\"),
    key(43, KEY_COMMA, ","), key(44, KEY_SLASH, "/"), key(45, KEY_N, "N"), key(46, KEY_M, "M"),
    key(47, KEY_DOT, "."), key(48, KEY_TAB, "Tab"), key(49, KEY_SPACE, "Space"),
    key(50, KEY_GRAVE, "`"), key(51, KEY_BACKSPACE, "Backspace"), key(53, KEY_ESC, "Escape"),
    key(54, KEY_RIGHTMETA, "Super", modifier),  key(55, KEY_LEFTMETA, "Super", modifier),
    key(56, KEY_LEFTSHIFT, "Shift", modifier),  key(57, KEY_CAPSLOCK, "Caps Lock", modifier),
    key(58, KEY_LEFTALT, "Alt", modifier),      key(59, KEY_LEFTCTRL, "Ctrl", modifier),
    key(60, KEY_RIGHTSHIFT, "Shift", modifier), key(61, KEY_RIGHTALT, "Alt", modifier),
    key(62, KEY_RIGHTCTRL, "Ctrl", modifier),   key(64, KEY_F17, "F17", function),
    key(65, KEY_KPDOT, "Keypad ."), key(67, KEY_KPASTERISK, "Keypad *"),
    key(69, KEY_KPPLUS, "Keypad +"), key(71, KEY_NUMLOCK, "Num Lock", modifier),
    key(72, KEY_VOLUMEUP, "Volume Up"), key(73, KEY_VOLUMEDOWN, "Volume Down"),
    key(74, KEY_MUTE, "Mute"), key(75, KEY_KPSLASH, "Keypad /"),
    key(76, KEY_KPENTER, "Keypad Enter"), key(78, KEY_KPMINUS, "Keypad -"),
    key(79, KEY_F18, "F18", function), key(80, KEY_F19, "F19", function),
    key(81, KEY_KPEQUAL, "Keypad ="),
    key(82, KEY_KP0, "Keypad 0"), key(83, KEY_KP1, "Keypad 1"), key(84, KEY_KP2, "Keypad 2"),
    key(85, KEY_KP3, "Keypad 3"), key(86, KEY_KP4, "Keypad 4"), key(87, KEY_KP5, "Keypad 5"),
    key(88, KEY_KP6, "Keypad 6"), key(89, KEY_KP7, "Keypad 7"), key(90, KEY_F20, "F20", function),
    key(91, KEY_KP8, "Keypad 8"), key(92, KEY_KP9, "Keypad 9"),
    key(96, KEY_F5, "F5", function),   key(97, KEY_F6, "F6", function),
    key(98, KEY_F7, "F7", function),   key(99, KEY_F3, "F3", function),
    key(100, KEY_F8, "F8", function),  key(101, KEY_F9, "F9", function),
    key(103, KEY_F11, "F11", function), key(105, KEY_F13, "F13", function),
    key(106, KEY_F16, "F16", function), key(107, KEY_F14, "F14", function),
    key(109, KEY_F10, "F10", function), key(111, KEY_F12, "F12", function),
    key(113, KEY_F15, "F15", function),
    key(114, KEY_INSERT, "Insert"),  // the Help key sits where PC keyboards have Insert
    key(115, KEY_HOME, "Home"), key(116, KEY_PAGEUP, "Page Up"), key(117, KEY_DELETE, "Delete"),
    key(118, KEY_F4, "F4", function), key(119, KEY_END, "End"), key(120, KEY_F2, "F2", function),
    key(121, KEY_PAGEDOWN, "Page Down"), key(122, KEY_F1, "F1", function),
    key(123, KEY_LEFT, "Left"), key(124, KEY_RIGHT, "Right"), key(125, KEY_DOWN, "Down"),
    key(126, KEY_UP, "Up"),
};
// clang-format on

template <class Field>
std::optional<KeyPosition> find(Field field, std::uint32_t value) {
    // The 16-bit field is widened for the comparison and `value` is not cut down, so 65536 does
    // not pass for code 0, which is the A key.
    const auto found = std::ranges::find_if(
        keyPositions, [&](const KeyPosition& position) { return position.*field == value; });
    if (found == keyPositions.end()) {
        return std::nullopt;
    }
    // A copy of the row; its name still views a string literal, so it stays valid for the whole
    // run.
    return *found;
}

}  // namespace

std::optional<KeyPosition> keyPositionForVirtualKey(std::uint32_t virtualKey) {
    // Zero is an ordinary code here (A), not a sign of no key. Gaps in the table, such as 52, give
    // none.
    return find(&KeyPosition::virtualKey, virtualKey);
}

std::optional<KeyPosition> keyPositionForX11(std::uint32_t x11KeyCode) {
    // Without this check the unsigned subtraction would wrap round: 7 - 8 gives 4294967295.
    if (x11KeyCode < x11KeyCodeOffset) {
        return std::nullopt;
    }
    // For R, X11 code 27 gives evdev 19, which is the row with virtual key code 15. Code 8 gives
    // evdev 0, which has no row, so the result is none.
    return find(&KeyPosition::evdev, x11KeyCode - x11KeyCodeOffset);
}

}  // namespace quillmark
