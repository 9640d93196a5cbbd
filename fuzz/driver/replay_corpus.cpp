// Feeds every file of the folders named on the command line, once each in name order, to one of
// the fuzz targets compiled into this program, named by the first argument. A crash or sanitizer
// report fails the run; an unknown target, an empty corpus or an input that cannot be read too.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "entries.hpp"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zelk_fuzz_replay <target> <corpus folder>...\n");
        return 2;
    }
    const auto entry = zelk::fuzz::find_entry(argv[1]);
    if (entry == nullptr) {
        std::fprintf(stderr, "no fuzz target '%s'\n", argv[1]);
        return 2;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 2; i < argc; ++i) {
        std::error_code failure;
        // Whole paths: a target may change the current folder (its work folder) while it runs.
        for (const auto& file : std::filesystem::directory_iterator(std::filesystem::absolute(argv[i]), failure))
            if (file.is_regular_file()) inputs.push_back(file.path());
        if (failure) {
            std::fprintf(stderr, "%s: %s\n", argv[i], failure.message().c_str());
            return 1;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "no corpus inputs\n");
        return 1;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const auto& path : inputs) {
        std::ifstream file(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        if (!file.is_open() || file.bad()) {
            std::fprintf(stderr, "%s: not read\n", path.c_str());
            return 1;
        }
        // A copy of its own, so that a read past the input's end is a read past an allocation.
        std::vector<std::uint8_t> input(bytes);
        entry(input.empty() ? nullptr : input.data(), input.size());
    }
    std::printf("%zu inputs\n", inputs.size());
    return 0;
}
