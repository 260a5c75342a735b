// The log's line format, with and without the journal's priority prefixes, and how standard
// error is recognised as the journal.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/ControllerLog.hpp"
#include "platform/UniqueFd.hpp"

namespace quillmark {
namespace {

// Compares the log's text builder with exact expected strings, then checks the category's enabled
// levels, then the matching of a "device:inode" string against a descriptor. The text cases are a
// table in which a flag turns the priority prefixes on or off. The descriptor case needs no
// running journal, since a temporary file's own fstat numbers supply the matching string and the
// near misses are built from them.
TEST(ControllerLog, LinesCarryTheCategoryAndTheJournalsPriority) {
    struct Case {
        QtMsgType type;
        const char* category;
        const char* message;
        bool journal;
        const char* text;
    };
    // The prefix is repeated after a line break inside the message, so "two\nlines" as a warning
    // becomes "<4>two\n<4>lines\n". The "default" category is left out of the text, and an empty
    // message without the flag still gives a lone line end.
    const Case cases[] = {
        {QtInfoMsg, "quillmark.controller", "selection from Editor: 5 words via accessibility",
         false, "quillmark.controller: selection from Editor: 5 words via accessibility\n"},
        {QtInfoMsg, "quillmark.controller", "selection from ?: 0 words via none", true,
         "<6>quillmark.controller: selection from ?: 0 words via none\n"},
        {QtWarningMsg, "quillmark.controller", "no X display", true,
         "<4>quillmark.controller: no X display\n"},
        {QtCriticalMsg, "qt.qpa.xcb", "lost", true, "<3>qt.qpa.xcb: lost\n"},
        {QtDebugMsg, "default", "plain", true, "<7>plain\n"},
        {QtWarningMsg, "default", "two\nlines", true, "<4>two\n<4>lines\n"},
        {QtWarningMsg, "default", "", false, "\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(logText(row.type, row.category, row.message, row.journal), row.text);
    }
}

TEST(ControllerLog, TheInfoLevelIsOnForItsCategory) {
    EXPECT_STREQ(controllerLog().categoryName(), "quillmark.controller");
    EXPECT_TRUE(controllerLog().isInfoEnabled());
    EXPECT_FALSE(controllerLog().isDebugEnabled());
}

TEST(ControllerLog, TheJournalStreamNamesTheDeviceAndInodeOfTheDescriptor) {
    // mkstemp writes the chosen name over the X's, so this must be a writable array.
    char path[] = "/tmp/quillmark-log-XXXXXX";
    // The name is unlinked below, but the open descriptor keeps the inode alive for fstat.
    const UniqueFd file(::mkstemp(path));
    ASSERT_TRUE(file);
    ::unlink(path);
    struct stat status {};
    ASSERT_EQ(::fstat(file.get(), &status), 0);
    const std::string device = std::to_string(status.st_dev);
    const std::string inode = std::to_string(status.st_ino);

    EXPECT_TRUE(isJournalStream(device + ":" + inode, file.get()));
    // One number is off at a time, so a match on the device or the inode alone is not enough.
    EXPECT_FALSE(isJournalStream(device + ":" + std::to_string(status.st_ino + 1), file.get()));
    EXPECT_FALSE(isJournalStream(std::to_string(status.st_dev + 1) + ":" + inode, file.get()));
    // These must match in full: a missing half, a trailing "x" or a leading space is refused even
    // where the numbers are right.
    const std::vector<std::string> malformedIds = {std::string(),
                                                   std::string(":"),
                                                   device,
                                                   device + ":",
                                                   ":" + inode,
                                                   device + ":" + inode + "x",
                                                   " " + device + ":" + inode};
    for (const std::string& malformed : malformedIds) {
        EXPECT_FALSE(isJournalStream(malformed, file.get())) << malformed;
    }
    EXPECT_FALSE(isJournalStream(device + ":" + inode, -1));
}

}  // namespace
}  // namespace quillmark
