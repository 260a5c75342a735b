#include "bench/CorpusWords.hpp"

#include <cctype>

#include "bench/Corpus.hpp"

namespace quillmark::bench {

std::string corpusWords(std::size_t words) {
    // Words of the corpus run to about seven bytes; grow it until it holds enough.
    for (std::size_t bytes = words * 8 + 1024;; bytes *= 2) {
        const std::string text = corpus(bytes);
        std::size_t seen = 0;
        bool inWord = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool blank = std::isspace(static_cast<unsigned char>(text[i])) != 0;
            if (blank && inWord && ++seen == words) {
                return text.substr(0, i);
            }
            inWord = !blank;
        }
    }
}

}  // namespace quillmark::bench
