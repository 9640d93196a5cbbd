// A marks set-up in its own temporary game folder: the marks' pictures of the stage's kind on
// disk, a texture store with the mask and surface textures and a picture buffer, a course info
// of 0x1C2000 + 0x8000 bytes holding the corner table, and the marks settings handed over.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../course/texture_store_fixture.hpp"
#include "../install/in_folder.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "effects/init_marks.hpp"
#include "gfx/owner.hpp"
#include "race/level/marks_services.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/demo/files/marks_files.hpp"

namespace zelk::test {

class MarksSetUp : public InFolder {
  protected:
    void SetUp() override {
        InFolder::SetUp();
        ASSERT_TRUE(gfx::allocate_picture_buffer(*store.owner).ok());
        memory::counters() = {};  // the marks' own accounting from here on
        namespace ts = draw_calls::texture_store;
        textures.mask = *ts::allocate_texture(*store.owner, gfx::TexturePoolId::System, 0xCC000004, 256, 256, 1);
        textures.surface = *ts::allocate_texture(*store.owner, gfx::TexturePoolId::System, 0xCC000004, 256, 256, 1);
        textures.mask_wanted = 3;
        textures.surface_wanted = 4;
        textures.wanted = wanted;
        write_marks_files(kind_for_files);
        set_kind(kind_for_files);
        session->car_records.write()->set_u32(marks_settings::handed, 1);
        set_course_info(marks::corner_table_at + marks::corner_table_size);
    }
    void TearDown() override {
        gfx::free_picture_buffer(*store.owner);
        InFolder::TearDown();
    }
    void write_marks_files(std::uint32_t kind) {
        for (const MarksFile& f : marks_files(kind)) dir.write(f.path, f.bytes);
    }
    void set_kind(std::uint32_t kind) { session->car_records.write()->set_u32(marks_settings::mark_kind, kind); }
    // A course info of `length` bytes whose corner table's words count up from 0.
    void set_course_info(std::size_t length) {
        SharedTable& info = session->course.info;
        ASSERT_TRUE(info.set_byte_length(length).ok());
        std::vector<std::uint8_t> corners(std::min<std::size_t>(marks::corner_table_size, length - marks::corner_table_at));
        for (std::size_t k = 0; k + 1 < corners.size(); k += 2) corners[k] = static_cast<std::uint8_t>(k / 2);
        ASSERT_TRUE(*shared_table::write_bytes(info, marks::corner_table_at, corners));
    }
    void set_corner_row(std::size_t row, const std::array<std::uint16_t, 8>& words) {
        std::vector<std::uint8_t> bytes;
        for (std::uint16_t w : words) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8)});
        ASSERT_TRUE(*shared_table::write_bytes(session->course.info, marks::corner_table_at + 128 * row, bytes));
    }
    Status run(std::uint32_t seed = 0x1234) {
        effects::MarksFrame frame{*store.owner, screen, textures, 400.0f, 300.0f, nullptr, race::marks_spline_services()};
        return effects::init_marks(*session, seed, frame);
    }
    marks::MarksBlock& block() { return session->marks; }
    // The pixel (x, y) of a locked-and-released pool texture, as the store keeps it.
    std::uint32_t texel(std::uint32_t texture, std::uint32_t x, std::uint32_t y) {
        namespace ts = draw_calls::texture_store;
        gfx::GfxOwner& frame = *store.owner;
        EXPECT_TRUE(*ts::lock_texture(frame, texture));
        const gfx::SurfaceView view = gfx::surface_view_of(frame.surface.lock);
        const auto bytes = gfx::read_surface_row(view, y, 4 * x, 4, "test");
        ts::unlock_texture(frame, texture);
        std::uint32_t word = 0;
        if (bytes.ok()) std::memcpy(&word, bytes->data(), 4);
        return word;
    }

    static constexpr std::uint32_t kind_for_files = 7;
    TextureStore store;
    // The open screen the marks take their halves from.
    shell::ScreenDescription screen = [] {
        shell::ScreenDescription described;
        described.width = 800;
        described.height = 600;
        return described;
    }();
    std::vector<std::int32_t> wanted = std::vector<std::int32_t>(1024, 7);
    draw_calls::texture_store::MarksTextures textures;
    std::unique_ptr<Session> session = session::build_session();
};

}  // namespace zelk::test
