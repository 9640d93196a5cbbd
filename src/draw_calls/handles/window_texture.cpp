/*
 * Keeps one optional texture description behind a mutex and passes it by value, so a reader gets a
 * whole description or none.
 */
#include "draw_calls/handles/window_texture.hpp"

#include <mutex>

namespace zelk::draw_calls::handles {
namespace {
std::mutex lock;
std::optional<WindowTexture> texture_now;
}  // namespace

std::optional<WindowTexture> window_texture() {
    std::lock_guard guard(lock);
    return texture_now;
}

void set_window_texture(std::optional<WindowTexture> texture) {
    std::lock_guard guard(lock);
    texture_now = texture;
}

}  // namespace zelk::draw_calls::handles
