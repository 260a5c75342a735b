#pragma once

// JSON written element by element to a stream through one buffer, so that a report of any size
// is never held whole. Compact, with strings escaped as nlohmann::json's dump() escapes them
// (the short escapes, other control characters as \u00xx, everything else as it is), so that
// the output is what a JSON tree of the same values would print.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace quillmark {

/// Writes one JSON value to `out`. Keys and values must come in an order that makes JSON: a
/// key before each value inside an object.
class JsonWriter {
  public:
    explicit JsonWriter(std::FILE* out);
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;
    /// Writes what is still buffered.
    ~JsonWriter();

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    /// A key that needs no escape (the report's own names, letters only).
    void key(std::string_view name);
    void value(std::int64_t number);
    void value(bool flag);
    void value(std::string_view text);  ///< well-formed UTF-8
    /// Writes raw bytes after the value, such as a final newline.
    void raw(std::string_view bytes);

    /// `key(name)`, then the value.
    template <typename T>
    void field(std::string_view name, const T& v) {
        key(name);
        value(v);
    }

  private:
    static constexpr std::size_t bufferBytes = std::size_t{1} << 20;

    void beforeValue();
    /// Inline for the short pieces that make most of a report; longer ones go through `putLong`.
    void put(std::string_view bytes) {
        if (used_ + bytes.size() <= bufferBytes) {
            std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
        } else {
            putLong(bytes);
        }
    }
    void put(char byte) {
        if (used_ == bufferBytes) {
            flush();
        }
        buffer_[used_++] = byte;
    }
    void putLong(std::string_view bytes);
    void flush();

    std::FILE* out_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::string empty_;  ///< per open object or array, 1 while nothing is written in it yet
    bool afterKey_ = false;
};

}  // namespace quillmark
