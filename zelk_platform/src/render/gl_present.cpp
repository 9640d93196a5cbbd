/*
 * Puts a picture on the window, either the frame target or a separate picture, and swaps the
 * buffers. Both ways call present_placement, which fits the picture to the window, clears the
 * window to black and sets the viewport, and then draw_presented. The window size and menu
 * settings come in through the atomics of PresentWords, and the menu's enlargement goes out the
 * same way. The two _onto_window functions draw without swapping; their callers swap afterwards.
 * present also collects timing.
 */
#include "zelk/platform/render/gl_present.hpp"

#include <algorithm>
#include <chrono>
#include <span>
#include <utility>

#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/render/gl_frame.hpp"
#include "zelk/platform/render/gl_stats.hpp"
#include "zelk/platform/render/gl_targets.hpp"

namespace zelk::render::gles {
namespace {

using gl::GlState;

// a / b to the nearest whole number, halves up.
std::int64_t nearest_quotient(std::int64_t a, std::int64_t b) {
    // 10 / 4 is (4 + 20) / 8 = 3. This holds for a of zero or more and b above zero, since C++
    // division cuts toward zero.
    return (b + 2 * a) / (2 * b);
}

void set_picture_filter(GlState& state, bool exact) {
    const auto filter = static_cast<gl::GLint>(exact ? gl::NEAREST : gl::LINEAR);
    state.gl.glTexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, filter);
    state.gl.glTexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, filter);
}

// The picture bound at unit 0 with no sampler, the wash at unit 1, drawn by the present
// program through the placement; the picture's filters go back to nearest.
void draw_presented(GlState& state, const gl::FlipProgram& program, gl::GLuint picture, const Placement& placed,
                    bool flip) {
    gl::active_texture(state, 0);
    gl::bind_texture_2d(state, picture);
    state.gl.glBindSampler(0, 0);
    set_picture_filter(state, placed.exact_scale);
    gl::bind_wash_texture(state);
    gl::draw_fullscreen_program(state, program, flip, gl::Fit{placed.fit, placed.bars});
    // The wash belongs to unit 1, so unit 0 is chosen again to make sure the filter change reaches
    // the picture.
    gl::active_texture(state, 0);
    set_picture_filter(state, true);
}

std::uint64_t microseconds_since(std::chrono::steady_clock::time_point from) {
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - from);
    return static_cast<std::uint64_t>(std::max<std::int64_t>(took.count(), 0));
}

}  // namespace

PresentWords& present_words() {
    static PresentWords words;
    return words;
}

std::int64_t window_size_word(std::int32_t width, std::int32_t height) {
    // Width in the upper half, height in the lower, so one atomic load gives a matching pair. The
    // cast to 32 unsigned bits keeps a negative height from spilling ones into the width.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(width)) << 32) |
                                     static_cast<std::uint32_t>(height));
}

