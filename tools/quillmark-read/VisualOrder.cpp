/*
 * Puts the clusters of one line into the order they appear on screen. ICU assigns each UTF-16 unit
 * an embedding level, each cluster takes one of those levels, and whole clusters are then
 * reordered. Byte ranges still refer to the original line, so a caller can map a shown cluster
 * back to it.
 */
#include "tools/quillmark-read/VisualOrder.hpp"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

#include "text/Text.hpp"

namespace quillmark {
namespace {

struct BidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

/// The cluster `text` with its first code point mirrored, when it has a mirror image.
std::string mirrored(std::string_view text, char32_t first) {
    // u_charMirror returns the character itself when it has no mirror image.
    const UChar32 mirror = u_charMirror(static_cast<UChar32>(first));
    if (mirror == static_cast<UChar32>(first)) {
        return std::string(text);
    }
    std::string out;
    icu::UnicodeString(mirror).toUTF8String(out);
    out.append(text.substr(static_cast<std::size_t>(U8_LENGTH(static_cast<UChar32>(first)))));
    return out;
}

}  // namespace

std::vector<VisualCluster> visualOrder(std::string_view validUtf8) {
    const std::vector<Cluster> logical = clusters(validUtf8);
    std::vector<VisualCluster> shown;
    shown.reserve(logical.size());
    // ASCII has no right-to-left characters, so such a line skips ICU's analysis.
    const bool ascii = std::all_of(validUtf8.begin(), validUtf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // ICU keeps a pointer to this text rather than a copy, so it must outlive bidi; declared
    // earlier, it is destroyed later.
    const auto text16 = icu::UnicodeString::fromUTF8(
        icu::StringPiece(validUtf8.data(), static_cast<int32_t>(validUtf8.size())));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UBiDi, BidiCloser> bidi(ascii ? nullptr : ubidi_open());
    if (bidi) {
        ubidi_setPara(bidi.get(), text16.getBuffer(), text16.length(), UBIDI_DEFAULT_LTR, nullptr,
                      &status);
    }
    if (!bidi || U_FAILURE(status) || ubidi_getDirection(bidi.get()) == UBIDI_LTR) {
        for (const Cluster& c : logical) {
            shown.push_back(
                {c.begin, c.end, std::string(validUtf8.substr(c.begin, c.end - c.begin))});
        }
        return shown;
    }

    // The level of each cluster is that of its first code unit; ICU orders the clusters by them.
    const UBiDiLevel* unitLevels = ubidi_getLevels(bidi.get(), &status);
    std::vector<UBiDiLevel> levels;
    levels.reserve(logical.size());
    // Levels are indexed by UTF-16 unit but clusters by UTF-8 byte, so the position is counted
    // separately: an emoji of 4 bytes moves it by 2.
    int32_t unit = 0;
    for (const Cluster& c : logical) {
        levels.push_back(U_SUCCESS(status) ? unitLevels[unit] : 0);
        unit +=
            icu::UnicodeString::fromUTF8(
                icu::StringPiece(validUtf8.data() + c.begin, static_cast<int32_t>(c.end - c.begin)))
                .length();
    }
    // Entry i becomes the logical index of the cluster shown at place i: levels 0, 1, 1, 0 give 0,
    // 2, 1, 3.
    std::vector<int32_t> order(logical.size());
    ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), order.data());
    for (const int32_t k : order) {
        const Cluster& c = logical[static_cast<std::size_t>(k)];
        const std::string_view text = validUtf8.substr(c.begin, c.end - c.begin);
        // An odd level means right to left.
        shown.push_back({c.begin, c.end,
                         (levels[static_cast<std::size_t>(k)] & 1) != 0 ? mirrored(text, c.first)
                                                                        : std::string(text)});
    }
    return shown;
}

}  // namespace quillmark
