/*
 * Measures text in terminal columns and cuts it to fit. Each cluster is judged by its first code
 * point, with U+FE0F looked for in the whole cluster. The cut falls only between clusters, so a
 * letter keeps its combining marks.
 */
#include "tools/quillmark-read/TerminalWidth.hpp"

#include <unicode/uchar.h>

namespace quillmark {
namespace {

constexpr std::string_view ellipsis = "\u2026";

}  // namespace

int cellWidth(std::string_view validUtf8, const Cluster& cluster) {
    const auto c = static_cast<UChar32>(cluster.first);
    if (c < 0x80) {
        return c >= 0x20 && c != 0x7F ? 1 : 0;
    }
    const auto category = static_cast<UCharCategory>(u_charType(c));
    if (category == U_CONTROL_CHAR || category == U_FORMAT_CHAR || category == U_NON_SPACING_MARK ||
        category == U_ENCLOSING_MARK || category == U_LINE_SEPARATOR ||
        category == U_PARAGRAPH_SEPARATOR) {
        return 0;
    }
    const auto eastAsian =
        static_cast<UEastAsianWidth>(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
    // U+FE0F asks for the emoji form of the character before it, so a cluster holding it takes two
    // columns.
    const bool emojiStyle =
        validUtf8.substr(cluster.begin, cluster.end - cluster.begin).find("\uFE0F") !=
        std::string_view::npos;
    if (eastAsian == U_EA_WIDE || eastAsian == U_EA_FULLWIDTH ||
        u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION) || emojiStyle) {
        return 2;
    }
    return 1;
}

int cellWidth(std::string_view validUtf8) {
    int width = 0;
    ClusterIterator it(validUtf8);
    for (Cluster cluster; it.next(cluster);) {
        width += cellWidth(validUtf8, cluster);
    }
    return width;
}

std::string truncatedToCells(std::string_view validUtf8, int columns) {
    if (cellWidth(validUtf8) <= columns) {
        return std::string(validUtf8);
    }
    if (columns <= 0) {
        return {};
    }
    std::size_t end = 0;
    int width = 0;
    ClusterIterator it(validUtf8);
    for (Cluster cluster; it.next(cluster);) {
        const int w = cellWidth(validUtf8, cluster);
        // With 4 columns, three wide characters (6 columns) keep only the first: 2 fits within 3,
        // but 4 does not. The result is 3 columns wide with the ellipsis.
        if (width + w > columns - 1) {  // room for the ellipsis
            break;
        }
        width += w;
        end = cluster.end;
    }
    return std::string(validUtf8.substr(0, end)) + std::string(ellipsis);
}

}  // namespace quillmark
