// The developer settings of the hardware renderers, read from the environment once per process.
#pragma once

#include <optional>
#include <string>

namespace zelk::render {

struct DevSettings {
    std::optional<std::string> gpu_cut;  // ZELK_GPU_CUT, when present
    bool canvas_check = false;           // ZELK_CANVAS_CHECK present
};

const DevSettings& dev_settings();

}  // namespace zelk::render
