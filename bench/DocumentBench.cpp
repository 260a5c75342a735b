// Opening documents: a 5 MB EPUB book (suite "epub") and PDFs of 300 and 1000 pages (suite
// "pdf"), each extracted, and read as far as the first frame a reader sees: the document's
// opening extracted and built while the rest waits ("firstFrame"), and, for comparison, the
// whole document extracted and built first ("firstFrameWhole"); each beside the baseline of
// extracting the same text given as plain UTF-8.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/Corpus.hpp"
#include "documents/Document.hpp"
#include "engine/Player.hpp"
#include "engine/VirtualScheduler.hpp"
#include "tests/support/fixtures/DocumentFixtures.hpp"

namespace quillmark::bench {
namespace {

constexpr std::size_t bookBytes = 5 << 20;
constexpr int linesPerPage = 45;

std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

/// The corpus's paragraphs.
std::vector<std::string> paragraphs(const std::string& text) {
    std::vector<std::string> out;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = std::min(text.find("\n\n", begin), text.size());
        if (end > begin) {
            out.push_back(text.substr(begin, end - begin));
        }
        begin = end + 2;
    }
    return out;
}

struct Book {
    std::string plain;
    std::string epub;
};

/// A book of chapters of about 100 KB, its paragraphs as the chapters' paragraphs.
const Book& book() {
    static const Book made = [] {
        Book book;
        book.plain = corpus(bookBytes);
        std::vector<std::string> chapters(1);
        for (const std::string& paragraph : paragraphs(book.plain)) {
            if (chapters.back().size() > (100 << 10)) {
                chapters.emplace_back();
            }
            chapters.back() += "<p>" + escaped(paragraph) + "</p>\n";
        }
        book.epub = testing::zipOf(testing::epubEntries(3, chapters));
        return book;
    }();
    return made;
}

struct Paper {
    std::string plain;
    std::string pdf;
};

/// `pageCount` pages of lines of at most 80 characters cut from the corpus at spaces.
const Paper& paper(int pageCount) {
    static std::map<int, Paper> made;
    if (const auto found = made.find(pageCount); found != made.end()) {
        return found->second;
    }
    Paper paper;
    const std::string text = corpus(std::size_t(pageCount) * linesPerPage * 80);
    std::vector<std::vector<testing::PdfLine>> pages(1);
    std::string line;
    const auto flush = [&] {
        if (pages.back().size() == linesPerPage) {
            pages.emplace_back();
        }
        pages.back().push_back({60.0 + 16.0 * static_cast<double>(pages.back().size()), 11, line});
        paper.plain += line + "\n";
        line.clear();
    };
    std::size_t begin = 0;
    while (begin < text.size() && static_cast<int>(pages.size()) <= pageCount) {
        std::size_t end = text.find_first_of(" \n", begin);
        end = end == std::string::npos ? text.size() : end;
        const std::string word = text.substr(begin, end - begin);
        if (!line.empty() && line.size() + word.size() >= 80) {
            flush();
        }
        line += (line.empty() ? "" : " ") + word;
        begin = end + 1;
    }
    paper.pdf = testing::pdfOf(pages);
    return made.emplace(pageCount, std::move(paper)).first->second;
}

void extract(benchmark::State& state, const std::string& bytes, const char* name) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(extractDocument(bytes, name));
    }
}

/// Extraction of the whole document, then its reading built as far as its first frame.
void firstFrameWhole(benchmark::State& state, const std::string& bytes, const char* name) {
    VirtualScheduler scheduler;
    const FixedWidthTextMeasurer measurer(7.0);
    for (auto _ : state) {
        const auto document = std::get<Document>(extractDocument(bytes, name));
        const Player player(document.text, 350, 1, SmartPauseMode::balanced, false, 1.0, scheduler,
                            measurer, document.structure);
        benchmark::DoNotOptimize(player.frame());
    }
}

/// The document's opening extracted and built into a player's reading as far as its first
/// frame, the rest of the extraction then stopped, as a reader opening it sees it.
void firstFrame(benchmark::State& state, const std::string& bytes, const char* name) {
    VirtualScheduler scheduler;
    const FixedWidthTextMeasurer measurer(7.0);
    for (auto _ : state) {
        Player player(Player::Building{}, 350, SmartPauseMode::balanced, false, scheduler,
                      measurer);
        const ExtractionWatch watch{
            [&](Document opening, double share) {
                player.completeOpening(
                    buildReading(std::move(opening.text), 1, 1.0, opening.structure), share);
            },
            [&player] { return !player.building(); },
        };
        benchmark::DoNotOptimize(extractDocument(bytes, name, watch));
        if (!player.partial()) {
            state.SkipWithError("the document came whole, not in parts");
        }
        benchmark::DoNotOptimize(player.frame());
    }
}

void epubBaseline(benchmark::State& state) {
    extract(state, book().plain, "book.txt");
}
void epubExtract(benchmark::State& state) {
    extract(state, book().epub, "book.epub");
}
void epubFirstFrame(benchmark::State& state) {
    firstFrame(state, book().epub, "book.epub");
}
void epubFirstFrameWhole(benchmark::State& state) {
    firstFrameWhole(state, book().epub, "book.epub");
}
void pdfBaseline(benchmark::State& state) {
    extract(state, paper(static_cast<int>(state.range(0))).plain, "paper.txt");
}
void pdfExtract(benchmark::State& state) {
    extract(state, paper(static_cast<int>(state.range(0))).pdf, "paper.pdf");
}
void pdfFirstFrame(benchmark::State& state) {
    firstFrame(state, paper(static_cast<int>(state.range(0))).pdf, "paper.pdf");
}
void pdfFirstFrameWhole(benchmark::State& state) {
    firstFrameWhole(state, paper(static_cast<int>(state.range(0))).pdf, "paper.pdf");
}

BENCHMARK(epubBaseline)->Name("epub.baseline")->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(epubExtract)->Name("epub.extract")->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(epubFirstFrame)->Name("epub.firstFrame")->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(epubFirstFrameWhole)->Name("epub.firstFrameWhole")->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(pdfBaseline)->Name("pdf.baseline")->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(pdfExtract)->Name("pdf.extract")->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(pdfFirstFrame)
    ->Name("pdf.firstFrame")
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pdfFirstFrameWhole)
    ->Name("pdf.firstFrameWhole")
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmark::bench
