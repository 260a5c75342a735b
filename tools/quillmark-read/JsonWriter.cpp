#include "tools/quillmark-read/JsonWriter.hpp"

#include <array>

namespace quillmark {
namespace {

constexpr std::size_t bufferBytes = std::size_t{1} << 20;

}  // namespace

JsonWriter::JsonWriter(std::FILE* out) : out_(out) {
    buffer_.reserve(bufferBytes);
}

JsonWriter::~JsonWriter() {
    flush();
    std::fflush(out_);
}

void JsonWriter::flush() {
    if (!buffer_.empty()) {
        std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
        buffer_.clear();
    }
}

void JsonWriter::put(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > bufferBytes) {
        flush();
    }
    buffer_.append(bytes);
}

void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!empty_.empty()) {
        if (!empty_.back()) {
            put(",");
        }
        empty_.back() = false;
    }
}

void JsonWriter::beginObject() {
    beforeValue();
    put("{");
    empty_.push_back(true);
}

void JsonWriter::endObject() {
    empty_.pop_back();
    put("}");
}

void JsonWriter::beginArray() {
    beforeValue();
    put("[");
    empty_.push_back(true);
}

void JsonWriter::endArray() {
    empty_.pop_back();
    put("]");
}

void JsonWriter::key(std::string_view name) {
    value(name);
    put(":");
    afterKey_ = true;
}

void JsonWriter::value(std::int64_t number) {
    beforeValue();
    put(std::to_string(number));
}

void JsonWriter::value(bool flag) {
    beforeValue();
    put(flag ? "true" : "false");
}

void JsonWriter::value(std::string_view text) {
    beforeValue();
    put("\"");
    std::size_t plain = 0;  // the start of the run of bytes written as they are
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::string_view escape;
        std::array<char, 7> code{};
        switch (c) {
            case '"':
                escape = "\\\"";
                break;
            case '\\':
                escape = "\\\\";
                break;
            case '\b':
                escape = "\\b";
                break;
            case '\f':
                escape = "\\f";
                break;
            case '\n':
                escape = "\\n";
                break;
            case '\r':
                escape = "\\r";
                break;
            case '\t':
                escape = "\\t";
                break;
            default:
                if (c < 0x20) {
                    std::snprintf(code.data(), code.size(), "\\u%04x", c);
                    escape = std::string_view(code.data(), 6);
                }
                break;
        }
        if (!escape.empty()) {
            put(text.substr(plain, i - plain));
            put(escape);
            plain = i + 1;
        }
    }
    put(text.substr(plain));
    put("\"");
}

void JsonWriter::raw(std::string_view bytes) {
    put(bytes);
}

}  // namespace quillmark
