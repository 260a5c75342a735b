/*
 * Turns raw bytes into well-formed UTF-8 or refuses them. The first bytes choose the path: a
 * UTF-16 mark sends the rest through ICU, anything else is checked as UTF-8 sequence by sequence.
 * Both paths refuse a NUL, but only the UTF-8 path counts ill-formed sequences and reports
 * replacements.
 */
#include "documents/TextDecoding.hpp"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace quillmark {
namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16LittleMark = "\xFF\xFE";
constexpr std::string_view utf16BigMark = "\xFE\xFF";

// Expects the mark to be cut off already. The bytes 41 00 give U+0041 in little-endian order and
// U+4100 in big-endian order.
std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(
            static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    // A last odd byte is half a unit, so it shows as a replacement character.
    if (bytes.size() % 2 != 0) {
        units.push_back(u'\uFFFD');
    }
    std::string out;
    icu::UnicodeString(units.data(), static_cast<int32_t>(units.size()))
        .toUTF8String(out);  // an unpaired surrogate becomes U+FFFD
    return out;
}

/// UTF-8 with each ill-formed sequence as U+FFFD, and how many there were of how many.
struct Repaired {
    std::string text;
    std::int64_t replaced = 0;
    std::int64_t codePoints = 0;
};

Repaired repairedUtf8(std::string_view bytes) {
    Repaired out;
    out.text.reserve(bytes.size());
    const auto length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        // U8_NEXT moves i past the sequence and gives a negative c when it is ill-formed.
        U8_NEXT(bytes.data(), i, length, c);
        ++out.codePoints;
        if (c < 0) {
            ++out.replaced;
            out.text += "\xEF\xBF\xBD";
        } else {
            out.text.append(bytes.data() + start, static_cast<std::size_t>(i - start));
        }
    }
    return out;
}

}  // namespace

std::optional<DecodedText> decodeText(std::string_view bytes) {
    if (bytes.starts_with(utf16LittleMark) || bytes.starts_with(utf16BigMark)) {
        std::string text = fromUtf16(bytes.substr(2), bytes.starts_with(utf16BigMark));
        // Looked for after decoding, because plain ASCII in UTF-16 is full of zero bytes.
        if (text.find('\0') != std::string::npos) {
            return std::nullopt;
        }
        return DecodedText{std::move(text), false};
    }
    if (bytes.starts_with(utf8Mark)) {
        bytes.remove_prefix(utf8Mark.size());
    }
    if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr) {
        return std::nullopt;
    }
    Repaired repaired = repairedUtf8(bytes);
    // Multiplied out to stay in whole numbers: 1 in 10 passes, 2 in 19 is refused (20 > 19).
    if (repaired.replaced * 10 > repaired.codePoints) {
        return std::nullopt;
    }
    return DecodedText{std::move(repaired.text), repaired.replaced > 0};
}

}  // namespace quillmark
