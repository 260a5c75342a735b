/*
 * Checks how a shortcut, a virtual key code with a mask of modifiers, is stored as JSON, written
 * as text, and accepted or refused for recording, and how virtual key codes map to X11 key codes.
 * The tables pair inputs with expected results, and SCOPED_TRACE names the row that failed. The
 * key code tests look each key up in both directions, so a code that maps out but not back fails.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/KeyCodes.hpp"
#include "platform/Shortcut.hpp"

namespace quillmark {
namespace {

// Virtual key codes, in the same numbering as the virtualKey column of the key code table below,
// where 15 is R and 96 is F5.
constexpr std::uint32_t keyR = 15;
constexpr std::uint32_t keyK = 40;
constexpr std::uint32_t keySpace = 49;
constexpr std::uint32_t keyF5 = 96;
constexpr std::uint32_t keyLeft = 123;
constexpr std::uint32_t keyShift = 56;

TEST(StoredShortcut, HasTheStoredFormExactly) {
    EXPECT_EQ(shortcutDefaultsKey(readShortcutName), "readShortcut");
    // Compared as exact text: another member order or added spaces would fail here, though
    // decodeShortcut accepts both. The 768 is Super and Shift together, as the text test shows for
    // the same default.
    EXPECT_EQ(encodeShortcut(readShortcutDefault), R"({"carbonKeyCode":15,"carbonModifiers":768})");
    EXPECT_EQ(decodeShortcut(encodeShortcut(Shortcut{keyF5, 0})), (Shortcut{keyF5, 0}));
}

// Both members must be there as whole numbers from 0 up that fit 32 bits: 4294967296 is 2 to the
// power 32, one too many. Order, spaces and extra members do not matter. Key code 0 is a real key,
// A, so it must not be taken for a missing one.
TEST(StoredShortcut, DecodesOnlyAnObjectOfTwoCounts) {
    struct Case {
        std::string text;
        std::optional<Shortcut> shortcut;
    };
    const Case cases[] = {
        {R"({"carbonKeyCode":15,"carbonModifiers":768})", Shortcut{15, 768}},
        {R"( { "carbonModifiers" : 4096 , "carbonKeyCode" : 0, "other": [1] } )",
         Shortcut{0, 4096}},
        {R"({"carbonKeyCode":15})", std::nullopt},
        {R"({"carbonKeyCode":-1,"carbonModifiers":768})", std::nullopt},
        {R"({"carbonKeyCode":15.5,"carbonModifiers":768})", std::nullopt},
        {R"({"carbonKeyCode":"15","carbonModifiers":768})", std::nullopt},
        {R"({"carbonKeyCode":15,"carbonModifiers":4294967296})", std::nullopt},
        {R"([15,768])", std::nullopt},
        {"false", std::nullopt},
        {"{\"carbonKeyCode\":15,", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, shortcut] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(decodeShortcut(text), shortcut);
    }
}

// Combining flags keeps no order, so the order in the text comes from shortcutText alone. A key
// code without a name is written as its number, as in "Key 200".
TEST(ShortcutText, WritesModifiersInTheDesktopsOrder) {
    struct Case {
        Shortcut shortcut;
        std::string text;
    };
    const Case cases[] = {
        {readShortcutDefault, "Super+Shift+R"},
        {{keySpace, controlModifier | optionModifier}, "Ctrl+Alt+Space"},
        {{keyK, shiftModifier | optionModifier | controlModifier | commandModifier},
         "Super+Ctrl+Alt+Shift+K"},
        {{keyF5, 0}, "F5"},
        {{200, commandModifier}, "Super+Key 200"},
    };
    for (const auto& [shortcut, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(shortcutText(shortcut), text);
    }
}

// Shift alone is not enough, even for an arrow key, while F5 passes with no modifier at all. Super
// does not help when the key is itself a modifier, such as Shift, or has no name, such as 200.
TEST(RecordableShortcut, NeedsSuperCtrlOrAltExceptForFunctionKeys) {
    struct Case {
        Shortcut shortcut;
        bool recordable;
    };
    const Case cases[] = {
        {{keyR, 0}, false},
        {{keyR, shiftModifier}, false},  // would take capital R away from everyone
        {{keyLeft, shiftModifier}, false},
        {{keyR, commandModifier}, true},
        {readShortcutDefault, true},
        {{keySpace, controlModifier | optionModifier}, true},
        {{keyF5, 0}, true},
        {{keyF5, shiftModifier}, true},
        {{keyShift, commandModifier}, false},
        {{200, commandModifier}, false},
    };
    for (const auto& [shortcut, recordable] : cases) {
        SCOPED_TRACE(shortcutText(shortcut));
        EXPECT_EQ(isRecordableShortcut(shortcut), recordable);
    }
}

TEST(KeyCodes, MapVirtualKeysToX11KeyCodesAndBack) {
    struct Case {
        std::uint32_t virtualKey;
        std::uint32_t x11KeyCode;  // as `xmodmap -pk` lists them for a pc105 keyboard
        std::string_view name;
    };
    const Case cases[] = {
        {0, 38, "A"},
        {15, 27, "R"},
        {29, 19, "0"},
        {36, 36, "Return"},
        {48, 23, "Tab"},
        {49, 65, "Space"},
        {50, 49, "`"},
        {51, 22, "Backspace"},
        {53, 9, "Escape"},
        {43, 59, ","},
        {96, 71, "F5"},
        {122, 67, "F1"},
        {111, 96, "F12"},
        {117, 119, "Delete"},
        {123, 113, "Left"},
        {126, 111, "Up"},
        {76, 104, "Keypad Enter"},
        {82, 90, "Keypad 0"},
        {10, 94, "<"},
    };
    for (const auto& [virtualKey, x11, name] : cases) {
        SCOPED_TRACE(name);
        const auto key = keyPositionForVirtualKey(virtualKey);
        // Ends the whole test rather than this row, since the lines below dereference the key.
        ASSERT_TRUE(key);
        EXPECT_EQ(x11KeyCode(*key), x11);
        EXPECT_EQ(key->name, name);
        ASSERT_TRUE(keyPositionForX11(x11));
        EXPECT_EQ(keyPositionForX11(x11)->virtualKey, virtualKey);
    }
    EXPECT_FALSE(keyPositionForVirtualKey(52));  // no key has this code
    // X11 key codes start at 8, so neither 0 nor 7 can be a key.
    EXPECT_FALSE(keyPositionForX11(0));
    EXPECT_FALSE(keyPositionForX11(7));
}

TEST(KeyCodes, EveryPositionHasOneCodeEachWay) {
    std::set<std::uint32_t> x11Codes;
    // Counted so that a key added to or lost from the mapping fails the test, even when the
    // remaining keys still map both ways.
    int positions = 0;
    for (std::uint32_t virtualKey = 0; virtualKey < 256; ++virtualKey) {
        const auto key = keyPositionForVirtualKey(virtualKey);
        if (!key) {
            continue;
        }
        ++positions;
        SCOPED_TRACE(key->name);
        // insert() reports false in `second` when the code is already in the set, which means an
        // earlier virtual key had the same X11 code.
        EXPECT_TRUE(x11Codes.insert(x11KeyCode(*key)).second) << "two keys at one X11 key code";
        EXPECT_EQ(keyPositionForX11(x11KeyCode(*key))->virtualKey, virtualKey);
        EXPECT_FALSE(key->name.empty());
    }
    // 26 letters, 10 digits, 11 punctuation keys, 20 function keys, 17 keypad keys, 11
    // editing keys (Return to Page Down), 4 arrows, 3 volume keys, 10 modifiers and locks, and
    // the ISO key beside the left Shift.
    EXPECT_EQ(positions, 113);
}

}  // namespace
}  // namespace quillmark
