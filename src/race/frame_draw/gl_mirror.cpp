/*
 * Gives the mirror copy its hardware side and picks which backend serves it. copy_view_mirror
 * tests the switch, then builds the OpenGL backend from a link, the GPU backend, or a plain one
 * that holds just the in-flight flag. The OpenGL backend either asks the card to keep the picture
 * or reads the frame back through a one-reply channel and samples it down. The timing, counting
 * and logging of a read-back sit in wait_for_scaled_frame, which the GPU half uses too.
 */
#include "race/frame_draw/gl_mirror.hpp"

#include <chrono>
#include <memory>
#include <string>

#include "draw_calls/handles/render_stats.hpp"
#include "race/frame_draw/gpu_mirror.hpp"
#include "render/draw.hpp"
#include "render/frame_flags.hpp"
#include "render/gl_feed/canvas_rows.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/platform/sync/channel.hpp"

namespace zelk::race::frame_draw {

namespace store = draw_calls::texture_store;

std::vector<std::uint32_t> sample_read_back(std::span<const std::uint8_t> frame, std::uint32_t screen_width,
                                            std::uint32_t screen_height, std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint32_t> scaled(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        // The source rows run bottom-up, so the count goes down from the last one. From 480 rows
        // to 120, destination row 0 takes source row 479, row 1 takes 475 and row 119 takes 3.
        const std::uint64_t row = screen_height - 1 - std::uint64_t{y} * screen_height / height;
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint64_t column = std::uint64_t{x} * screen_width / width;
            const std::uint64_t at = (row * screen_width + column) * 4;
            // The end of the pixel is tested, not its start, so a frame cut off in the middle of a
            // pixel also panics before the bytes are read.
            if (at + 4 > frame.size()) panic("a mirror pixel past the frame the OpenGL thread read back");
            const std::uint8_t* p = frame.data() + at;
            // The fourth byte, alpha, is dropped: the bytes 12 34 56 FF in hex become 0x00123456.
            scaled[std::size_t{y} * width + x] = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        }
    }
    return scaled;
}

ScaledFrame wait_for_scaled_frame(const std::function<Result<ScaledFrame>()>& ask) {
    const auto started = std::chrono::steady_clock::now();
    Result<ScaledFrame> got = ask();
    // A good reply with no frame means nothing was waited for, so it leaves before the counters. A
    // failed reply goes on and is counted before its line is logged.
    if (got.ok() && !got.value()) return std::nullopt;
    render::RenderStats& stats = render::render_stats();
    stats.hardware_waits.fetch_add(1);
    stats.hardware_wait_micros.fetch_add(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count()));
    if (!got.ok()) {
        logfile::write_program_line(std::string(stretched_frame_lost) + got.error().text);
        return std::nullopt;
    }
    return std::move(got.value());
}

store::MirrorBackend gl_mirror_backend(GlMirrorLink link, const store::MirrorScreen& screen) {
    store::MirrorBackend backend;
    backend.frame_in_flight = link.frame_in_flight;
    backend.finish_frame = link.finish_frame;
    // The sizes are compared, and the flag and finish_frame copied, before the link is moved into
    // the shared pointer; after the move its functions can no longer be relied on.
    const bool same_size = link.frame_width == screen.width && link.frame_height == screen.height;
    // Both closures below hold this pointer, so the link lives as long as either of them, after
    // this function has returned.
    const auto shared = std::make_shared<GlMirrorLink>(std::move(link));
    backend.keep_on_card = [shared, same_size](std::uint32_t width, std::uint32_t height) {
        if (!same_size) return false;
        if (shared->bring_canvas_rows) shared->bring_canvas_rows();
        if (shared->send) (void)shared->send(render::gles::request::Mirror{render::gles::request::Capture{width, height}});
        return true;
    };
    backend.scaled_frame = [shared, same_size, screen](std::uint32_t width, std::uint32_t height) -> ScaledFrame {
        if (!same_size || !shared->read_frame) return std::nullopt;
        // The canvas rows are brought before the frame is asked for, the same order as in
        // keep_on_card.
        if (shared->bring_canvas_rows) shared->bring_canvas_rows();
        return wait_for_scaled_frame([&]() -> Result<ScaledFrame> {
            Result<render::ReadBackPixels> reply = shared->read_frame();
            if (!reply.ok()) return reply.error();
            return ScaledFrame{sample_read_back(reply.value(), screen.width, screen.height, width, height)};
        });
    };
    return backend;
}

