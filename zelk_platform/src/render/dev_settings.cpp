#include "zelk/platform/render/dev_settings.hpp"

#include <cstdlib>

namespace zelk::render {

const DevSettings& dev_settings() {
    static const DevSettings settings = [] {
        DevSettings read;
        if (const char* cut = std::getenv("ZELK_GPU_CUT")) read.gpu_cut = cut;
        read.canvas_check = std::getenv("ZELK_CANVAS_CHECK") != nullptr;
        return read;
    }();
    return settings;
}

}  // namespace zelk::render
