// Any bytes as a button sheet's layout text: malformed lines are skipped, never a fault.
#include <cstdint>
#include <string_view>

#include "zelk/core/gfx/button_sheet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)zelk::gfx::read_button_sheet_layout(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
