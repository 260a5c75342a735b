/*
 * Checks the way from a key press to a reader command, which has two steps: virtualKeyCode turns
 * the event into a key number, and readerKeyAction turns that number and the finished flag into an
 * action. The first test runs both steps on a table of presses. The other two test the number
 * table alone, at known keys and then over the whole range for duplicates.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include <cstdint>
#include <set>

#include "engine/ReaderKeyAction.hpp"
#include "reader/VirtualKeyCodes.hpp"

namespace quillmark {
namespace {

/// X11 key codes (evdev + 8) of the keys the cases press.
constexpr quint32 x11Escape = 9;
constexpr quint32 x11Return = 36;
constexpr quint32 x11A = 38;
constexpr quint32 x11Space = 65;
constexpr quint32 x11KeypadEnter = 104;
constexpr quint32 x11Up = 111;
constexpr quint32 x11Left = 113;
constexpr quint32 x11Right = 114;
constexpr quint32 x11Down = 116;
constexpr quint32 noScanCode = 0;

/// A key press as a key event, through the key code table, through the key map.
TEST(ReaderKeys, KeyEventsMapToReaderActions) {
    struct Case {
        const char* name;
        quint32 scanCode;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        // Goes to readerKeyAction with the key. In the table it turns Space from togglePlayback
        // into restart and leaves Up as it is.
        bool finished;
        ReaderKeyAction expected;
    };
    // Some cases set the scan code against the Qt key, so that a lookup by the wrong one shows:
    // scan code 38 with Key_Space must give unhandled, not togglePlayback.
    const Case cases[] = {
        {"Escape", x11Escape, Qt::Key_Escape, Qt::NoModifier, false, ReaderKeyAction::close},
        {"Return", x11Return, Qt::Key_Return, Qt::NoModifier, false, ReaderKeyAction::restart},
        {"keypad Enter", x11KeypadEnter, Qt::Key_Enter, Qt::KeypadModifier, false,
         ReaderKeyAction::restart},
        {"Space", x11Space, Qt::Key_Space, Qt::NoModifier, false, ReaderKeyAction::togglePlayback},
        {"Space when finished", x11Space, Qt::Key_Space, Qt::NoModifier, true,
         ReaderKeyAction::restart},
        {"Shift-Space", x11Space, Qt::Key_Space, Qt::ShiftModifier, false,
         ReaderKeyAction::togglePlayback},
        {"Left", x11Left, Qt::Key_Left, Qt::NoModifier, false, ReaderKeyAction::previousSentence},
        {"Right", x11Right, Qt::Key_Right, Qt::NoModifier, false, ReaderKeyAction::nextSentence},
        {"Up", x11Up, Qt::Key_Up, Qt::NoModifier, false, ReaderKeyAction::faster},
        {"Up when finished", x11Up, Qt::Key_Up, Qt::NoModifier, true, ReaderKeyAction::faster},
        {"Down", x11Down, Qt::Key_Down, Qt::NoModifier, false, ReaderKeyAction::slower},
        {"Control-Down", x11Down, Qt::Key_Down, Qt::ControlModifier, false,
         ReaderKeyAction::slower},
        {"letter A", x11A, Qt::Key_A, Qt::NoModifier, false, ReaderKeyAction::unhandled},
        // The position counts, not the character a layout puts there.
        {"Escape position, other character", x11Escape, Qt::Key_A, Qt::NoModifier, false,
         ReaderKeyAction::close},
        {"A position on a layout where it types a space", x11A, Qt::Key_Space, Qt::NoModifier,
         false, ReaderKeyAction::unhandled},
        {"key code off the table", 255, Qt::Key_Space, Qt::NoModifier, false,
         ReaderKeyAction::unhandled},
        // Synthetic events carry no scan code: their Qt key stands in.
        {"synthetic Space", noScanCode, Qt::Key_Space, Qt::NoModifier, false,
         ReaderKeyAction::togglePlayback},
        {"synthetic Escape", noScanCode, Qt::Key_Escape, Qt::NoModifier, false,
         ReaderKeyAction::close},
        {"synthetic Enter without the keypad flag", noScanCode, Qt::Key_Enter, Qt::NoModifier,
         false, ReaderKeyAction::restart},
        {"synthetic Left flagged as a keypad key", noScanCode, Qt::Key_Left, Qt::KeypadModifier,
         false, ReaderKeyAction::previousSentence},
        {"synthetic letter", noScanCode, Qt::Key_Q, Qt::NoModifier, false,
         ReaderKeyAction::unhandled},
        {"synthetic unknown key", noScanCode, Qt::Key_unknown, Qt::NoModifier, false,
         ReaderKeyAction::unhandled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two zeros are the native virtual key and native modifiers, left blank so that only
        // the values listed in the case decide the result.
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.scanCode, 0, 0);
        const auto code = virtualKeyCode(event);
        // An event without a key number becomes 0xFFFF, far above the limit of 127 checked below,
        // so it cannot be taken for a key. Zero would not do: it is the number of A.
        EXPECT_EQ(readerKeyAction(code.value_or(0xFFFF), c.finished), c.expected);
    }
}

TEST(ReaderKeys, KeyCodesAreTheVirtualKeyNumbering) {
    EXPECT_EQ(virtualKeyCodeForX11(x11Escape), 53);
    EXPECT_EQ(virtualKeyCodeForX11(x11Return), 36);
    EXPECT_EQ(virtualKeyCodeForX11(x11Space), 49);
    EXPECT_EQ(virtualKeyCodeForX11(27), 15);  // R, the hotkey's key
    // Since zero is a real key number, callers must ask the optional whether it holds a value, not
    // compare the number with zero.
    EXPECT_EQ(virtualKeyCodeForX11(x11A), 0);
    EXPECT_EQ(virtualKeyCodeForX11(7), std::nullopt);  // below the X11 range
}

// Two physical keys with one number would act as the same key. The set's insert reports false for
// a number it already holds, which exposes the second one.
TEST(ReaderKeys, EveryX11KeyHasAtMostOneVirtualKeyAndNoneIsShared) {
    std::set<std::uint16_t> seen;
    int mapped = 0;
    for (std::uint32_t x11 = 0; x11 < 256; ++x11) {
        if (const auto code = virtualKeyCodeForX11(x11)) {
            ++mapped;
            EXPECT_TRUE(seen.insert(*code).second) << "virtual key " << *code << " twice";
            EXPECT_LE(*code, 127);
        }
    }
    // Guards the checks in the loop, which would all pass on an empty table.
    EXPECT_GT(mapped, 100);  // letters, digits, punctuation, editing, function and keypad keys
}

}  // namespace
}  // namespace quillmark
