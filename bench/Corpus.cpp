/*
 * Builds pseudo-random text block by block until the requested byte count is reached. Both
 * generators start a fresh sequence from the same seed and append to one string, taking headings,
 * words and punctuation from fixed tables. Since size is tested between blocks, a larger request
 * begins with the whole text of a smaller one. The order of the draws is part of the result:
 * adding, removing or moving one changes the text after it.
 */
#include "bench/Corpus.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace quillmark::bench {
namespace {

/// A small linear congruential generator: the same sequence on every platform.
class Sequence {
  public:
    // Steps the state modulo 2^64 and reduces its top 31 bits to 0..n-1, because the low bits of
    // such a generator repeat after short periods. n must not be zero.
    std::uint32_t below(std::uint32_t n) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33) % n;
    }

  private:
    std::uint64_t state_ = 20261218;
};

// Entries must not be empty, as sentence() reads word[0]; changing their number or order changes
// the generated text.
constexpr std::array<std::string_view, 64> words = {
    "the",
    "of",
    "and",
    "to",
    "a",
    "in",
    "that",
    "is",
    "was",
    "he",
    "for",
    "it",
    "with",
    "as",
    "his",
    "on",
    "be",
    "at",
    "by",
    "this",
    "had",
    "not",
    "are",
    "but",
    "from",
    "or",
    "have",
    "an",
    "they",
    "which",
    "one",
    "you",
    "were",
    "her",
    "all",
    "she",
    "there",
    "would",
    "their",
    "we",
    "him",
    "been",
    "has",
    "when",
    "who",
    "will",
    "more",
    "reading",
    "eye",
    "attention",
    "however",
    "because",
    "therefore",
    "sentence",
    "paragraph",
    "well-known",
    "state-of-the-art",
    "caf\xC3\xA9",
    "na\xC3\xAFve",
    "\xD0\xBC\xD0\xB8\xD1\x80",
    "\xE4\xB8\xAD\xE6\x96\x87",
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
    "1990\xE2\x80\x93"
    "2000",
    "don\xE2\x80\x99t",
};

constexpr std::array<std::string_view, 8> titles = {
    "Introduction",           "Chapter 3",       "METHODS", "What the eye does",
    "Results and discussion", "A short history", "2024",    "Notes on practice",
};

void sentence(Sequence& seq, std::string& out) {
    // Gives 6 to 27 words.
    const std::uint32_t length = 6 + seq.below(22);
    const bool quoted = seq.below(12) == 0;
    if (quoted) {
        out += "\xE2\x80\x9C";
    }
    for (std::uint32_t i = 0; i < length; ++i) {
        std::string_view word = words[seq.below(words.size())];
        if (i == 0) {
            // Capitalises ASCII letters alone: "the" gives "T", then "he". The first byte of a
            // multi-byte character falls outside a to z and is copied unchanged, so the UTF-8
            // stays whole.
            out += static_cast<char>(word[0] >= 'a' && word[0] <= 'z' ? word[0] - 32 : word[0]);
            word.remove_prefix(1);
        }
        out += word;
        // Drawn before the last-word test, so the final word uses up a draw too; the break then
        // leaves the end mark directly after that word.
        const std::uint32_t roll = seq.below(40);
        if (i + 1 == length) {
            break;
        }
        if (roll < 3) {
            out += ',';
        } else if (roll == 3) {
            out += "\xE2\x80\x94";
            // Skips the space below, so the dash joins its two neighbours.
            continue;
        } else if (roll == 4) {
            out += " (" + std::to_string(seq.below(1000)) + "%)";
        } else if (roll == 5) {
            out += ';';
        } else if (roll == 6) {
            out += " \xF0\x9F\x99\x82";
        }
        out += ' ';
    }
    static constexpr std::array<std::string_view, 6> ends = {".", ".", ".", "?", "!", "..."};
    out += ends[seq.below(ends.size())];
    if (quoted) {
        out += "\xE2\x80\x9D";
    }
}

}  // namespace

std::string corpus(std::size_t bytes) {
    Sequence seq;
    std::string out;
    // Room for the block that overshoots the target; a hint, not a limit.
    out.reserve(bytes + 4096);
    while (out.size() < bytes) {
        const std::uint32_t kind = seq.below(10);
        if (kind == 0) {
            out += titles[seq.below(titles.size())];
        } else if (kind == 1) {
            for (std::uint32_t item = 0, items = 2 + seq.below(4); item < items; ++item) {
                // Chosen per item, so one list can mix both markers; a numbered third item gets
                // "3. " whatever came before it.
                out += seq.below(2) ? "- " : std::to_string(item + 1) + ". ";
                sentence(seq, out);
                out += '\n';
            }
            // Drops the last item's newline, leaving the separator below to make exactly one blank
            // line.
            out.pop_back();
        } else {
            for (std::uint32_t s = 0, count = 2 + seq.below(6); s < count; ++s) {
                sentence(seq, out);
                // One gap in eight is a line break inside the paragraph; the last sentence adds
                // nothing and makes no draw.
                out += s + 1 < count ? (seq.below(8) ? " " : "\n") : "";
            }
        }
        out += seq.below(10) ? "\n\n" : "\r\n\r\n";
    }
    return out;
}

namespace {

constexpr std::array<std::string_view, 48> chineseWords = {
    "我们", "今天", "阅读", "眼睛", "文字", "句子", "段落", "时间", "注意", "因为", "所以", "但是",
    "如果", "已经", "开始", "知道", "学习", "世界", "城市", "河流", "春天", "村子", "老人", "孩子",
    "市场", "道路", "桥",   "船",   "雪",   "水",   "很",   "不",   "的",   "了",   "在",   "是",
    "和",   "有",   "他",   "她",   "这",   "那",   "看见", "记得", "相信", "每天", "两次", "一年"};

void chineseSentence(Sequence& seq, std::string& out) {
    const std::uint32_t length = 6 + seq.below(22);
    for (std::uint32_t i = 0; i < length; ++i) {
        out += chineseWords[seq.below(chineseWords.size())];
        const std::uint32_t roll = seq.below(30);
        // Rolls 0, 1 and 2 of 30 pick one mark each, but not after the last word, where the end
        // mark follows.
        if (i + 1 < length && roll < 3) {
            out += roll == 0 ? "\uFF0C" : roll == 1 ? "\u3001" : "\uFF1B";
        }
    }
    static constexpr std::array<std::string_view, 5> ends = {"\u3002", "\u3002", "\u3002", "\uFF1F",
                                                             "\uFF01"};
    out += ends[seq.below(ends.size())];
}

}  // namespace

std::string chineseCorpus(std::size_t bytes) {
    Sequence seq;
    std::string out;
    out.reserve(bytes + 4096);
    while (out.size() < bytes) {
        if (seq.below(10) == 0) {
            // Chapter numbers are drawn from 1 to 40, so they can repeat and come out of order.
            out += "第" + std::to_string(1 + seq.below(40)) + "章";
        } else {
            for (std::uint32_t s = 0, count = 2 + seq.below(6); s < count; ++s) {
                chineseSentence(seq, out);
            }
        }
        out += "\n\n";
    }
    return out;
}

}  // namespace quillmark::bench
