#include "text/PlainText.hpp"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>

namespace quillmark {

bool isPlainText(std::string_view bytes) {
    if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr) {
        return false;
    }
    const auto length = static_cast<int32_t>(bytes.size());
    std::int64_t codePoints = 0;
    std::int64_t replaced = 0;
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes.data(), i, length, c);
        ++codePoints;
        if (c < 0) {
            ++replaced;
        }
    }
    return replaced * 200 <= codePoints;
}

}  // namespace quillmark
