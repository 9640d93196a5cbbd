// Any bytes as an added-texts document: refused or read.
#include <cstdint>
#include <string_view>

#include "zelk/core/strings/added_texts.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)zelk::language::parse_added_texts(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
