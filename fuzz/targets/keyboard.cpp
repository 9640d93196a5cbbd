// Any bytes as a keyboard file (cut or padded to its fixed size), parsed and stored into a layout.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "zelk/core/strings/keyboard.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::language;
    KeyboardImage image{};
    if (size != 0) std::memcpy(image.data(), data, std::min(size, image.size()));
    const auto tables = parse_keyboard(image);
    if (!tables) return 0;
    KeyboardLayout layout;
    store_keyboard(layout, *tables);
    return 0;
}
