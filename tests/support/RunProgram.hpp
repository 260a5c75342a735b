#pragma once

// Runs a program with the given arguments and standard input, capturing what it prints.

#include <string>
#include <vector>

namespace quillmark::testing {

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

ProgramResult runProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::string& input = {});

}  // namespace quillmark::testing