Placement place_picture(std::int64_t window_word, std::uint32_t width, std::uint32_t height, bool wash,
                        bool black_bars, std::uint32_t menu_base) {
    Placement placed;
    const auto window_width = static_cast<std::int32_t>(static_cast<std::uint64_t>(window_word) >> 32);
    const auto window_height = static_cast<std::int32_t>(static_cast<std::uint64_t>(window_word) & 0xFFFFFFFFu);
    std::int64_t w = width, h = height;
    // Without a usable window size the picture is centred in 720x480. One of 640x448 keeps its
    // size at 40, 16; one of 1440x960 is first scaled down to 720x480. The return skips the fit,
    // bars and menu values.
    if (window_word < 0 || window_width <= 0 || window_height <= 0) {
        if ((w > 720 || h > 480) && h != 0) {
            w = w * 480 / h;
            h = 480;
        }
        placed.viewport = {static_cast<std::int32_t>((720 - w) / 2), static_cast<std::int32_t>((480 - h) / 2),
                           static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
        return placed;
    }
    const std::int64_t big_w = window_width, big_h = window_height;
    std::int64_t shown_w = big_w, shown_h = big_h;
    placed.exact_scale = false;
    if (w != 0 && h != 0) {
        // Compares the two aspect ratios by cross-multiplying, so nothing is lost to rounding. A
        // 640x480 picture in a 1920x1080 window fills the height and becomes 1440 wide, with x =
        // 240 and fit {0.125, 0, 0.75, 1}.
        if (big_w * h < big_h * w) {
            shown_h = std::min(nearest_quotient(big_w * h, w), big_h);
        } else {
            shown_w = std::min(nearest_quotient(big_h * w, h), big_w);
        }
        // True only for the same whole factor both ways, such as 640x480 shown at 1280x960.
        // Nearest filtering is then used; 1440 / 640 is not whole, so that case gets linear.
        placed.exact_scale = shown_w % w == 0 && shown_h % h == 0 && shown_w / w == shown_h / h;
    }
    const std::int64_t x = (big_w - shown_w) / 2, y = (big_h - shown_h) / 2;
    placed.fit = {static_cast<float>(x) / static_cast<float>(big_w), static_cast<float>(y) / static_cast<float>(big_h),
                  static_cast<float>(shown_w) / static_cast<float>(big_w),
                  static_cast<float>(shown_h) / static_cast<float>(big_h)};
    // The black_bars setting counts only with a wash; without one, bars is true.
    placed.bars = wash ? black_bars : true;
    // The menu base grows with the picture's horizontal scale, up to 400. With a base of 100 and
    // 640 shown at 1440, 144000 / 640 gives 225 percent. The max keeps a zero width from dividing
    // by zero.
    placed.menu_larger_percent =
        wash ? static_cast<std::uint32_t>(std::min<std::int64_t>(
                   std::int64_t{menu_base} * (shown_w * 100 / std::max<std::int64_t>(w, 1)) / 100, 400))
             : 0u;
    placed.viewport = {0, 0, window_width, window_height};
    return placed;
}

Placement present_placement(GlState& state, std::uint32_t width, std::uint32_t height, bool wash) {
    PresentWords& words = present_words();
    Placement placed = place_picture(words.window_size.load(), width, height, wash, words.black_bars.load(),
                                     words.menu_3d_base.load());
    // When no percent was worked out, the stored one stays as it was.
    if (placed.menu_larger_percent) words.menu_larger_percent.store(*placed.menu_larger_percent);
    auto& gl = state.gl;
    gl.glBindFramebuffer(gl::FRAMEBUFFER, 0);
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Also blackens what the picture will not cover. The scissor and colour mask would limit this
    // clear, so both callers run plain_drawing_state first.
    gl.glClear(gl::COLOR_BUFFER_BIT);
    gl.glViewport(placed.viewport[0], placed.viewport[1], placed.viewport[2], placed.viewport[3]);
    return placed;
}

void present(GlState& state, const command::Present& present) {
    using Clock = std::chrono::steady_clock;
    const auto taken = Clock::now();
    ++state.presents;
    // With a timing of 60, presents 60, 120 and so on are measured. Zero is tested first because
    // the remainder by zero is undefined.
    const bool measured = state.present_timing != 0 && state.presents % state.present_timing == 0;
    present_onto_window(state, present);
    std::uint64_t wait_us = 0;
    if (measured) {
        const auto asked = Clock::now();
        // Blocks until the GPU has finished, which is why it runs on measured presents only. It
        // comes before the swap, so the swap is not counted in the wait.
        state.gl.glFinish();
        wait_us = microseconds_since(asked);
    }
    sdl::swap_gl_window(state.context.window());
    mark_targets_depth_due(state);
    GlStats& stats = gl_stats();
    if (measured && state.frame_opened) {
        stats.measured_presents.fetch_add(1);
        const std::uint64_t whole = microseconds_since(*state.frame_opened);
        // The time since the frame was opened less the GPU wait; the comparison keeps the unsigned
        // difference from wrapping.
        stats.frame_rest_us.fetch_add(whole > wait_us ? whole - wait_us : 0);
        stats.finish_wait_us.fetch_add(wait_us);
        std::uint64_t largest = stats.finish_wait_max_us.load();
        // A failed exchange reloads largest, so the loop ends once this wait is stored or a value
        // at least as large is already there.
        while (wait_us > largest && !stats.finish_wait_max_us.compare_exchange_weak(largest, wait_us)) {
        }
    }
    // Reset on unmeasured presents too, so the next frame starts its own time.
    state.frame_opened.reset();
    stats.showing_us.fetch_add(microseconds_since(taken));
}

void present_onto_window(GlState& state, const command::Present& present) {
    plain_drawing_state(state);
    const Placement placed = present_placement(state, state.frame_width, state.frame_height, present.wash);
    // The exchange empties the request as it reads it, so a composite applies to one present only.
    if (const std::optional<std::uint32_t> composite = std::exchange(state.pending_composite, std::nullopt)) {
        bind_menu_composite(state, *composite);
        draw_presented(state, state.objects.present[2], state.objects.frame_textures[0], placed, true);
        return;
    }
    draw_presented(state, state.objects.present[1], state.objects.frame_textures[0], placed, true);
}

void show_picture(GlState& state, const command::ShowPicture& picture) {
    picture_onto_window(state, picture);
    sdl::swap_gl_window(state.context.window());
}

void picture_onto_window(GlState& state, const command::ShowPicture& picture) {
    // Borrows the next texture of the canvas ring, which comes back bound and in the picture's
    // size, ready for the write below.
    const gl::GLuint texture = next_canvas_texture(state, picture.width, picture.height);
    gl::texture_sub_image(state, 0, 0, static_cast<std::int32_t>(picture.width),
                          static_cast<std::int32_t>(picture.height), std::span<const std::uint8_t>(picture.bytes));
    plain_drawing_state(state);
    const Placement placed = present_placement(state, picture.width, picture.height, picture.wash);
    draw_presented(state, state.objects.present[0], texture, placed, false);
}

}  // namespace zelk::render::gles
