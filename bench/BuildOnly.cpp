// The reading build alone, as quillmark-read's reports make it (the registered defaults, no
// preferences): the baseline of the "json" suite, run as a program of its own so that its peak
// memory is its own. Reads the file named by its one argument.

#include <fstream>
#include <iterator>
#include <string>

#include "text/Text.hpp"
#include "tools/quillmark-read/OptionsReading.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const quillmark::ValidUtf8 valid(text);
    quillmark::OptionsReading reading(valid.view(), quillmark::ReadOptions{});
    return reading.player().frames().empty() ? 1 : 0;
}
