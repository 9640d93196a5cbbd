// Any bytes as a pasted or scanned save-code text: read as a whole code, and as a part that is
// then joined alone with its own check number; refused or read, never a fault.
#include <cstdint>
#include <string>
#include <string_view>

#include "zelk/core/saves/code/mod.hpp"
#include "zelk/core/saves/code/parts.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::saves::code;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)read_save_code(text);
    if (const auto part = read_code_part(text)) {
        const std::string pieces[] = {part->piece};
        if (const auto joined = join_code_parts(pieces, part->check); joined.ok())
            (void)read_save_code(*joined);
    }
    return 0;
}
