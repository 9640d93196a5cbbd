// Any bytes as a TOML text: refused or read, never a read past the text.
#include <cstdint>
#include <string_view>

#include "zelk/core/toml/document.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)zelk::toml_doc::parse(text, "fuzz.toml");
    (void)zelk::toml_doc::parse_with_place(text, "fuzz.toml");
    return 0;
}
