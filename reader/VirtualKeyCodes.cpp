#include "reader/VirtualKeyCodes.hpp"

#include <QKeyEvent>

#include <algorithm>
#include <array>

namespace quillmark {
namespace {

/// One key position: its virtual key code, its evdev code and the Qt key it produces on a US
/// layout (0 where Qt has no key of its own for it).
struct KeyPosition {
    std::uint16_t virtualKey;
    std::uint16_t evdev;
    int qtKey;
    bool keypad;
};

/// Every key of a US keyboard that has a virtual key code.
constexpr std::array keyPositions{
    KeyPosition{0, 30, Qt::Key_A, false},
    KeyPosition{1, 31, Qt::Key_S, false},
    KeyPosition{2, 32, Qt::Key_D, false},
    KeyPosition{3, 33, Qt::Key_F, false},
    KeyPosition{4, 35, Qt::Key_H, false},
    KeyPosition{5, 34, Qt::Key_G, false},
    KeyPosition{6, 44, Qt::Key_Z, false},
    KeyPosition{7, 45, Qt::Key_X, false},
    KeyPosition{8, 46, Qt::Key_C, false},
    KeyPosition{9, 47, Qt::Key_V, false},
    KeyPosition{10, 86, 0, false},  // ISO section
    KeyPosition{11, 48, Qt::Key_B, false},
    KeyPosition{12, 16, Qt::Key_Q, false},
    KeyPosition{13, 17, Qt::Key_W, false},
    KeyPosition{14, 18, Qt::Key_E, false},
    KeyPosition{15, 19, Qt::Key_R, false},
    KeyPosition{16, 21, Qt::Key_Y, false},
    KeyPosition{17, 20, Qt::Key_T, false},
    KeyPosition{18, 2, Qt::Key_1, false},
    KeyPosition{19, 3, Qt::Key_2, false},
    KeyPosition{20, 4, Qt::Key_3, false},
    KeyPosition{21, 5, Qt::Key_4, false},
    KeyPosition{22, 7, Qt::Key_6, false},
    KeyPosition{23, 6, Qt::Key_5, false},
    KeyPosition{24, 13, Qt::Key_Equal, false},
    KeyPosition{25, 10, Qt::Key_9, false},
    KeyPosition{26, 8, Qt::Key_7, false},
    KeyPosition{27, 12, Qt::Key_Minus, false},
    KeyPosition{28, 9, Qt::Key_8, false},
    KeyPosition{29, 11, Qt::Key_0, false},
    KeyPosition{30, 27, Qt::Key_BracketRight, false},
    KeyPosition{31, 24, Qt::Key_O, false},
    KeyPosition{32, 22, Qt::Key_U, false},
    KeyPosition{33, 26, Qt::Key_BracketLeft, false},
    KeyPosition{34, 23, Qt::Key_I, false},
    KeyPosition{35, 25, Qt::Key_P, false},
    KeyPosition{36, 28, Qt::Key_Return, false},
    KeyPosition{37, 38, Qt::Key_L, false},
    KeyPosition{38, 36, Qt::Key_J, false},
    KeyPosition{39, 40, Qt::Key_Apostrophe, false},
    KeyPosition{40, 37, Qt::Key_K, false},
    KeyPosition{41, 39, Qt::Key_Semicolon, false},
    KeyPosition{42, 43, Qt::Key_Backslash, false},
    KeyPosition{43, 51, Qt::Key_Comma, false},
    KeyPosition{44, 53, Qt::Key_Slash, false},
    KeyPosition{45, 49, Qt::Key_N, false},
    KeyPosition{46, 50, Qt::Key_M, false},
    KeyPosition{47, 52, Qt::Key_Period, false},
    KeyPosition{48, 15, Qt::Key_Tab, false},
    KeyPosition{49, 57, Qt::Key_Space, false},
    KeyPosition{50, 41, Qt::Key_QuoteLeft, false},
    KeyPosition{51, 14, Qt::Key_Backspace, false},
    KeyPosition{53, 1, Qt::Key_Escape, false},
    KeyPosition{54, 126, Qt::Key_Super_R, false},
    KeyPosition{55, 125, Qt::Key_Super_L, false},
    KeyPosition{56, 42, Qt::Key_Shift, false},
    KeyPosition{57, 58, Qt::Key_CapsLock, false},
    KeyPosition{58, 56, Qt::Key_Alt, false},
    KeyPosition{59, 29, Qt::Key_Control, false},
    KeyPosition{60, 54, 0, false},   // right Shift
    KeyPosition{61, 100, 0, false},  // right Alt
    KeyPosition{62, 97, 0, false},   // right Control
    KeyPosition{64, 187, Qt::Key_F17, false},
    KeyPosition{65, 83, Qt::Key_Period, true},
    KeyPosition{67, 55, Qt::Key_Asterisk, true},
    KeyPosition{69, 78, Qt::Key_Plus, true},
    KeyPosition{71, 69, Qt::Key_NumLock, false},  // keypad Clear, where PC keyboards have Num Lock
    KeyPosition{72, 115, Qt::Key_VolumeUp, false},
    KeyPosition{73, 114, Qt::Key_VolumeDown, false},
    KeyPosition{74, 113, Qt::Key_VolumeMute, false},
    KeyPosition{75, 98, Qt::Key_Slash, true},
    KeyPosition{76, 96, Qt::Key_Enter, true},
    KeyPosition{78, 74, Qt::Key_Minus, true},
    KeyPosition{79, 188, Qt::Key_F18, false},
    KeyPosition{80, 189, Qt::Key_F19, false},
    KeyPosition{81, 117, Qt::Key_Equal, true},
    KeyPosition{82, 82, Qt::Key_0, true},
    KeyPosition{83, 79, Qt::Key_1, true},
    KeyPosition{84, 80, Qt::Key_2, true},
    KeyPosition{85, 81, Qt::Key_3, true},
    KeyPosition{86, 75, Qt::Key_4, true},
    KeyPosition{87, 76, Qt::Key_5, true},
    KeyPosition{88, 77, Qt::Key_6, true},
    KeyPosition{89, 71, Qt::Key_7, true},
    KeyPosition{90, 190, Qt::Key_F20, false},
    KeyPosition{91, 72, Qt::Key_8, true},
    KeyPosition{92, 73, Qt::Key_9, true},
    KeyPosition{96, 63, Qt::Key_F5, false},
    KeyPosition{97, 64, Qt::Key_F6, false},
    KeyPosition{98, 65, Qt::Key_F7, false},
    KeyPosition{99, 61, Qt::Key_F3, false},
    KeyPosition{100, 66, Qt::Key_F8, false},
    KeyPosition{101, 67, Qt::Key_F9, false},
    KeyPosition{103, 87, Qt::Key_F11, false},
    KeyPosition{105, 183, Qt::Key_F13, false},
    KeyPosition{106, 186, Qt::Key_F16, false},
    KeyPosition{107, 184, Qt::Key_F14, false},
    KeyPosition{109, 68, Qt::Key_F10, false},
    KeyPosition{111, 88, Qt::Key_F12, false},
    KeyPosition{113, 185, Qt::Key_F15, false},
    KeyPosition{114, 110, Qt::Key_Insert, false},  // Help, where PC keyboards have Insert
    KeyPosition{115, 102, Qt::Key_Home, false},
    KeyPosition{116, 104, Qt::Key_PageUp, false},
    KeyPosition{117, 111, Qt::Key_Delete, false},
    KeyPosition{118, 62, Qt::Key_F4, false},
    KeyPosition{119, 107, Qt::Key_End, false},
    KeyPosition{120, 60, Qt::Key_F2, false},
    KeyPosition{121, 109, Qt::Key_PageDown, false},
    KeyPosition{122, 59, Qt::Key_F1, false},
    KeyPosition{123, 105, Qt::Key_Left, false},
    KeyPosition{124, 106, Qt::Key_Right, false},
    KeyPosition{125, 108, Qt::Key_Down, false},
    KeyPosition{126, 103, Qt::Key_Up, false},
};

constexpr std::uint32_t x11KeyCodeOffset = 8;

std::optional<std::uint16_t> virtualKeyCodeForQtKey(int qtKey, bool keypad) {
    if (qtKey == 0) {
        return std::nullopt;
    }
    const auto exact = std::ranges::find_if(keyPositions, [&](const KeyPosition& key) {
        return key.qtKey == qtKey && key.keypad == keypad;
    });
    if (exact != keyPositions.end()) {
        return exact->virtualKey;
    }
    // Enter exists only on the keypad, and the arrows may come flagged as keypad keys.
    const auto any = std::ranges::find(keyPositions, qtKey, &KeyPosition::qtKey);
    if (any != keyPositions.end()) {
        return any->virtualKey;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::uint16_t> virtualKeyCodeForX11(std::uint32_t x11KeyCode) {
    if (x11KeyCode < x11KeyCodeOffset) {
        return std::nullopt;
    }
    const auto key =
        std::ranges::find(keyPositions, x11KeyCode - x11KeyCodeOffset, &KeyPosition::evdev);
    if (key == keyPositions.end()) {
        return std::nullopt;
    }
    return key->virtualKey;
}

std::optional<std::uint16_t> virtualKeyCode(const QKeyEvent& event) {
    if (event.nativeScanCode() != 0) {
        return virtualKeyCodeForX11(event.nativeScanCode());
    }
    return virtualKeyCodeForQtKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

}  // namespace quillmark
