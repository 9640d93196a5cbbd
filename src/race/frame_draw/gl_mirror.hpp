// The OpenGL backend's half of the mirror copy: keeping the mirror's picture on the card (the
// mirror's Capture) or reading the drawn frame back (ReadBack) and sampling it down to the
// mirror's surface texture. The copy itself lives in draw_calls::texture_store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "draw_calls/texture_store/mirror_picture.hpp"
#include "zelk/base/error.hpp"
#include "zelk/platform/render/gl_messages.hpp"

namespace zelk::race::frame_draw {

inline constexpr std::string_view stretched_frame_lost = "render: the stretched frame did not come back: ";

// The frame a backend scaled to the mirror's size: none when it has none of the screen's size.
using ScaledFrame = std::optional<std::vector<std::uint32_t>>;
// Asks a backend for its scaled frame, counting the wait as one hardware wait with its
// microseconds (none when the backend had no frame to give); a failure logs
// stretched_frame_lost + why and gives none.
ScaledFrame wait_for_scaled_frame(const std::function<Result<ScaledFrame>()>& ask);

// The running OpenGL backend as the mirror copy speaks to it.
struct GlMirrorLink {
    bool frame_in_flight = false;
    std::uint32_t frame_width = 0, frame_height = 0;  // the GL backend's frame size
    std::function<void()> bring_canvas_rows;           // the canvas rows written since the last frame
    std::function<bool(render::GlRequest)> send;       // the OpenGL backend's request channel
    // A ReadBack and the GL thread's reply: the whole frame at the screen's size, rows
    // bottom-up, red, green, blue, alpha bytes; or why it did not come.
    std::function<Result<render::ReadBackPixels>()> read_frame;
    // Finishes a frame still in flight when none came back, so the screen holds it.
    std::function<void()> finish_frame;
};

// The frame read back (rows bottom-up, RGBA) sampled to width x height words 0x00RRGGBB, rows top
// down: destination row y takes source row screen_height - 1 - y * screen_height / height, column
// x source column x * screen_width / width. A reply too short for a sampled pixel panics.
std::vector<std::uint32_t> sample_read_back(std::span<const std::uint8_t> frame, std::uint32_t screen_width,
                                            std::uint32_t screen_height, std::uint32_t width, std::uint32_t height);

// The mirror copy's hardware halves over the link: the hold and the scaled frame both need the
// GL frame at the screen's size; a frame that did not come back logs its line and gives none, so
// the copy reads the screen instead. Each read-back counts one hardware wait.
draw_calls::texture_store::MirrorBackend gl_mirror_backend(GlMirrorLink link,
                                                           const draw_calls::texture_store::MirrorScreen& screen);

// A ReadBack over the running OpenGL backend's channel, waiting for the GL thread's reply: the
// frame read back, or why none came (no OpenGL backend, or the request dropped unanswered).
Result<render::ReadBackPixels> ask_gl_frame();

// The link of the process's OpenGL backend (none set but the flag when no OpenGL backend runs):
// canvas rows through the frame feed for the screen of `frame`, messages over the GL thread's
// channel.
GlMirrorLink running_gl_link(const gfx::GfxOwner& frame, const draw_calls::texture_store::MirrorScreen& screen);

}  // namespace zelk::race::frame_draw

namespace zelk::race::frame_draw {

// The mirror copy of a view's frame step: run only when the caller asks for it and the race's
// mirror switch is 1, over the running backend (the OpenGL link when the OpenGL thread draws, the
// GPU's halves when the SDL GPU backend does, else the software rasteriser, which never holds).
// None when it did not run.
struct MirrorStep {
    bool copy = false;
    std::uint8_t mirror_switch = 0;
    std::uint32_t surface = 0, video = 0;  // S and V in the system pool; 320 or more when none
    draw_calls::texture_store::MirrorScreen screen;
};
std::optional<draw_calls::texture_store::MirrorOutcome> copy_view_mirror(gfx::GfxOwner& frame, const MirrorStep& step);

// The screen as the mirror reads it: the owner's screen layout (its pixel form and colour masks)
// at the frame's width and height.
draw_calls::texture_store::MirrorScreen mirror_screen_of(const gfx::GfxOwner& frame, std::uint32_t width,
                                                         std::uint32_t height);
// A mirror texture index as the step takes it: a negative one (no mirror texture) is none.
std::uint32_t mirror_index(std::int32_t texture);

}  // namespace zelk::race::frame_draw
