/*
 * Brings a drawn frame to the window by one of two roads and does the work that goes with it.
 * show_frame finishes the drawing and checks the 2D list, then under the screen slot's lock
 * captures the picture, presents it, counts it and passes it to the video and the dump; presence,
 * statistics and pacing follow once the lock is free. present tries the OpenGL backend first and
 * otherwise uses the window's SDL renderer, which lays the letterboxed picture over a cached
 * washed background. The output size found on the way is kept in stats_window_size for the
 * statistics.
 */
#include "shell/frame/frame.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <mutex>

#include "debug/imgui_sdl.hpp"
#include "debug/profile_counters.hpp"
#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/handles/render_stats.hpp"
#include "gfx/screen/screen.hpp"
#include "render/background/wash_source.hpp"
#include "render/dev/seethru.hpp"
#include "render/frame_flags.hpp"
#include "render/gl_feed/canvas_rows.hpp"
#include "render/quads/switches.hpp"
#include "shell/frame/developer_frame.hpp"
#include "shell/frame/frame_checks.hpp"
#include "shell/frame/frame_dump.hpp"
#include "shell/frame/frame_services.hpp"
#include "shell/on_screen_keyboard/osk_screen.hpp"
#include "shell/presence/presence.hpp"
#include "shell/video_capture/video_capture.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/window_follow.hpp"
#include "shell/window/window_system.hpp"
#include "zelk/core/gfx/frame_limit.hpp"
#include "zelk/core/gfx/screen_wash.hpp"
#include "zelk/core/video/run_environment.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/platform/render/gl_present.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::shell {
namespace {

using Clock = std::chrono::steady_clock;

// Adding half the divisor before dividing rounds to the nearest whole number: 5 over 3 is (10 + 3)
// / 6 = 2. b must not be 0.
std::uint64_t rounded_quotient(std::uint64_t a, std::uint64_t b) {
    return (2 * a + b) / (2 * b);
}

// The steady clock does not run backwards, so the count is not negative and the cast keeps its
// value. Parts of a microsecond are dropped.
std::uint64_t micros_since(Clock::time_point start) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
}

// The window's size in pixels as the last present saw it, for the statistics.
std::array<std::uint32_t, 2> stats_window_size{1, 1};

// The washed background's texture: the wash source shrunk, blurred and darkened into cells for
// the output's size, rebuilt whenever the washed picture changes.
struct BackgroundTexture {
    std::uint64_t picture = 0;
    // The output size the texture was made for, not the texture's own size, which comes from the
    // washed picture.
    std::uint64_t width = 0, height = 0;
    std::optional<sdl::StreamingTexture> texture;
};
BackgroundTexture background;

// Gives the cached texture, or null when there is no washed picture or the texture cannot be made
// or filled; the caller then draws no background. The pointer leads into the shared record, so it
// holds only until a later call rebuilds or drops the texture.
const sdl::StreamingTexture* background_texture(SDL_Renderer* renderer, sdl::RendererToken token,
                                                std::uint64_t ow, std::uint64_t oh) {
    const std::optional<render::wash::WashedPicture> washed =
        render::wash::washed_background(static_cast<std::uint32_t>(ow), static_cast<std::uint32_t>(oh));
    if (!washed || !washed->bytes) return nullptr;
    // The token must match as well as the picture and size, so a texture made under another
    // renderer token is not drawn with this one.
    const bool fresh = background.texture && background.texture->token == token &&
                       background.picture == washed->number && background.width == ow &&
                       background.height == oh;
    if (fresh) return &*background.texture;
    if (background.texture) sdl::destroy_texture(*background.texture);
    // The key is stored with no texture yet. Should the creation fail, the empty texture keeps
    // fresh false and the next call tries again.
    background = {washed->number, ow, oh, std::nullopt};
    background.texture = sdl::create_streaming_texture(renderer, token, washed->width, washed->height);
    if (!background.texture) return nullptr;
    if (!sdl::update_texture(*background.texture, *washed->bytes, std::uint64_t{washed->width} * 4)) {
        // A texture that took no pixels is dropped at once, or the next call would find its key
        // matching and draw it.
        sdl::destroy_texture(*background.texture);
        background.texture.reset();
        return nullptr;
    }
    // The washed picture is stretched over the whole output, so it is scaled smoothly.
    sdl::set_texture_sharp(background.texture->texture, token, false);
    return &*background.texture;
}

