/*
 * Takes a drawn frame from the screen record to the window, then hands over to the pacing.
 * show_frame finishes the drawing and, under the screen slot's lock, presents the picture, counts
 * it and sets the quit at the wanted number; it paces after letting the lock go. The present
 * uploads the pixels into the record's texture and draws it where letterbox_fit puts it.
 * note_display_refresh keeps the refresh and vsync in the pacing inputs, and frame_limit reads the
 * refresh there for its step.
 */
#include "shell/frame.hpp"

#include <algorithm>
#include <mutex>

#include "shell/osk_screen.hpp"
#include "shell/screen.hpp"
#include "shell/screen_services.hpp"
#include "shell/window_follow.hpp"
#include "shell/window_system.hpp"
#include "zelk/core/gfx/frame_limit.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::shell {
namespace {

constexpr std::uint64_t slow_interval_us = 50'001;

// Divides a by b to the nearest whole number, halves going up: 7 over 2 is (14 + 2) / 4 = 4. b
// must not be 0.
std::uint64_t rounded_quotient(std::uint64_t a, std::uint64_t b) {
    return (2 * a + b) / (2 * b);
}

// Presents the screen picture through the window's renderer; a reason when it cannot.
std::optional<std::string_view> present(ScreenRecord& record) {
    const std::uint64_t needed = record.frame_width * record.frame_height * 4;
    if (!record.pixels || record.pixels->length < needed) return "the frame is smaller than the screen";
    if (!record.renderer.renderer || !record.frame_texture)
        return "SDL cannot take the frame into its texture";
    const pool::PoolBytes& block = *record.pixels;
    // The byte view ends at the smaller of the block's length and the bytes its words hold.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(block.words.data()),
                                              std::min(block.length, block.words.size() * 4));
    const sdl::StreamingTexture& texture = *record.frame_texture;
    if (!sdl::update_texture(texture, bytes, record.frame_width * 4)) {
        return "SDL cannot take the frame into its texture";
    }
    SDL_Renderer* renderer = record.renderer.renderer;
    const sdl::RendererToken token = record.renderer.token;
    std::uint64_t ow = record.window_width, oh = record.window_height;
    // The renderer's own output size is preferred; the recorded window size stands in when it
    // cannot be read.
    if (auto output = sdl::render_output_size(renderer, token)) {
        ow = static_cast<std::uint64_t>((*output)[0]);
        oh = static_cast<std::uint64_t>((*output)[1]);
    }
    const Letterbox fit = letterbox_fit(record.frame_width, record.frame_height, ow, oh);
    sdl::set_texture_sharp(texture.texture, texture.token, fit.whole_multiple);
    sdl::clear_to_black(renderer, token);
    if (fit.x == 0 && fit.y == 0 && fit.width == ow && fit.height == oh) {
        sdl::draw_texture(renderer, token, texture);
    } else {
        sdl::draw_texture_part(renderer, token, texture, std::nullopt, {fit.x, fit.y, fit.width, fit.height});
    }
    sdl::present(renderer, token);
    return std::nullopt;
}

void count_interval() {
    const std::optional<std::uint64_t> interval = frame_interval_us();
    if (!interval) return;
    FrameCounters& counters = frame_counters();
    std::uint64_t largest = counters.largest_interval_us.load();
    // A failed exchange reloads largest, so the loop ends once the stored value is this interval
    // or a longer one.
    while (*interval > largest && !counters.largest_interval_us.compare_exchange_weak(largest, *interval)) {
    }
    if (*interval >= slow_interval_us) counters.slow_intervals.fetch_add(1);
}

}  // namespace

Letterbox letterbox_fit(std::uint64_t fw, std::uint64_t fh, std::uint64_t ow, std::uint64_t oh) {
    Letterbox fit;
    // With a side of 0 there are no proportions to keep and a division below could be by 0, so the
    // whole output is given back at 0, 0.
    if (fw == 0 || fh == 0 || ow == 0 || oh == 0) {
        fit.width = static_cast<std::uint32_t>(ow);
        fit.height = static_cast<std::uint32_t>(oh);
        return fit;
    }
    std::uint64_t width = 0, height = 0;
    // Cross products compare the shapes without dividing. A 640x480 frame in 1280x1024 gives
    // 614,400 < 655,360, so the width fills at 1280, the height is 960 and y is 32.
    if (ow * fh < fw * oh) {
        width = ow;
        height = std::min(rounded_quotient(ow * fh, fw), oh);
    } else {
        height = oh;
        width = std::min(rounded_quotient(oh * fw, fh), ow);
    }
    fit.width = static_cast<std::uint32_t>(width);
    fit.height = static_cast<std::uint32_t>(height);
    fit.x = static_cast<std::uint32_t>((ow - width) / 2);
    fit.y = static_cast<std::uint32_t>((oh - height) / 2);
    fit.whole_multiple = width % fw == 0 && height % fh == 0 && width / fw == height / fh;
    return fit;
}

FrameCounters& frame_counters() {
    static FrameCounters counters;
    return counters;
}

bool show_frame(LoopHandles& handles) {
    draw_keyboard(handles);
    screen_services::draw_noted();
    if (handles.window && handles.window->closed != 0) return false;
    {
        ScreenSlot& slot = screen_slot();
        PoisonGuard hold(slot.lock);
        if (slot.record.state != no_screen_yet) {
            if (std::optional<std::string_view> reason = present(slot.record)) {
                logfile::write_program_line(std::string("platform: no frame shown: ") + std::string(*reason));
            }
            FrameCounters& counters = frame_counters();
            // A refused present is logged but still counted, so the count goes on towards the
            // wanted number.
            counters.frame_counter.fetch_add(1);
            count_interval();
            const std::uint64_t shown = counters.frames_shown.fetch_add(1) + 1;
            const std::uint32_t wanted = run_entry::frame_count();
            // A wanted count of 0 sets no end; otherwise the quit is set on the frame whose number
            // equals it.
            if (wanted != 0 && shown == wanted) set_quit(handles);
        }
    }
    if (run_entry::rendering()) pacing::inputs().headless.store(true);
    pacing::pace_frame();
    return true;
}

void note_display_refresh(std::optional<double> refresh, bool vsync) {
    static std::mutex lock;
    static bool logged = false;
    static std::uint64_t period = 0;
    static bool kept_vsync = false;
    std::lock_guard hold(lock);
    pacing::PacingInputs& inputs = pacing::inputs();
    const double rate = refresh.value_or(0.0);
    inputs.refresh.store(rate);
    const std::uint64_t new_period =
        gfx::display_period_ns(rate, refresh.has_value(), inputs.smooth_frames.load());
    // The period worked out from the rate is compared, so a new rate with the same period and
    // vsync writes no line. On the first call the logged flag forces the line, even when the
    // period is 0.
    const bool unchanged = new_period == period && vsync == kept_vsync;
    period = new_period;
    kept_vsync = vsync;
    inputs.vsync.store(vsync);
    if (unchanged && logged) return;
    logged = true;
    logfile::write_program_line(gfx::refresh_line(rate, refresh.has_value(), vsync, new_period));
}

}  // namespace zelk::shell

namespace zelk::gfx {

void frame_limit(bool up) {
    pacing::PacingInputs& inputs = pacing::inputs();
    inputs.frame_limit.store(
        step_frame_limit(inputs.frame_limit.load(), up, inputs.refresh.load(), inputs.smooth_frames.load()));
}

}  // namespace zelk::gfx
