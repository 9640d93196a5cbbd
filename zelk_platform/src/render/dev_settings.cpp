#include "zelk/platform/render/dev_settings.hpp"

#include <cstdlib>
#include <string_view>

namespace zelk::render {

std::optional<std::uint32_t> dump_frame_number(const char* value) {
    if (value == nullptr) return std::nullopt;
    std::string_view text(value);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
        if (n > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(n);
}

const DevSettings& dev_settings() {
    static const DevSettings settings = [] {
        DevSettings read;
        if (const char* cut = std::getenv("ZELK_GPU_CUT")) read.gpu_cut = cut;
        read.canvas_check = std::getenv("ZELK_CANVAS_CHECK") != nullptr;
        read.dump = dump_frame_number(std::getenv("ZELK_DUMP"));
        read.fan_hash = std::getenv("ZELK_FAN_HASH") != nullptr;
        return read;
    }();
    return settings;
}

}  // namespace zelk::render