// SDL's text input follows the developer window: on while it is shown.
void follow_developer_window() {
    static bool applied = false;
    // The text input is switched only on a change. As applied starts false, nothing is sent until
    // the window is first shown.
    const bool shown = debug::developer_window_shown();
    if (shown == applied) return;
    applied = shown;
    sdl::set_text_input(shown);
}

// The OpenGL backend's road: the washed background when it changed, then the frame (its last
// canvas rows and a Present) when one went to the backend, else the screen picture whole. The
// backend's own window's size in pixels is kept for the statistics. False without the backend.
bool present_through_gl(const ScreenRecord& record) {
    if (!render::backend::is_gl()) return false;
    // Stays -1 when the backend has no window of its own or its size cannot be read;
    // stats_window_size then keeps its last values.
    std::int64_t drawable = -1;
    if (SDL_Window* own = render::backend::own_window()) {
        if (auto size = sdl::window_pixel_size(own)) {
            stats_window_size = {static_cast<std::uint32_t>((*size)[0]),
                                 static_cast<std::uint32_t>((*size)[1])};
            drawable = render::gles::window_size_word((*size)[0], (*size)[1]);
        }
    }
    // Width and height travel in one word, so a single store publishes both together.
    render::gles::present_words().window_size.store(drawable);
    namespace request = render::gles::request;
    const std::optional<render::wash::WashedPicture> washed =
        render::wash::washed_background(stats_window_size[0], stats_window_size[1]);
    render::gl_feed::GlFeed& feed = render::gl_feed::gl_feed();
    // A washed picture goes over once for each change of its number, and only when its bytes cover
    // width x height x 4.
    if (washed && washed->bytes && feed.wash_sent != washed->number &&
        washed->bytes->size() >= std::size_t{washed->width} * washed->height * 4) {
        feed.wash_sent = washed->number;
        (void)render::backend::send_to_gl_thread(request::SetWash{*washed->bytes, washed->width, washed->height});
    }
    // The wash shows only in screen state 1 and while the background is not suppressed.
    const bool wash = record.state == 1 && render::frame_flags().background_suppressed.load() == 0;
    const auto width = static_cast<std::uint32_t>(record.frame_width);
    const auto height = static_cast<std::uint32_t>(record.frame_height);
    if (render::backend::frame_in_flight().load()) {
        // The canvas rows are handed over before the Present is sent, since the Present closes the
        // frame they belong to.
        render::gl_feed::canvas_rows(feed, {width, height, width * 4, gfx::screen_pixels_handle}, {});
        render::dev::seethru::end_frame();
        (void)render::backend::send_to_gl_thread(request::Present{wash});
        return true;
    }
    const std::span<const std::uint8_t> whole = screen_picture_bytes(record);
    // The picture is cut to the frame's own bytes, or fewer when the block is shorter. The request
    // below gets a vector of its own, so it does not point into the screen's pixels after the lock
    // is released.
    const std::span<const std::uint8_t> bytes = whole.first(std::min(whole.size(), std::size_t{width} * height * 4));
    (void)render::backend::send_to_gl_thread(
        request::ShowPicture{std::vector<std::uint8_t>(bytes.begin(), bytes.end()), width, height, wash});
    return true;
}

