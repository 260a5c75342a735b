// The streaming JSON writer prints what nlohmann::json's compact dump() prints for the same
// values, so that a report written element by element is the report a tree would give.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <limits>
#include <string>

#include "tools/quillmark-read/JsonWriter.hpp"

namespace quillmark {
namespace {

/// What `write` puts on a stream through a JsonWriter.
template <typename Write>
std::string written(Write write) {
    // The temporary file is open for both writing and reading, so the same handle serves the
    // writer and the read-back, and closing it removes the file.
    std::FILE* file = std::tmpfile();
    {
        // The block ends the writer's life before the file is read, so that output it might hold
        // back until its destructor runs is not missed.
        JsonWriter json(file);
        write(json);
    }
    std::rewind(file);
    std::string out;
    // `c` stays an int until after the test for EOF; as a char, a byte 0xFF could be mistaken for
    // the end of the file.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        out += static_cast<char>(c);
    }
    std::fclose(file);
    return out;
}

TEST(JsonWriter, PrintsWhatATreeOfTheSameValuesPrints) {
    std::string everyAscii;
    for (int c = 0; c < 0x80; ++c) {
        everyAscii += static_cast<char>(c);
    }
    // The last string is 3,145,728 letters and then a quote, so a character that needs escaping
    // comes after a very long plain run.
    const std::string strings[] = {
        "",
        everyAscii,
        "caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
        "\xE2\x80\xA8 and \xC2\x85",
        std::string(3 << 20, 'x') + "\"",  // past the buffer
    };
    const std::int64_t numbers[] = {0, -1, 42, std::numeric_limits<std::int64_t>::min(),
                                    std::numeric_limits<std::int64_t>::max()};

    // The ordered variant keeps keys as inserted, while plain nlohmann::json sorts them. The
    // stream below has to write its keys in this same order to match.
    nlohmann::ordered_json tree;
    tree["strings"] = nlohmann::ordered_json::array();
    for (const std::string& s : strings) {
        tree["strings"].push_back(s);
    }
    tree["numbers"] = numbers;
    tree["flags"] = {true, false};
    tree["empty array"] = nlohmann::ordered_json::array();
    tree["empty object"] = nlohmann::ordered_json::object();
    // A braced list becomes an object only if each element is a pair that starts with a string, so
    // this is [{"a":[[]]},{"b":1,"c":"d"}].
    tree["nested"] = {{{"a", nlohmann::ordered_json::array({nlohmann::ordered_json::array()})}},
                      {{"b", 1}, {"c", "d"}}};

    const std::string stream = written([&](JsonWriter& json) {
        json.beginObject();
        json.key("strings");
        json.beginArray();
        for (const std::string& s : strings) {
            json.value(std::string_view(s));
        }
        json.endArray();
        json.key("numbers");
        json.beginArray();
        for (const std::int64_t n : numbers) {
            json.value(n);
        }
        json.endArray();
        json.key("flags");
        json.beginArray();
        json.value(true);
        json.value(false);
        json.endArray();
        json.key("empty array");
        json.beginArray();
        json.endArray();
        json.key("empty object");
        json.beginObject();
        json.endObject();
        json.key("nested");
        json.beginArray();
        json.beginObject();
        json.key("a");
        json.beginArray();
        json.beginArray();
        json.endArray();
        json.endArray();
        json.endObject();
        json.beginObject();
        json.field("b", std::int64_t{1});
        json.field("c", std::string_view("d"));
        json.endObject();
        json.endArray();
        json.endObject();
    });
    // Compared as a bool because EXPECT_EQ would print both strings on a mismatch, each more than
    // three million bytes long.
    EXPECT_TRUE(stream == tree.dump()) << "the streams differ";
}

}  // namespace
}  // namespace quillmark
