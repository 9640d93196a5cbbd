// The full-screen picture step: a picture is loaded into the current picture buffer and shown
// unchanged when it is as wide as the window, else resampled in fixed point to the window's
// surface (a 4:3 picture at the screen's height, its sides washed on wide 32-bit screens).
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "gfx/owner.hpp"
#include "gfx/pictures/picture_load.hpp"
#include "gfx/screen/window_record.hpp"
#include "gfx/typefaces/typefaces_game_text.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

// The steps of the rest of the program the picture step calls; a game loop binds those that
// exist (shell/frame/loop_rescale_steps.hpp). Unset steps do nothing (fonts: not built).
struct RescaleSteps {
    std::function<void()> follow_window;
    std::function<bool()> fonts_built;
    std::function<Status()> print_title;                // text 192, typeface slot 56 at (790, 47)
    std::function<Status(GfxOwner&)> show_unchanged;    // the picture buffer copied to the window
    std::function<void()> show_frame;
};

inline constexpr std::string_view rescale_read_past = "a pixel read past the decoded picture";

// The picture of picture_width x picture_height read through rows at row_offsets, resampled to
// target_width x target_height pixels of the layout (2 bytes a pixel when sixteen_bits, else 4).
// A read past the bytes is refused.
Result<std::vector<std::uint8_t>> resample_picture(std::span<const std::uint8_t> bytes,
                                                   std::span<const std::uint32_t> row_offsets,
                                                   std::uint32_t picture_width, std::uint32_t picture_height,
                                                   std::uint32_t target_width, std::uint32_t target_height,
                                                   const PixelLayout& layout, bool sixteen_bits);

// The target width: the lock's width on 16 bits, else min(width, height x 4 / 3).
std::uint32_t rescale_target_width(std::uint32_t lock_width, std::uint32_t lock_height, std::uint32_t bits);

Status rescale_to_surface(GfxOwner& owner, const shell::WindowRecord& window, PathSource& path,
                          const RescaleSteps& steps);

}  // namespace zelk::gfx
