// Replacing the running renderer while the game runs: everything of the old renderer goes (its
// SDL renderer and textures, the developer window's state), the new one starts on the same
// window, and the screen's pixels, window, sizes and state are kept.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "render/renderer_choice.hpp"
#include "zelk/base/error.hpp"

namespace zelk::shell::screen {

inline constexpr std::string_view screen_lock_poisoned = "the screen's lock";
inline constexpr std::string_view no_screen = "there is no screen";

// The current screen frame: a view of its locked pixels with its size and handle.
struct ScreenFrame {
    std::span<const std::uint8_t> pixels;
    std::uint32_t width = 0, height = 0;
    std::uint32_t handle = 0;
};

// Fails only with "the screen's lock" or "there is no screen", changing nothing; any later
// failure ends the program.
Status swap_renderer(render::RendererKind kind, std::optional<ScreenFrame> frame, std::uint32_t target_width,
                     std::uint32_t target_height);
// The same for the open screen: its pixels as the frame and its frame size as the targets' (the
// renderer-handle re-make's swap).
Status swap_running_renderer(render::RendererKind kind);

}  // namespace zelk::shell::screen
