#include "shell/frame/frame_services.hpp"

namespace zelk::render::wash {

std::atomic<bool>& background_suppressed() {
    static std::atomic<bool> flag{false};
    return flag;
}

}  // namespace zelk::render::wash

namespace zelk::render {

std::atomic<std::uint32_t>& hardware_render_scale() {
    static std::atomic<std::uint32_t> scale{0};
    return scale;
}

}  // namespace zelk::render

namespace zelk::shell {
namespace {
CurrentMenuReader current_menu_reader = nullptr;
}  // namespace

void set_current_menu_reader(CurrentMenuReader reader) {
    current_menu_reader = reader;
}

std::uint32_t current_menu() {
    return current_menu_reader ? current_menu_reader() : 0;
}

}  // namespace zelk::shell
