/*
 * Reads a few developer variables from the environment into one struct, filled on the first call
 * of dev_settings and handed out by reference afterwards.
 */
#include "zelk/platform/render/dev_settings.hpp"

#include <cstdlib>
#include <string_view>

#include "zelk/base/text/unsigned_number.hpp"

namespace zelk::render {

std::optional<std::uint32_t> dump_frame_number(const char* value) {
    if (value == nullptr) return std::nullopt;
    const auto n = text::unsigned_decimal(value, 0xFFFFFFFFu);
    if (!n) return std::nullopt;
    return static_cast<std::uint32_t>(*n);
}

const DevSettings& dev_settings() {
    static const DevSettings settings = [] {
        DevSettings read;
        if (const char* cut = std::getenv("ZELK_GPU_CUT")) read.gpu_cut = cut;
        // Only being set counts, so a value of "0" turns this on too.
        read.canvas_check = std::getenv("ZELK_CANVAS_CHECK") != nullptr;
        // Unset or unreadable as a number leaves no dump frame.
        read.dump = dump_frame_number(std::getenv("ZELK_DUMP"));
        read.fan_hash = std::getenv("ZELK_FAN_HASH") != nullptr;
        return read;
    }();
    return settings;
}

}  // namespace zelk::render
