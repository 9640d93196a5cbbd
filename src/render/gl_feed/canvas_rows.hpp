// The OpenGL frame package: the frame's noted drawing, the textures to upload, the canvas rows
// written since the last frame, the 2D lists, the retained background and the scales, built on
// the game thread and sent to the OpenGL thread; copied canvas rows go back to the untouched
// fill so that the next frame carries only what is drawn anew.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "draw_calls/states/records.hpp"
#include "render/background/pending_background.hpp"
#include "render/textures/pending_changes.hpp"
#include "zelk/platform/pool/locked_pixels.hpp"
#include "zelk/platform/render/gl_messages.hpp"

namespace zelk::render::gl_feed {

// The game thread's side of the OpenGL backend.
struct GlFeed {
    std::function<bool(GlRequest)> send;  // the request channel of the OpenGL backend
    textures::UploadedTextures uploaded;
    background::BackgroundState background;
    std::uint32_t width = 0, height = 0;  // the screen size last seen
    std::optional<std::uint64_t> wash_sent{};  // the washed background's identity last sent
};
// The process's feed, sending over the running OpenGL backend's channel.
GlFeed& gl_feed();
// After a renderer switch the next OpenGL backend holds nothing: no texture counts as uploaded,
// no wash as sent, and the next frame takes the background anew.
void reset_gl_feed(GlFeed& feed);

// A run of flagged rows, first and last included.
struct RowRun {
    std::uint32_t first = 0, last = 0;
    friend bool operator==(const RowRun&, const RowRun&) = default;
};
// Flagged rows joined into runs where at most 16 rows lie between them.
std::vector<RowRun> changed_runs(const std::vector<std::uint8_t>& flags);

// The target's screen: its size, pitch and the locked pixels of the canvas.
struct CanvasTarget {
    std::uint32_t width = 0, height = 0, pitch = 0;
    std::uint32_t pixels_key = 0;
};

// The menu's larger 3D in percent, as the GL present placement last stored it (window over frame
// size times the menu 3D base, capped at 400; 0 when none).
std::atomic<std::uint32_t>& present_scale();

// Builds and sends the frame package (a texture release first when textures went). A texture the
// store no longer holds, a background error or a run past the canvas stop the program.
void canvas_rows(GlFeed& feed, const CanvasTarget& target, draw_calls::NotedDrawing drawing,
                 const textures::HeldPixels& held = textures::store_pixels);

}  // namespace zelk::render::gl_feed
