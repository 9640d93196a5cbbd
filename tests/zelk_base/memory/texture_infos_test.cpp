/*
 * Covers the texture info block from several sides: bounded reads of its infos and of the 128-byte
 * records behind them, layout handles, the blend toward the haze levels, and the build that fills
 * the infos from the course info. The build takes a record number for each kind from the scene
 * variables, looks that record up in the course info and merges its bytes into the kind's 64-byte
 * info. Guards on the session's blocks are closed before the functions under test borrow the same
 * blocks.
 */
#include "zelk/base/memory/texture_infos.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "zelk/base/memory/session.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

using namespace session;

class TextureInfosTest : public ::testing::Test {
  protected:
    std::unique_ptr<Session> s = build_session();
    test::ReportCatcher reports;
    MaterialPlace live() { return MaterialPlace::live(s->texture_infos); }
};

TEST_F(TextureInfosTest, InfoReadsCutTheirWordAndStopAtTheTable) {
    {
        auto record = session::write(s->texture_infos);
        // Dword 4095 is the last of the infos, 256 of 64 bytes each. Info 255 at byte 63 is byte
        // 16383, the top byte of this dword, hence 0x44 below.
        record->set_u32(4095 * 4, 0x44332211);
        for (std::size_t b = 0; b < 8; ++b) record->set_u8(blocks::TextureInfos::size - 8 + b, 0xA0 + b);
    }
    EXPECT_EQ(texture_info_bytes(live(), 4095, 1).value(), 0x22);
    EXPECT_EQ(texture_info_bytes(live(), 4096, 0).error().text, info_bytes_past);
    EXPECT_EQ(texture_info_half(live(), 4095, 2).value(), 0x4433);
    // A half word starting at byte 3 would run into the next dword, so it is refused even though
    // the dword itself is in range.
    EXPECT_EQ(texture_info_half(live(), 4095, 3).error().text, info_bytes_past);

    EXPECT_EQ(texture_info_byte(live(), 255, 63).value(), 0x44);
    // The two refusals above return an error and report nothing; the byte reader below does both.
    EXPECT_TRUE(reports.lines().empty());
    EXPECT_EQ(texture_info_byte(live(), 256, 0).error().text, info_byte_past);
    EXPECT_EQ(reports.last(),
              "pointers: a texture info's byte past the table: dword 4096, past the 4096 dwords listed");

    std::array<std::uint8_t, 4> out{};
    // The records follow the 16384 bytes of infos, so record 1199 at byte 124 is 16384 + 1199 *
    // 128 + 124 = 169980, the last four bytes of the block.
    ASSERT_TRUE(read_grid_bytes(live(), 1199, 124, out).ok());
    EXPECT_EQ(out, (std::array<std::uint8_t, 4>{0xA4, 0xA5, 0xA6, 0xA7}));
    std::array<std::uint8_t, 6> longer{};
    EXPECT_EQ(read_grid_bytes(live(), 1199, 124, longer).error().text,
              "a dword past the fields of its record");
    EXPECT_EQ(longer[3], 0xA7);  // the bytes before the end stay copied
    EXPECT_EQ(reports.last(),
              "pointers: a material record's bytes: dword 42496, past the 42496 dwords listed");
    // Reads that fail must give back their borrow as well.
    EXPECT_EQ(s->texture_infos.flag(), 0);
}

TEST_F(TextureInfosTest, LayoutHandlesNameTheScreenOrAPoolSurface) {
    InlineSection<PixelLayout> screen;
    *screen.write() = {16, {0xF800, 0x7E0, 0x1F, 0}};
    PoolLayouts pool{};
    std::uint32_t masks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    // A pool entry holds its four masks first and the code at its own index. Entry 4 alone is
    // filled, so 0xCD000104 finds a layout and 0xCD000105 does not.
    std::memcpy(pool[4].data(), masks, 16);
    pool[4][pool_entry_code] = 32;
    EXPECT_EQ(pixel_layout(screen, pool, 0xCD000000).value(), (PixelLayout{16, {0xF800, 0x7E0, 0x1F, 0}}));
    EXPECT_EQ(pixel_layout(screen, pool, 0xCD000104).value(),
              (PixelLayout{32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}));
    for (std::uint32_t handle : {0xCD000105u, 0xCD0000FFu, 0xCD000001u, 0u})
        EXPECT_EQ(pixel_layout(screen, pool, handle).error().text, layout_names_none) << handle;
}

