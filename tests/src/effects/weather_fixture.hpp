// The effects frame's weather over a session of the test's own: the marks settings handed over
// (the running switch on, a camera at the origin looking along +z), a 640 x 480 view drawn through
// a recorder with a target, and a ground-mask texture of the test's width in the scene's store.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <cstring>

#include "car_pass_fixture.hpp"
#include "draw_calls/frame_record/locked_pixels.hpp"
#include "effects/weather/effects_frame.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::test {

class WeatherTest : public CarPassTest {
  public:
    void SetUp() override {
        CarPassTest::SetUp();
        set_word(marks_settings::running_switch, 1);
        block().frame.write()->running_copy = 1;
        for (std::size_t k : {0u, 4u, 8u}) set_f32(marks_settings::camera_matrix + 4 * k, 1.0f);
        block().handover.write()->clock_started = 1;
        fan_vertices = 4;
    }

    // The view: its rectangle the whole 640 x 480 screen, the focal value 320, far value 2^20.
    effects::EffectsView view() {
        effects::EffectsView v{drawn(), fan_vertices};
        v.rect = {0, 0, 640, 480};
        v.focal = 320.0f;
        v.centre_x = 320.0f;
        v.centre_y = 240.0f;
        v.far_value = 1048576.0f;
        v.game_clock = game_clock;
        v.ambient = 0x00102030;
        v.mask = {scene.frame.get(), mask_textures};
        v.timer = timer;
        for (int k = 0; k < 4; ++k) v.view_matrix.at(k, k) = v.placement.at(k, k) = 1.0f;
        return v;
    }
    draw_calls::DrawRecorder& drawn() { return scene.recorder(); }
    std::size_t fans() { return drawn().drawing.draws.size(); }
    void clear_drawing() { drawn().drawing = {}; }

    // The ground-mask texture (width x 256) and the pictures A and B of `rows` rows, each word
    // naming its picture, row and column.
    void make_mask(std::uint32_t width, std::size_t rows_a = 128, std::size_t rows_b = 128) {
        namespace ts = draw_calls::texture_store;
        mask_textures.mask = *ts::allocate_texture(*scene.frame, gfx::TexturePoolId::System, 0xCC000003, width, 256, 1);
        mask_textures.mask_wanted = 7;
        mask_textures.wanted = wanted;
        fill_picture(block().mask_1, 0xA0000000u, rows_a);
        fill_picture(block().mask_2, 0xB0000000u, rows_b);
    }
    static void fill_picture(marks::MaskList& list, std::uint32_t tag, std::size_t rows) {
        marks::MaskList::Step step(list);
        std::vector<std::uint32_t> words(rows * 256);
        for (std::size_t k = 0; k < words.size(); ++k) words[k] = tag | static_cast<std::uint32_t>(k);
        step.value() = std::move(words);
    }
    std::uint32_t mask_texel(std::uint32_t x, std::uint32_t y) {
        namespace ts = draw_calls::texture_store;
        gfx::GfxOwner& frame = *scene.frame;
        EXPECT_TRUE(*ts::lock_texture(frame, mask_textures.mask));
        const gfx::SurfaceView view = gfx::surface_view_of(frame.surface.lock);
        const auto bytes = gfx::read_surface_row(view, y, 4 * x, 4, "test");
        ts::unlock_texture(frame, mask_textures.mask);
        std::uint32_t word = 0;
        if (bytes.ok()) std::memcpy(&word, bytes->data(), 4);
        return word;
    }

    DrawScene scene{640, 480};
    draw_calls::texture_store::MarksTextures mask_textures;
    std::array<std::int32_t, 16> wanted{};
    std::int32_t game_clock = 1000;
};

}  // namespace zelk::test
