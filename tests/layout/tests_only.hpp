// The functions the program defines that only tests call: a name that stands in the program's
// code (src/, zelk_*/, demo/) only where it is defined, in one header, or where it is declared and
// defined, in a header and (the definition) the source of the same name, while the tests, the benchmarks or the
// fuzz targets name it. Names are read as words with the line comments left out, so a name that
// two functions share hides both.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zelk::layout {

// The trees the reading takes, below the project's root.
struct TreeRoots {
    std::vector<std::filesystem::path> program;  // their .cpp, .hpp, .inc and .def files
    std::vector<std::filesystem::path> others;   // every file
};

// Each such function's name with the program's files that name it (relative to the root), in
// name order.
std::map<std::string, std::vector<std::string>> tests_only_functions(const std::filesystem::path& root,
                                                                     const TreeRoots& roots);

}  // namespace zelk::layout
