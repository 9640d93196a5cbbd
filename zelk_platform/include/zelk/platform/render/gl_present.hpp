// Presenting on the OpenGL backend: where the picture goes in the window (fitted, with black
// bars or the wash beside it), and the words the frame show publishes for it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "zelk/platform/ffi/gl_state.hpp"
#include "zelk/platform/render/gl_messages.hpp"

namespace zelk::render::gles {

// Written by the game thread's frame show, read by the GL thread (a value a frame late only
// delays its effect by a frame); the menu's larger percentage goes the other way.
struct PresentWords {
    // The window's drawable size, width in the high half and height in the low half; negative,
    // or a side of 0 or less, when none is known.
    std::atomic<std::int64_t> window_size{-1};
    // The frame show's black-bars setting and the menu's larger-3D base percentage, held here
    // (no option sets them): bars off (the wash beside the picture) and a base of 100.
    std::atomic<bool> black_bars{false};
    std::atomic<std::uint32_t> menu_3d_base{100};
    std::atomic<std::uint32_t> menu_larger_percent{0};
};
PresentWords& present_words();
std::int64_t window_size_word(std::int32_t width, std::int32_t height);

struct Placement {
    std::array<float, 4> fit{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as window fractions
    bool bars = false;
    bool exact_scale = true;
    std::array<std::int32_t, 4> viewport{};  // x, y, width, height
    std::optional<std::uint32_t> menu_larger_percent;  // none: left as it was
};

// Where a picture of width x height goes in the window of the size word, with the wash flag,
// the black-bars setting and the menu 3D base percentage.
Placement place_picture(std::int64_t window_word, std::uint32_t width, std::uint32_t height, bool wash,
                        bool black_bars, std::uint32_t menu_base);

// The placement of the picture for the window as published: the window's framebuffer bound,
// cleared to opaque black and its viewport set; the menu's larger percentage stored.
Placement present_placement(gl::GlState& state, std::uint32_t width, std::uint32_t height, bool wash);

// The frame target drawn onto the window, then the swap; every target's depth is cleared at its
// next use.
void present(gl::GlState& state, const command::Present& present);
void present_onto_window(gl::GlState& state, const command::Present& present);
// A picture (blue first) drawn onto the window through the canvas ring, without the frame, then
// the swap.
void show_picture(gl::GlState& state, const command::ShowPicture& picture);
void picture_onto_window(gl::GlState& state, const command::ShowPicture& picture);

}  // namespace zelk::render::gles