// Presents the screen picture: too small, through the OpenGL thread, or through the window's
// SDL renderer; a reason when it cannot.
std::optional<std::string_view> present(ScreenRecord& record) {
    // Four bytes a pixel: a 640x480 frame needs 1,228,800. The test comes before both roads, so
    // neither reads a picture that is too short.
    const std::uint64_t needed = record.frame_width * record.frame_height * 4;
    if (!record.pixels || record.pixels->length < needed) return "the frame is smaller than the screen";
    // The OpenGL road ends here, before the SDL renderer and texture are looked at, so their
    // absence is no refusal on that road.
    if (present_through_gl(record)) return std::nullopt;
    if (!record.renderer.renderer || !record.frame_texture)
        return "SDL cannot take the frame into its texture";
    const sdl::StreamingTexture& texture = *record.frame_texture;
    if (!sdl::update_texture(texture, screen_picture_bytes(record), record.frame_width * 4)) {
        return "SDL cannot take the frame into its texture";
    }
    SDL_Renderer* renderer = record.renderer.renderer;
    const sdl::RendererToken token = record.renderer.token;
    std::uint64_t ow = record.window_width, oh = record.window_height;
    // When the renderer cannot tell its output size, the window size from the record is used.
    if (auto output = sdl::render_output_size(renderer, token)) {
        ow = static_cast<std::uint64_t>((*output)[0]);
        oh = static_cast<std::uint64_t>((*output)[1]);
    }
    stats_window_size = {static_cast<std::uint32_t>(ow), static_cast<std::uint32_t>(oh)};
    const Letterbox fit = letterbox_fit(record.frame_width, record.frame_height, ow, oh);
    sdl::set_texture_sharp(texture.texture, texture.token, fit.whole_multiple);
    // The scale needs the letterboxed width, so it is published only after the fit is known.
    render::frame_flags().hardware_render_scale.store(
        render_scale_of(record.state, fit.width, record.frame_width, render::render_scale_setting().load()));
    sdl::clear_to_black(renderer, token);
    // A picture that fills the output leaves no bars, so the washed background is neither looked
    // up nor drawn.
    if (fit.x == 0 && fit.y == 0 && fit.width == ow && fit.height == oh) {
        sdl::draw_texture(renderer, token, texture);
    } else {
        if (record.state == 1 && render::frame_flags().background_suppressed.load() == 0) {
            // Drawn before the picture, because each later draw covers what lies under it. Without
            // a texture the bars stay black.
            if (const sdl::StreamingTexture* washed = background_texture(renderer, token, ow, oh)) {
                sdl::draw_texture(renderer, token, *washed);
            }
        }
        sdl::draw_texture_part(renderer, token, texture, std::nullopt, {fit.x, fit.y, fit.width, fit.height});
    }
    follow_developer_window();
    if (debug::developer_window_shown()) run_developer_frame(record.window, record.renderer);
    sdl::present(renderer, token);
    return std::nullopt;
}

// The menu of the frame's checks: the running screen's menu while a menu screen runs.
CheckMenu frame_menu() {
    const std::uint32_t id = current_menu();
    // Menu ids count from 1 and the check's menus from 0: id 1 gives 0 and 99 gives 98, while 0
    // and anything from 100 give none.
    if (id >= 1 && id <= 99) return id - 1;
    return std::nullopt;
}

}  // namespace

// Fills the output on its tighter side, works out the other side from the proportions and halves
// the space left over. A 640x480 frame in 1080x1920 gives 518,400 < 1,228,800, so the width is
// 1080, the height 518,400 / 640 = 810 and y is (1920 - 810) / 2 = 555.
Letterbox letterbox_fit(std::uint64_t fw, std::uint64_t fh, std::uint64_t ow, std::uint64_t oh) {
    Letterbox fit;
    // An empty side would lead to a division by 0, so the output's own size is returned unplaced.
    if (fw == 0 || fh == 0 || ow == 0 || oh == 0) {
        fit.width = static_cast<std::uint32_t>(ow);
        fit.height = static_cast<std::uint32_t>(oh);
        return fit;
    }
    std::uint64_t width = 0, height = 0;
    if (ow * fh < fw * oh) {
        width = ow;
        // Rounding up must not carry the side past the output, or the subtraction for y would wrap
        // around.
        height = std::min(rounded_quotient(ow * fh, fw), oh);
    } else {
        height = oh;
        width = std::min(rounded_quotient(oh * fw, fh), ow);
    }
    fit.width = static_cast<std::uint32_t>(width);
    fit.height = static_cast<std::uint32_t>(height);
    fit.x = static_cast<std::uint32_t>((ow - width) / 2);
    fit.y = static_cast<std::uint32_t>((oh - height) / 2);
    // Both sides must divide evenly and by the same factor: 640x400 drawn at 1920x1200 is 3 times
    // on each side. A shrunk picture leaves a remainder, so it does not count.
    fit.whole_multiple = width % fw == 0 && height % fh == 0 && width / fw == height / fh;
    return fit;
}

