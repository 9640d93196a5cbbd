// The developer settings of the hardware renderers, read from the environment once per process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelk::render {

struct DevSettings {
    std::optional<std::string> gpu_cut;  // ZELK_GPU_CUT, when present
    bool canvas_check = false;           // ZELK_CANVAS_CHECK present
    std::optional<std::uint32_t> dump;   // ZELK_DUMP: which large frame to dump
    bool fan_hash = false;               // ZELK_FAN_HASH present (any value, also empty)
};

// An unsigned 32-bit decimal with an optional leading "+"; anything else is none.
std::optional<std::uint32_t> dump_frame_number(const char* value);

const DevSettings& dev_settings();

}  // namespace zelk::render
