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
DeveloperFrame developer_frame;
}  // namespace

std::atomic<std::uint32_t>& render_scale_option() {
    static std::atomic<std::uint32_t> percent{100};
    return percent;
}

std::atomic<std::uint32_t>& current_menu_loop() {
    static std::atomic<std::uint32_t> id{0};
    return id;
}

void set_developer_frame(DeveloperFrame draw) {
    developer_frame = std::move(draw);
}

void run_developer_frame(SDL_Renderer* renderer, sdl::RendererToken token) {
    if (developer_frame) developer_frame(renderer, token);
}

}  // namespace zelk::shell