TEST_F(TextureInfosTest, HazeBlendMovesTowardTheLevels) {
    {
        auto vars = session::write(s->scene_vars);
        vars->set_u32(8268, 300);  // red level above the byte: clamped
        vars->set_u32(8272, 0);
        vars->set_u32(8276, 100);
    }
    EXPECT_EQ(blend_to_haze(*s, 0x80102030, 0), 0x80102030u);
    EXPECT_EQ(blend_to_haze(*s, 0x80102030, 256), 0x80FF0064u);
    // Halfway from 0 to 300 is 150, or 0x96, so the level is blended at its full size and the
    // result clamped; clamping 300 to 255 first would give 127. Blue goes halfway to 100, which is
    // 0x32, and the top byte stays as it was.
    EXPECT_EQ(blend_to_haze(*s, 0x80000000, 128), 0x80960032u);
}

TEST_F(TextureInfosTest, TextureInfosBuildFromTheCourseInfo) {
    ASSERT_TRUE(build_texture_infos(*s).ok());  // absent course info: nothing done
    ASSERT_TRUE(s->course.info.set_byte_length(0x20 * 128).ok());
    std::array<std::uint8_t, 128> record{};
    // Each byte holds its offset plus one, so a result tells where it came from: 0x21 is record
    // byte 32.
    for (std::size_t b = 0; b < 128; ++b) record[b] = static_cast<std::uint8_t>(b + 1);
    ASSERT_EQ(shared_table::write_bytes(s->course.info, 0x1F * 128, record).value(), true);
    {
        auto vars = session::write(s->scene_vars);
        vars->set_u32(256 + 4 * 7, 0x1F);  // kind 7 names record 0x1F; every other kind record 0
    }
    {
        auto material = session::write(s->texture_infos);
        material->set_u32(7 * 64 + 28, 0xAABBCCDD);  // word 7: its top bytes are kept
        material->set_u32(7 * 64 + 44, 0xEE000000);  // word 11: its top byte is kept
        material->set_u32(7 * 64 + 48, 0x12345678);  // word 12: kept
    }
    ASSERT_TRUE(build_texture_infos(*s).ok());
    auto m = session::read(s->texture_infos);
    std::size_t at = 7 * 64;
    EXPECT_EQ(m->u32(at), 0x04030201u);
    EXPECT_EQ(m->u32(at + 16), 0x24232221u);  // record bytes 32..35
    EXPECT_EQ(m->u32(at + 20), 0x14131211u);  // bytes 16..19
    // The low byte 0x19 comes from record byte 24, and the three above it are what was stored
    // before the build. In word 11 it is the other way round: three bytes from the record, 36 to
    // 38, under a kept 0xEE.
    EXPECT_EQ(m->u32(at + 28), 0xAABBCC19u);
    EXPECT_EQ(m->u32(at + 32), 1u);
    EXPECT_EQ(m->u32(at + 36), 15u);
    EXPECT_EQ(m->u32(at + 40), 0x80000001u);
    EXPECT_EQ(m->u32(at + 44), 0xEE272625u);
    EXPECT_EQ(m->u32(at + 48), 0x12345678u);
    EXPECT_EQ(m->u32(8 * 64), 0u);  // record 0 is zero
}

TEST_F(TextureInfosTest, ABadKindStopsTheBuildBeforeAnyWrite) {
    ASSERT_TRUE(s->course.info.set_byte_length(0x20 * 128).ok());
    session::write(s->texture_infos)->set_u32(0, 0x55);
    // The bad number is given to the last kind, so the kinds before it are valid and a build that
    // wrote as it went would already have changed them.
    session::write(s->scene_vars)->set_u32(256 + 4 * 255, 0x8000);
    EXPECT_EQ(build_texture_infos(*s).error().text, kind_past_info);
    // The info holds records 0 to 0x1F, so 0x20 is the first one outside; it gives a different
    // error from the far larger 0x8000.
    session::write(s->scene_vars)->set_u32(256 + 4 * 255, 0x20);
    EXPECT_EQ(build_texture_infos(*s).error().text, outside_info);
    // Kind 0 names record 0, which is all zero, so a build that had begun writing would have
    // replaced 0x55 with 0.
    EXPECT_EQ(session::read(s->texture_infos)->u32(0), 0x55u);
}

}  // namespace
}  // namespace zelk
