/*
 * Turns calls for containers, keys and values into compact JSON, gathered in a fixed buffer and
 * written to the stream as it fills. beforeValue places the commas, using a stack with one entry
 * for each open container and a flag that a key sets. The destructor writes out the rest. Callers
 * must pair each begin with its end, since an end pops the stack without a check.
 */
#include "tools/quillmark-read/JsonWriter.hpp"

#include <array>
#include <charconv>
#include <cstring>

namespace quillmark {
namespace {

/// The escape nlohmann::json gives a byte of a string, or nothing for a byte written as it is.
std::string_view escapeOf(unsigned char c, std::array<char, 7>& code) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            if (c < 0x20) {
                std::snprintf(code.data(), code.size(), "\\u%04x", c);
                return {code.data(), 6};
            }
            return {};
    }
}

bool needsEscape(unsigned char c) {
    // Must agree with escapeOf: a byte accepted here but given no escape there would vanish from
    // the output.
    return c < 0x20 || c == '"' || c == '\\';
}

}  // namespace

JsonWriter::JsonWriter(std::FILE* out) : out_(out), buffer_(new char[bufferBytes]) {}

JsonWriter::~JsonWriter() {
    flush();
    std::fflush(out_);
}

void JsonWriter::flush() {
    if (used_ > 0) {
        std::fwrite(buffer_.get(), 1, used_, out_);
        used_ = 0;
    }
}

void JsonWriter::putLong(std::string_view bytes) {
    // Earlier bytes go out first to keep the order. A piece larger than the whole buffer then
    // skips it.
    flush();
    if (bytes.size() > bufferBytes) {
        std::fwrite(bytes.data(), 1, bytes.size(), out_);
        return;
    }
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
}

void JsonWriter::beforeValue() {
    // The key has already placed any comma. In {"a":1,"b":2} the first key clears the entry, 1
    // uses up the flag, and the second key finds 0 and puts the comma.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!empty_.empty()) {
        if (empty_.back() == 0) {
            put(',');
        }
        empty_.back() = 0;
    }
}

void JsonWriter::beginObject() {
    beforeValue();
    put('{');
    empty_.push_back(1);
}

void JsonWriter::endObject() {
    empty_.pop_back();
    put('}');
}

void JsonWriter::beginArray() {
    beforeValue();
    put('[');
    empty_.push_back(1);
}

void JsonWriter::endArray() {
    empty_.pop_back();
    put(']');
}

void JsonWriter::key(std::string_view name) {
    beforeValue();
    put('"');
    put(name);
    put(std::string_view("\":"));
    afterKey_ = true;
}

void JsonWriter::value(std::int64_t number) {
    beforeValue();
    // The longest 64-bit value, INT64_MIN, takes 20 characters, so to_chars cannot run out of
    // room.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    put(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

void JsonWriter::value(bool flag) {
    beforeValue();
    put(flag ? std::string_view("true") : std::string_view("false"));
}

void JsonWriter::value(std::string_view text) {
    beforeValue();
    put('"');
    std::array<char, 7> code{};
    std::size_t plain = 0;  // the start of the run of bytes written as they are
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as less than 0x20.
        const auto c = static_cast<unsigned char>(text[i]);
        if (needsEscape(c)) {
            put(text.substr(plain, i - plain));
            put(escapeOf(c, code));
            plain = i + 1;
        }
    }
    put(text.substr(plain));
    put('"');
}

void JsonWriter::raw(std::string_view bytes) {
    put(bytes);
}

}  // namespace quillmark
