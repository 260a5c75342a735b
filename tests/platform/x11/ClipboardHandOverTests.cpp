// The hand-over to the clipboard keeper without an X server: the message both ways and what a
// broken one gives, starting a keeper that fails, and the keeper started by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/x11/ClipboardHandOver.hpp"
#include "tests/support/RunProgram.hpp"
#include "tests/support/TemporaryFolder.hpp"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

// The length is given because the first byte is a zero, at which construction from a plain literal
// would stop. The six bytes include line ends and a byte that is not valid UTF-8, so any handling
// as text would show.
const std::string binary("\0\x01\xff\r\n\0", 6);
// Large enough that handing it over cannot finish while the keeper reads nothing, which the
// "stuck" case below depends on.
const std::string large(300'000, '\x7f');

// The same word in two encodings, then binary, large and empty contents. The Latin-1 literal is
// split before its last letter because a hex escape takes in every hex digit that follows, and
// "\xdfe" would be read as one number.
HandOver sample() {
    return HandOver{0x89abcdef,
                    {{"UTF8_STRING", "UTF8_STRING", "Grüße\n"},
                     {"TEXT", "STRING",
                      "Gr\xfc\xdf"
                      "e"},
                     {"application/x-quillmark-test", "application/x-quillmark-test", binary},
                     {"image/png", "image/png", large},
                     {"text/x-empty", "text/x-empty", ""}}};
}

TEST(ClipboardHandOver, TheMessageCarriesEveryTargetByteForByte) {
    // The second hand-over has no targets at all; it must still decode to a value and not be taken
    // for a broken message.
    for (const HandOver& handOver : {sample(), HandOver{7, {}}}) {
        const std::string message = encodeHandOver(handOver);
        const std::optional<HandOver> decoded = decodeHandOver(message);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->since, handOver.since);
        EXPECT_EQ(decoded->targets, handOver.targets);
    }
}

TEST(ClipboardHandOver, ABrokenMessageIsNoHandOver) {
    const std::string whole = encodeHandOver(sample());
    // Cut anywhere, it is no message: every cut in the fixed part and the names, and a few in
    // the large target's bytes.
    for (std::size_t length = 0; length < whole.size(); length += length < 2000 ? 1 : 9973) {
        // The step is one byte below 2000 and 9973 from there on, so the large target adds only
        // some thirty cuts instead of 300,000. The whole length is left out, as that is the one
        // that decodes.
        ASSERT_EQ(decodeHandOver(std::string_view(whole).substr(0, length)), std::nullopt)
            << "cut at " << length;
    }
    struct Case {
        const char* name;
        std::string message;
    };
    std::string otherVersion = whole;
    // Alters the first '1' in the message, which the case below takes to be the version. If the
    // format ever gains an earlier '1', this would change something else.
    otherVersion[otherVersion.find('1')] = '2';
    const Case cases[] = {
        {"empty", ""},
        {"another version", otherVersion},
        {"a byte after the end", whole + "x"},
        {"a target without a name", encodeHandOver(HandOver{1, {{"", "STRING", "text"}}})},
        {"a target without a type", encodeHandOver(HandOver{1, {{"STRING", "", "text"}}})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeHandOver(c.message), std::nullopt) << c.name;
    }
}

// Each program fails at a different stage, and the text must tell which: it does not start, it
// exits with an error, it never reads the message, or it reads it and stays silent. The scripts
// read descriptor 3, where the hand-over arrives.
TEST(ClipboardHandOver, AKeeperThatCannotTakeOverIsReportedByWhatWentWrong) {
    const TemporaryFolder folder("quillmark-keeper");
    const auto script = [&](const char* name, const char* body) {
        auto path = folder.root() / name;
        // The temporary stream is closed at the end of this statement; running a file that is
        // still open for writing would fail.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    };
    struct Case {
        std::filesystem::path program;
        std::string problem;
    };
    const Case cases[] = {
        {folder.root() / "missing", "the clipboard keeper " + (folder.root() / "missing").string() +
                                        " did not start: No such file or directory"},
        {script("refuses", "cat <&3 >/dev/null; exit 1"),
         "the clipboard keeper could not take CLIPBOARD"},
        {script("stuck", "exec sleep 2"),
         "the clipboard keeper did not take the hand-over in time"},
        {script("silent", "cat <&3 >/dev/null; sleep 2"),
         "the clipboard keeper did not answer in time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The deadline is counted afresh for each case. Its 500 ms are well under the two seconds
        // the scripts sleep, so those cases end by the deadline and not because the program ended.
        EXPECT_EQ(startKeeper(c.program, sample(), std::chrono::steady_clock::now() + 500ms),
                  c.problem);
    }
}

// Run without a hand-over, the keeper must end by itself with code 2 and explain itself on
// standard error, leaving standard output empty.
TEST(ClipboardHandOver, TheKeeperStartedByHandSaysItIsNotForThatAndEnds) {
    const testing::ProgramResult result = testing::runProgram(QUILLMARK_KEEPER, {});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Quillmark starts this program when it quits"), std::string::npos)
        << result.err;
}

}  // namespace
}  // namespace quillmark
