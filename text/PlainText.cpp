/*
 * Tells text from binary data by looking first for a NUL byte, then decoding the bytes as UTF-8
 * and counting how many sequences are ill-formed.
 */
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
        // ASCII eight bytes at a time: eight code points, none replaced.
        std::uint64_t word = 0;
        if (i + 8 <= length) {
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                codePoints += 8;
                continue;
            }
        }
        UChar32 c = 0;
        U8_NEXT(bytes.data(), i, length, c);
        ++codePoints;
        if (c < 0) {
            ++replaced;
        }
    }
    // Multiplied out to avoid rounding: one replaced sequence passes among 200 code points (200 <=
    // 200) but not among 199.
    return replaced * 200 <= codePoints;
}

}  // namespace quillmark
