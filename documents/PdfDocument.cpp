#include "documents/PdfDocument.hpp"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "documents/DocumentBuilder.hpp"

namespace quillmark {
namespace {

/// A line is a heading when set this much larger than the body text.
constexpr double headingScale = 1.25;

struct Line {
    double top = 0;
    double bottom = 0;
    double fontSize = 0;
    std::string text;
};

/// The UTF-8 of a word, its typographic ligatures (U+FB00 to U+FB06, which fonts draw for
/// "fi", "fl" and the like) spelled out as letters.
std::string utf8(const poppler::ustring& text) {
    static constexpr std::array<std::string_view, 7> ligatures = {"ff",  "fi", "fl", "ffi",
                                                                  "ffl", "st", "st"};
    poppler::ustring spelled;
    for (const auto unit : text) {
        if (unit >= 0xFB00 && unit <= 0xFB06) {
            for (const char letter : ligatures[unit - 0xFB00]) {
                spelled.push_back(static_cast<poppler::ustring::value_type>(letter));
            }
        } else {
            spelled.push_back(unit);
        }
    }
    const poppler::byte_array bytes = spelled.to_utf8();
    return {bytes.begin(), bytes.end()};
}

std::vector<Line> linesOf(const poppler::page& page) {
    std::vector<Line> lines;
    bool spaceAfter = false;
    for (const poppler::text_box& word : page.text_list(poppler::page::text_list_include_font)) {
        const poppler::rectf box = word.bbox();
        const double middle = box.y() + box.height() / 2;
        if (lines.empty() || middle < lines.back().top || middle > lines.back().bottom) {
            lines.push_back({box.y(), box.bottom(), 0, {}});
        } else if (spaceAfter) {
            lines.back().text += ' ';
        }
        Line& line = lines.back();
        line.top = std::min(line.top, box.y());
        line.bottom = std::max(line.bottom, box.bottom());
        line.fontSize = std::max(line.fontSize, word.has_font_info() ? word.get_font_size() : 0.0);
        line.text += utf8(word.text());
        spaceAfter = word.has_space_after();
    }
    return lines;
}

/// Where a line stands and what it says with its digits aside: the same for a running head
/// or a page number on every page.
std::string placeKey(const Line& line) {
    std::string key = std::to_string(std::lround(line.top)) + "|";
    for (const char c : line.text) {
        key += c >= '0' && c <= '9' ? '#' : c;
    }
    return key;
}

/// The pages whose lines tell the running heads and the body's type: every page of a short
/// document, an even spread of a long one's, so that its opening need not wait for the rest.
std::vector<int> samplePages(int pageCount) {
    constexpr int sampleSize = 32;
    std::vector<int> sample;
    const int count = std::min(pageCount, sampleSize);
    sample.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        sample.push_back(static_cast<int>(static_cast<long long>(i) * pageCount / count));
    }
    return sample;
}

/// The places of the lines repeated in place on most of `pages` (of three or more).
std::set<std::string> runningLines(const std::map<int, std::vector<Line>>& pages) {
    std::set<std::string> running;
    if (pages.size() < 3) {
        return running;
    }
    std::map<std::string, std::size_t> pagesWith;
    for (const auto& [index, page] : pages) {
        std::set<std::string> keys;
        for (const Line& line : page) {
            keys.insert(placeKey(line));
        }
        for (const std::string& key : keys) {
            ++pagesWith[key];
        }
    }
    for (const auto& [key, count] : pagesWith) {
        if (count * 2 > pages.size()) {
            running.insert(key);
        }
    }
    return running;
}

/// The font size of most of the text.
double bodyFontSize(const std::map<int, std::vector<Line>>& pages,
                    const std::set<std::string>& running) {
    std::map<long, std::size_t> characters;
    for (const auto& [index, page] : pages) {
        for (const Line& line : page) {
            if (!running.contains(placeKey(line))) {
                characters[std::lround(line.fontSize * 10)] += line.text.size();
            }
        }
    }
    const auto most = std::ranges::max_element(
        characters, [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == characters.end() ? 0.0 : static_cast<double>(most->first) / 10;
}

std::vector<Line> linesOfPage(const poppler::document& pdf, int index) {
    const std::unique_ptr<poppler::page> page(pdf.create_page(index));
    return page ? linesOf(*page) : std::vector<Line>{};
}

void noDebugOutput(const std::string& /*message*/, void* /*closure*/) {}

}  // namespace

bool isPdf(std::string_view bytes) {
    return bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos;
}

Extraction pdfDocument(std::string_view bytes, const ExtractionWatch& watch) {
    // Once per process, as extractions may run on several threads at a time.
    static const bool quiet = [] {
        poppler::set_debug_error_function(noDebugOutput, nullptr);
        return true;
    }();
    (void)quiet;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return DocumentError{std::string(tooLargeMessage)};
    }
    const std::unique_ptr<poppler::document> pdf(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!pdf) {
        return DocumentError{std::string(damagedPdfMessage)};
    }
    if (pdf->is_locked()) {
        return DocumentError{std::string(lockedMessage)};
    }
    const int pageCount = pdf->pages();
    std::map<int, std::vector<Line>> sampled;
    for (const int index : samplePages(pageCount)) {
        sampled[index] = linesOfPage(*pdf, index);
    }
    const std::set<std::string> running = runningLines(sampled);
    const double body = bodyFontSize(sampled, running);

    DocumentBuilder builder;
    BlockKind kind = BlockKind::paragraph;
    bool openingGiven = false;
    for (int i = 0; i < pageCount; ++i) {
        if (watch.stopped && watch.stopped()) {
            return DocumentError{};
        }
        const auto found = sampled.find(i);
        const std::vector<Line> page =
            found != sampled.end() ? std::move(found->second) : linesOfPage(*pdf, i);
        const Line* previous = nullptr;
        for (const Line& line : page) {
            if (running.contains(placeKey(line))) {
                continue;
            }
            const BlockKind lineKind = body > 0 && line.fontSize >= body * headingScale
                                           ? BlockKind::heading
                                           : BlockKind::paragraph;
            const bool gap = previous != nullptr &&
                             line.top - previous->bottom > previous->bottom - previous->top;
            if (lineKind != kind || gap) {
                builder.endBlock(kind);
            }
            kind = lineKind;
            builder.addText(line.text);
            builder.addText(" ");
            previous = &line;
        }
        if (builder.overLimit()) {
            break;
        }
        if (watch.opening && !openingGiven && builder.size() > openingBytes && i + 1 < pageCount) {
            openingGiven = true;
            watch.opening(builder.opening(kind),
                          static_cast<double>(i + 1) / static_cast<double>(pageCount));
        }
    }
    builder.endBlock(kind);
    return std::move(builder).finish();
}

}  // namespace quillmark
