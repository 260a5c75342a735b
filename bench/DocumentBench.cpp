// Opening documents: a 5 MB EPUB book (suite "epub") and a 300-page PDF (suite "pdf"), each
// extracted, and extracted and built into a reading up to its first frame, beside the baseline
// of reading the same text given as plain UTF-8.

#include <benchmark/benchmark.h>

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
constexpr int pdfPages = 300;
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

/// Pages of lines of at most 80 characters cut from the corpus at spaces.
const Paper& paper() {
    static const Paper made = [] {
        Paper paper;
        const std::string text = corpus(std::size_t{pdfPages} * linesPerPage * 80);
        std::vector<std::vector<testing::PdfLine>> pages(1);
        std::string line;
        const auto flush = [&] {
            if (pages.back().size() == linesPerPage) {
                pages.emplace_back();
            }
            pages.back().push_back(
                {60.0 + 16.0 * static_cast<double>(pages.back().size()), 11, line});
            paper.plain += line + "\n";
            line.clear();
        };
        std::size_t begin = 0;
        while (begin < text.size() && pages.size() <= pdfPages) {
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
        return paper;
    }();
    return made;
}

void extract(benchmark::State& state, const std::string& bytes, const char* name) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(extractDocument(bytes, name));
    }
}

/// Extraction, then the reading built as far as its first frame.
void firstFrame(benchmark::State& state, const std::string& bytes, const char* name) {
    VirtualScheduler scheduler;
    const FixedWidthTextMeasurer measurer(7.0);
    for (auto _ : state) {
        const auto document = std::get<Document>(extractDocument(bytes, name));
        const Player player(document.text, 350, 1, SmartPauseMode::balanced, false, 1.0, scheduler,
                            measurer, document.structure);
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
void pdfBaseline(benchmark::State& state) {
    extract(state, paper().plain, "paper.txt");
}
void pdfExtract(benchmark::State& state) {
    extract(state, paper().pdf, "paper.pdf");
}
void pdfFirstFrame(benchmark::State& state) {
    firstFrame(state, paper().pdf, "paper.pdf");
}

BENCHMARK(epubBaseline)->Name("epub.baseline")->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(epubExtract)->Name("epub.extract")->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(epubFirstFrame)->Name("epub.firstFrame")->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(pdfBaseline)->Name("pdf.baseline")->Arg(pdfPages)->Unit(benchmark::kMillisecond);
BENCHMARK(pdfExtract)->Name("pdf.extract")->Arg(pdfPages)->Unit(benchmark::kMillisecond);
BENCHMARK(pdfFirstFrame)->Name("pdf.firstFrame")->Arg(pdfPages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmark::bench
