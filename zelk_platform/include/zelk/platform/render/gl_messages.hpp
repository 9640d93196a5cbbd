// What the game thread sends the OpenGL thread over its rendezvous channel: a frame package
// (the background change, the noted drawing, texture uploads, canvas rows, the 2D lists and the
// scales), the textures to delete before it, and numbered commands (3: texture changes that
// touch held pictures, 8 and 9: the mirror's picture).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "zelk/platform/render/noted_drawing.hpp"

namespace zelk::render {

using TextureKeyPair = std::pair<std::uint32_t, std::uint32_t>;  // texture id, generation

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

// A 2D quad: its kind (0 a solid rectangle, 1 a glyph, 2 a glyph through a palette) and its
// place and source as ten 32-bit words.
struct WrittenQuad {
    std::uint32_t kind = 0;
    std::array<std::uint32_t, 10> place{};
};
// A block of pixels the quads read: ten words (the third the length in 32-bit pixels) and bytes.
struct PixelBlock {
    std::array<std::uint32_t, 10> words{};
    std::vector<std::uint8_t> bytes;
};
struct WrittenLists {
    std::vector<WrittenQuad> quads;
    std::vector<PixelBlock> blocks;
    std::uint32_t width = 0, height = 0;  // the screen the quads were noted for
};

struct GlFrame {
    GlBackground background;
    draw_calls::NotedDrawing drawing;
    std::vector<GlTextureUpload> uploads;
    std::vector<CanvasRun> runs;
    WrittenLists written;
    bool enlarged_2d = false;  // present_scale above 100 on a frame without a scene
    std::uint32_t present_scale = 100;
    std::uint32_t width = 0, height = 0;
    std::uint32_t render_scale = 100;
};

struct GlReleaseTextures {
    std::vector<TextureKeyPair> textures;
};

// A numbered command: 3 the texture changes among the held pictures (textures), 9 the mirror's
// hold (words 2, slot, generation, width, height), 8 the mirror's copy: the drawn frame read back
// (rows bottom-up, red, green, blue, alpha bytes) handed to `reply`. A command dropped unanswered
// lets its reply go, which the asker sees as no answer.
struct GlCommand {
    std::uint32_t code = 0;
    std::vector<std::uint32_t> words;
    std::vector<TextureKeyPair> textures;
    std::function<void(std::vector<std::uint8_t>)> reply;
};

using GlMessage = std::variant<GlFrame, GlReleaseTextures, GlCommand>;

}  // namespace zelk::render
