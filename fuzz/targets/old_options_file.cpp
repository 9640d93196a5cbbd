// Any bytes as the old options file var\tov.dat: judged piece by piece, refused with its reason
// or read.
#include <cstdint>
#include <span>

#include "zelk/core/options/old_options_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)zelk::options::old_file::judge(std::span<const std::uint8_t>(data, size));
    return 0;
}