// Multiplies before dividing to keep the precision, and each division drops its remainder. A width
// of 1440 for a frame of 640 gives 144,000 / 640 = 225; an option of 50 makes that 112, and one of
// 200 makes 450, which is held to 400.
std::uint32_t render_scale_of(std::uint8_t state, std::uint64_t dest_width, std::uint64_t frame_width,
                              std::uint32_t option_percent) {
    if (state != 1) return 0;
    const std::uint64_t scale =
        dest_width * 100 / std::max<std::uint64_t>(frame_width, 1) * option_percent / 100;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(scale, 400));
}

bool show_frame(LoopHandles& handles) {
    const debug::TimedTotal showing(render::render_stats().showing_total_us, 1000);
    draw_keyboard(handles);
    draw_calls::fans::draw_noted_frame();
    const CheckMenu menu = frame_menu();
    // The check stands after the noted drawing and before the closed test, so the list of the
    // closing call is checked too.
    if (gfx::draw2d::switches().noting) check_2d_list(menu, handles.gfx);
    if (handles.window && handles.window->closed != 0) return false;
    {
        ScreenSlot& slot = screen_slot();
        PoisonGuard hold(slot.lock);
        ScreenRecord& record = slot.record;
        if (record.state != no_screen_yet) {
            // The picture is captured before the present and sent to the video after it. The lock
            // is held across both, and the size comes from the same record.
            CapturedFrame captured = capture_frame_pixels(
                ScreenPicture{screen_picture_bytes(record), static_cast<std::uint32_t>(record.frame_width),
                              static_cast<std::uint32_t>(record.frame_height)});
            const Clock::time_point present_start = Clock::now();
            if (std::optional<std::string_view> reason = present(record)) {
                logfile::write_program_line(std::string("platform: no frame shown: ") + std::string(*reason));
            }
            // The time is added and the frame counted even when the present was refused.
            renderer_counters().present_us.fetch_add(micros_since(present_start));
            FrameCounters& counters = frame_counters();
            counters.frame_counter.fetch_add(1);
            send_frame_to_video(std::move(captured), static_cast<std::uint32_t>(record.frame_width),
                                static_cast<std::uint32_t>(record.frame_height));
            if (const std::optional<std::uint64_t> interval = frame_interval_us())
                note_frame_interval(*interval);
            // fetch_add gives the count from before, so the first frame is number 1 for the dump.
            const std::uint64_t shown = counters.frames_shown.fetch_add(1) + 1;
            dump_frame_if_due(handles, record, shown);
        }
    }
    // From here on the steps run even when there is no screen yet, and without the slot's lock, so
    // the pacing does not keep others from the screen.
    system::frame_shown();
    refresh_presence();
    log_frame_stats(stats_window_size[0], stats_window_size[1]);
    // A headless run (and a video's render) shows its frames to nobody: they are not paced.
    if (video::is_headless() || run_entry::rendering()) pacing::inputs().headless.store(true);
    pacing::pace_frame();
    return true;
}

}  // namespace zelk::shell

namespace zelk::gfx {

// Works from the display refresh and the smooth-frames setting as they stand in the pacing inputs
// at the time of the call, and stores the chosen limit back there.
void frame_limit(bool up) {
    pacing::PacingInputs& inputs = pacing::inputs();
    inputs.frame_limit.store(
        step_frame_limit(inputs.frame_limit.load(), up, inputs.refresh.load(), inputs.smooth_frames.load()));
}

}  // namespace zelk::gfx
