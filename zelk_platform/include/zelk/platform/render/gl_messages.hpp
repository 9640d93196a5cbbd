// What the game thread asks of the OpenGL backend (`GlRequest`, to the thread "GL batches") and
// what "GL batches" hands the thread "GL" for each (`GlCommand`): the same seven kinds in the
// same order. A `Frame` command is the `Frame` request with its batch plan and the 2D quads'
// vertices; every other command carries its request unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "zelk/platform/render/batches.hpp"
#include "zelk/platform/render/noted_drawing.hpp"
#include "zelk/platform/render/quads.hpp"
#include "zelk/platform/sync/channel.hpp"

namespace zelk::render {

using TextureKeyPair = std::pair<std::uint32_t, std::uint32_t>;  // texture slot, generation

// The background change of a frame: 0 none pending, 1 the one shown stays, 2 a new picture with
// the number of its bytes that form the background.
struct GlBackground {
    std::uint8_t change = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> picture;
    std::uint64_t bytes = 0;
};

struct GlTextureUpload {
    draw_calls::TextureItem item;
    std::vector<std::uint8_t> rgba;  // width x height texels, rows without padding
};

// Consecutive canvas rows, first and last included.
struct CanvasRun {
    std::vector<std::uint8_t> bytes;
    std::uint32_t first_row = 0, last_row = 0;
};

// The frame read back: width x height x 4 bytes of the frame's colour, red first, rows bottom-up.
using ReadBackPixels = std::vector<std::uint8_t>;

}  // namespace zelk::render

namespace zelk::render::gles::request {

// The textures the store let go: their layers go back to their groups.
struct ReleaseTextures {
    std::vector<TextureKeyPair> keys;
};

// One frame as the renderer core built it.
struct Frame {
    GlBackground background;
    draw_calls::NotedDrawing drawing;
    std::vector<GlTextureUpload> uploads;
    std::vector<CanvasRun> runs;
    WrittenLists written;      // the 2D quads and the pixel blocks they read
    // present_scale above 100 and the menu's larger 3D not held back for the frame.
    bool enlarged_2d = false;
    std::uint32_t present_scale = 100;  // the menu's larger 3D in percent
    std::uint32_t width = 0, height = 0;
    std::uint32_t render_scale = 100;
    bool sharp_scaling = false;   // the option: a render scale below 100 scaled up sharp
    std::uint32_t anisotropy = 1;  // the anisotropic-filtering option
    std::uint32_t multisampling = 1;  // the multisampling option
};

// The frame onto the window; wash set for screens that show the washed background beside it.
struct Present {
    bool wash = false;
};

// A whole picture onto the window, without the frame.
struct ShowPicture {
    std::vector<std::uint8_t> bytes;
    std::uint32_t width = 0, height = 0;
    bool wash = false;
};

// The picture shown beside the game's (RGBA bytes).
struct SetWash {
    std::vector<std::uint8_t> bytes;
    std::uint32_t width = 0, height = 0;
};

// The frame's pixels, sent back on the reply channel (used once).
struct ReadBack {
    sync::Sender<ReadBackPixels> reply;
};

// The mirror's picture: captured from the frame at a size, flipped to the front, attached to a
// texture key.
struct Capture {
    std::uint32_t width = 0, height = 0;
};
struct Flip {};
struct Attach {
    TextureKeyPair key;
    std::uint32_t width = 0, height = 0;
};
struct Mirror {
    std::variant<Capture, Flip, Attach> kind;
};

}  // namespace zelk::render::gles::request

namespace zelk::render::gles::command {

using request::Mirror;
using request::Present;
using request::ReadBack;
using request::ReleaseTextures;
using request::SetWash;
using request::ShowPicture;

// The frame with its noted draw list emptied, its batch plan and its 2D quads' vertices.
struct Frame {
    request::Frame frame;
    batches::BatchPlan plan;
    std::vector<gpu::QuadVertex> quad_vertices;
};

}  // namespace zelk::render::gles::command

namespace zelk::render {

using GlRequest = std::variant<gles::request::ReleaseTextures, gles::request::Frame, gles::request::Present,
                               gles::request::ShowPicture, gles::request::SetWash, gles::request::ReadBack,
                               gles::request::Mirror>;
using GlCommand = std::variant<gles::command::ReleaseTextures, gles::command::Frame, gles::command::Present,
                               gles::command::ShowPicture, gles::command::SetWash, gles::command::ReadBack,
                               gles::command::Mirror>;

}  // namespace zelk::render