Result<render::ReadBackPixels> ask_gl_frame() {
    auto [sender, receiver] = sync::channel<render::ReadBackPixels>(1);
    // The request holds the only sender: dropped unanswered, the channel closes.
    if (!render::backend::send_to_gl_thread(render::gles::request::ReadBack{std::move(sender)}))
        return Error::bad_input("the OpenGL thread did not take the frame request");
    // Blocks until the GL thread answers or the channel closes; a closed channel gives an empty
    // optional, which becomes the error below.
    std::optional<render::ReadBackPixels> frame = receiver.receive();
    if (!frame) return Error::bad_input("the OpenGL thread gave no frame back");
    return std::move(*frame);
}

GlMirrorLink running_gl_link(const gfx::GfxOwner& frame, const store::MirrorScreen& screen) {
    GlMirrorLink link;
    link.frame_in_flight = render::frame_in_flight().load();
    // Without OpenGL the functions stay empty and the frame size stays 0 x 0, which is why
    // gl_mirror_backend tests the size and the functions before it calls them.
    if (!render::backend::is_gl()) return link;
    render::gl_feed::GlFeed& feed = render::gl_feed::gl_feed();
    link.frame_width = feed.width;
    link.frame_height = feed.height;
    // The target is built from values here and captured by copy, so the closure does not refer
    // back to `frame` or `screen` when it runs later.
    const render::gl_feed::CanvasTarget target{screen.width, screen.height, frame.surface.screen_stride,
                                               frame.surface.screen_handle};
    link.bring_canvas_rows = [target] { render::gl_feed::canvas_rows(render::gl_feed::gl_feed(), target, {}); };
    link.send = [](render::GlRequest request) { return render::backend::send_to_gl_thread(std::move(request)); };
    link.read_frame = [] { return ask_gl_frame(); };
    link.finish_frame = [] { render::finish_pending_gl_frame(); };
    return link;
}

std::optional<store::MirrorOutcome> copy_view_mirror(gfx::GfxOwner& frame, const MirrorStep& step) {
    if (!step.copy || step.mirror_switch != 1) return std::nullopt;
    store::MirrorBackend backend;
    // Used by the GPU and software branches; the OpenGL branch gets the flag from running_gl_link,
    // which loads it itself.
    const bool in_flight = render::frame_in_flight().load();
    if (render::backend::is_gl())
        backend = gl_mirror_backend(running_gl_link(frame, step.screen), step.screen);
    else if (render::backend::is_gpu())
        backend = gpu_mirror_backend(in_flight, {frame.surface.screen_handle, step.screen.width, step.screen.height});
    else
        backend.frame_in_flight = in_flight;
    return store::copy_mirror_picture(frame, step.surface, step.video, step.screen, backend);
}

store::MirrorScreen mirror_screen_of(const gfx::GfxOwner& frame, std::uint32_t width, std::uint32_t height) {
    const gfx::PixelLayout& layout = frame.surface.texture_layouts[4].layout;
    return {layout.form, layout.masks[2], layout.masks[1], layout.masks[0], width, height};
}

std::uint32_t mirror_index(std::int32_t texture) {
    // The first index that counts as no texture, so -1 becomes 320 while 0 and above pass through
    // unchanged.
    constexpr std::uint32_t no_mirror_texture = 320;
    return texture < 0 ? no_mirror_texture : static_cast<std::uint32_t>(texture);
}

}  // namespace zelk::race::frame_draw
