// The one-line requests of a later `quillmark` and their answers, as sent and as read.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/InstanceRequest.hpp"

namespace quillmark {
namespace {

// Encodes requests and answers and compares them with the exact lines expected, then decodes lines
// back into values. A request that cannot be put on one line unambiguously must encode to nothing,
// and one that can must survive the round trip.
TEST(InstanceRequest, RequestsAsSentAndReadBack) {
    const struct {
        const char* name;
        InstanceRequest request;
        // Holds nullopt where encoding must refuse. The NUL case passes its length, 8, because a
        // plain literal would end at "/tmp/a".
        std::optional<std::string> line;
    } cases[] = {
        {"a verb alone", {"show-settings", ""}, "show-settings\n"},
        {"a path with spaces", {"read-file", "/home/me/a b.txt"}, "read-file /home/me/a b.txt\n"},
        {"an empty verb", {"", "x"}, std::nullopt},
        {"a verb with a space", {"read file", ""}, std::nullopt},
        {"a line break in the argument", {"read-file", "/tmp/a\nshow-settings"}, std::nullopt},
        {"a NUL in the argument", {"read-file", std::string("/tmp/a\0b", 8)}, std::nullopt},
        {"past the bound", {"read-file", "/" + std::string(maxRequestBytes, 'a')}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> line = encodeRequest(c.request);
        EXPECT_EQ(line, c.line);
        if (line) {
            // Decoding takes the line without its line end, so the last character is dropped
            // first.
            EXPECT_EQ(decodeRequest(line->substr(0, line->size() - 1)), c.request);
        }
    }
}

TEST(InstanceRequest, AnswersAsSentAndReadBack) {
    EXPECT_EQ(encodeReply(InstanceReply::done()), "ok\n");
    // A line break in an error becomes a space, whereas in a request's argument it is refused.
    EXPECT_EQ(encodeReply(InstanceReply::failed("two\nlines")), "error two lines\n");
    EXPECT_EQ(decodeReply("ok"), InstanceReply::done());
    EXPECT_EQ(decodeReply("error unknown request: x"), InstanceReply::failed("unknown request: x"));
    // Matching is exact: "OK" differs in case, and "error " carries no message.
    for (const char* line : {"", "OK", "error ", "yes"}) {
        EXPECT_EQ(decodeReply(line), InstanceReply::failed(std::string(notUnderstoodError)))
            << line;
    }
}

}  // namespace
}  // namespace quillmark
