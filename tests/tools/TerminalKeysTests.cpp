/*
 * Checks how bytes read from a terminal turn into reader keys. feed() returns the keys completed
 * so far and holds back a sequence that may still go on, which waiting() reports. As an Escape key
 * press and the start of an arrow key begin with the same byte, flush() is what settles that a
 * lone one was the key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/quillmark-read/TerminalKeys.hpp"

namespace quillmark {
namespace {

using Keys = std::vector<ReaderKey>;

TEST(TerminalKeys, DecodesTheReaderKeysInEveryFormTerminalsSendThem) {
    struct Case {
        const char* name;
        std::string bytes;
        Keys keys;
        bool waiting;
    };
    // In "1;2C" the number after the semicolon is one more than the modifier bits, where Shift is
    // 1: 2 and 6 include Shift, 5 and 3 do not. "2D" has no such second number, so its 2 is not
    // read as Shift.
    const Case cases[] = {
        {"space, return, newline",
         " \r\n",
         {virtualKeySpace, virtualKeyReturn, virtualKeyReturn},
         false},
        {"arrows, normal mode",
         "\x1b[A\x1b[B\x1b[C\x1b[D",
         {virtualKeyUpArrow, virtualKeyDownArrow, virtualKeyRightArrow, virtualKeyLeftArrow},
         false},
        {"arrows, application mode",
         "\x1bOA\x1bOD",
         {virtualKeyUpArrow, virtualKeyLeftArrow},
         false},
        {"modified arrows count as arrows, Shift kept",
         "\x1b[1;2C\x1b[1;5A\x1b[1;6D\x1b[1;3D\x1b[2D",
         {{virtualKeyRightArrow, true},
          virtualKeyUpArrow,
          {virtualKeyLeftArrow, true},
          virtualKeyLeftArrow,
          virtualKeyLeftArrow},
         false},
        {"keypad Enter", "\x1bOM", {virtualKeyKeypadEnter}, false},
        {"q in both cases", "qQ", {virtualKeyQ, virtualKeyQ}, false},
        {"other keys are dropped whole",
         "a\x1b[5~\x1b[15~\x1bOP\x1b[M x\xC3\xA9",
         {virtualKeySpace},
         false},
        {"escape before another key", "\x1bq", {virtualKeyEscape, virtualKeyQ}, false},
        {"two escapes: the first is the key", "\x1b\x1b", {virtualKeyEscape}, true},
        {"a lone escape waits", "\x1b", {}, true},
        {"so does an unfinished sequence", " \x1b[1;", {virtualKeySpace}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh decoder for each case, as some of them end with bytes still held back.
        TerminalKeyDecoder decoder;
        EXPECT_EQ(decoder.feed(c.bytes), c.keys);
        EXPECT_EQ(decoder.waiting(), c.waiting);
    }
}

TEST(TerminalKeys, ASequenceSplitAcrossReadsIsOneKeyAndALoneEscapeIsEscapeOnceFlushed) {
    TerminalKeyDecoder decoder;
    EXPECT_EQ(decoder.feed("\x1b"), Keys{});
    EXPECT_EQ(decoder.feed("["), Keys{});
    EXPECT_EQ(decoder.feed("D "), (Keys{virtualKeyLeftArrow, virtualKeySpace}));
    EXPECT_FALSE(decoder.waiting());

    EXPECT_EQ(decoder.feed("\x1b"), Keys{});
    EXPECT_EQ(decoder.flush(), Keys{virtualKeyEscape});
    EXPECT_FALSE(decoder.waiting());

    // Had flush() kept these bytes, the "A" that follows would complete an up arrow. Once they are
    // dropped it is a plain letter, which is no reader key.
    EXPECT_EQ(decoder.feed("\x1b[12"), Keys{});
    EXPECT_EQ(decoder.flush(), Keys{}) << "an unfinished sequence is not Escape";
    EXPECT_EQ(decoder.feed("A"), Keys{}) << "nor does its end come back as a key";
    EXPECT_EQ(decoder.feed(std::string("\x1b[") + std::string(40, '1')), Keys{});
    EXPECT_FALSE(decoder.waiting()) << "a sequence too long to be a key is not waited for";
}

}  // namespace
}  // namespace quillmark
