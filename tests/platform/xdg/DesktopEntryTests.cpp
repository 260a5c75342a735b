/*
 * Checks how an argument is written into a desktop entry's Exec value and parsed back, how the
 * entry's keys are read, and which program paths launchers accept. Each test runs a table of cases
 * or one sample text against results written out by hand. Writing and parsing are tied together:
 * whatever desktopExecArgument writes, parseDesktopExec must return as the single original
 * argument. Path acceptance is a separate and narrower question, since some paths that can be
 * written correctly are still refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xdg/DesktopEntry.hpp"

namespace quillmark {
namespace {

using Arguments = std::vector<std::string>;

TEST(DesktopExecArgument, IsWrittenAsTheSpecificationQuotesAndEscapes) {
    // The written forms are worked out by hand from the Desktop Entry Specification: quoting
    // with backslashes inside the quotes, %% for %, then the string escapes of the value.
    struct Case {
        std::string argument;
        std::string written;
    };
    // Two layers of escaping add up: $ becomes \$ inside the quotes, and the string escape doubles
    // that backslash to give \\$. A single backslash thus ends up as four. A carriage return is
    // escaped but not quoted, unlike tab and newline, and an empty argument needs quotes to exist
    // at all.
    const Case cases[] = {
        {"/usr/bin/quillmark", "/usr/bin/quillmark"},
        {"/opt/My App/quillmark", "\"/opt/My App/quillmark\""},
        {"/opt/it's", "\"/opt/it's\""},
        {"/opt/say \"hi\"", R"("/opt/say \\"hi\\"")"},
        {"/opt/$HOME", R"("/opt/\\$HOME")"},
        {"/opt/`date`", R"("/opt/\\`date\\`")"},
        {"/opt/back\\slash", R"("/opt/back\\\\slash")"},
        {"/opt/100%", "/opt/100%%"},
        {"/opt/100% sure", "\"/opt/100%% sure\""},
        {"/opt/a;b|c&d<e>f~g*h?i#j(k)", "\"/opt/a;b|c&d<e>f~g*h?i#j(k)\""},
        {"/opt/tab\there", R"("/opt/tab\there")"},
        {"/opt/line\nbreak", R"("/opt/line\nbreak")"},
        {"/opt/return\rhere", R"(/opt/return\rhere)"},
        {"/opt/Ünïcödé", "/opt/Ünïcödé"},
        {"", "\"\""},
    };
    for (const auto& [argument, written] : cases) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(desktopExecArgument(argument), written);
        EXPECT_EQ(parseDesktopExec(written), Arguments{argument});
    }
}

TEST(ParseDesktopExec, SplitsUnescapesAndRefusesWhatIsMalformed) {
    struct Case {
        std::string value;
        std::optional<Arguments> arguments;
    };
    const Case cases[] = {
        {"quillmark", Arguments{"quillmark"}},
        {"  quillmark   --flag  ", Arguments{"quillmark", "--flag"}},
        {R"(prog "a b" c%%d)", Arguments{"prog", "a b", "c%d"}},
        {R"(a\sb)", Arguments{"a", "b"}},  // \s is a space once the string is unescaped
        {R"("a\\\\b")", Arguments{"a\\b"}},
        {"", Arguments{}},
        {R"("unclosed)", std::nullopt},
        {"a;b", std::nullopt},
        {"it's", std::nullopt},
        {R"("a"b)", std::nullopt},
        {R"(a"b")", std::nullopt},
        {R"("a\qb")", std::nullopt},
        {R"(a\\b)", std::nullopt},
        {"prog %U", std::nullopt},
        {"prog 100%", std::nullopt},
    };
    for (const auto& [value, arguments] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(parseDesktopExec(value), arguments);
    }
}

TEST(DesktopEntryKeys, ReadsTheFirstMainGroupOnly) {
    const auto keys = desktopEntryKeys(
        "# a comment\n"
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name = Quillmark  \n"
        "Name[de]=Federkiel\n"
        "Exec=\"/opt/My App/quillmark\"\n"
        "\n"
        "[Desktop Action other]\n"
        "Exec=/usr/bin/other\n"
        "[Desktop Entry]\n"
        "Hidden=true\n");
    // Spaces around the = and at the line's end are dropped, and a localized name stays a key of
    // its own. Exec keeps its quotes, since unquoting is left to parseDesktopExec. Neither the
    // other group's Exec nor Hidden from the repeated main group may appear.
    const std::map<std::string, std::string, std::less<>> expected{
        {"Type", "Application"},
        {"Name", "Quillmark"},
        {"Name[de]", "Federkiel"},
        {"Exec", "\"/opt/My App/quillmark\""},
    };
    EXPECT_EQ(keys, expected);
}

TEST(LaunchersAcceptPath, RefusesWhatGLibOrTheGeneratorCannotStart) {
    struct Case {
        std::string path;
        bool accepted;
    };
    // A path such as /opt/it's or /opt/100% passes the writing test above yet is refused here, so
    // correct quoting alone does not make a path acceptable. Non-ASCII characters are fine as
    // valid UTF-8; the bytes FF FE are not valid UTF-8 and are refused.
    const Case cases[] = {
        {"/usr/bin/quillmark", true},
        {"/opt/My App/quillmark", true},
        {"/opt/a;b|c&d<e>f~g*h?i#j(k)=l,m@n+o:p", true},
        {"/home/josé/Ünïcödé", true},
        {"/opt/100%", false},
        {"/opt/$HOME", false},
        {"/opt/`x`", false},
        {"/opt/say \"hi\"", false},
        {"/opt/it's", false},
        {"/opt/back\\slash", false},
        {"/opt/tab\there", false},
        {"/opt/line\nbreak", false},
        {"/opt/\x7f", false},
        {"/opt/\xff\xfe", false},
    };
    for (const auto& [path, accepted] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(launchersAcceptPath(path), accepted);
    }
}

}  // namespace
}  // namespace quillmark
