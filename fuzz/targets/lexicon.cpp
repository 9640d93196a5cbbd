// Any bytes as a language file's source, compiled with the smallest image heap a whole source fits:
// refused or compiled.
#include <cstdint>
#include <span>

#include "zelk/core/strings/lexicon.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)zelk::lexicon::compile_source(std::span<const std::uint8_t>(data, size), 512);
    return 0;
}
