/*
 * Checks that isPlainText accepts UTF-8 text with at most a trace of stray bytes and refuses
 * binary data. The limit is tested from both sides: one stray byte in 200 characters passes, while
 * one in 199 or two in 200 fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/PlainText.hpp"

namespace quillmark {
namespace {

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

TEST(PlainText, TellsTextFromBinaryData) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
        bool text;
    };
    // The s suffix keeps the NUL bytes, at which a plain literal would end when turned into a
    // std::string. The cut-off sequence follows 60 × 5 = 300 characters, long enough for it to
    // pass.
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII prose", "The clipboard holds these six words.", true},
        {"accents, Cyrillic, CJK and emoji", "Café, привет, 漢字, 👍🏽", true},
        {"one stray byte in 199 characters", repeated("a", 198) + "\xE9", false},
        {"one stray byte in 200 characters", repeated("a", 199) + "\xE9", true},
        {"two stray bytes in 200 characters", repeated("a", 198) + "\xE9\xE9", false},
        {"Latin-1 prose", "Caf\xE9 cr\xE8me br\xFBl\xE9\x65", false},
        {"a NUL byte", "words\0more words"s, false},
        {"UTF-16 without a byte-order mark", "H\0e\0l\0l\0o\0"s, false},
        {"PNG header", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, false},
        {"ELF header", "\177ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0"s, false},
        {"a cut-off UTF-8 sequence at the end of long text", repeated("word ", 60) + "\xE2\x80",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isPlainText(c.bytes), c.text);
    }
}

}  // namespace
}  // namespace quillmark
