/*
 * Runs the marks set-up on generated pictures and checks the words it leaves in the mask lists,
 * the two textures and the cell places. The fixture writes the files and hands the settings over;
 * a test may then change an input, calls the set-up, and reads the outcome through block() or
 * texel(). Since texel() locks and unlocks a texture itself, the lock counts are read straight
 * from the store's pool. Refusals are compared by their text, which also fixes which check answers
 * first.
 */
#include <gtest/gtest.h>

#include "effects/ground_masks.hpp"
#include "effects/stage_surface.hpp"
#include "marks_fixture.hpp"
#include "zelk/platform/pool/surface_pixel.hpp"

namespace zelk::effects {
namespace {

using test::MarksSetUp;
namespace ts = draw_calls::texture_store;

// The words are reached only inside with(), and one is returned as a copy. `at` has to lie inside
// the list, since words[at] checks nothing.
std::uint32_t mask_word(marks::MaskList& list, std::size_t at) {
    return *list.with([at](std::vector<std::uint32_t>& words) -> Result<std::uint32_t> { return words[at]; });
}

TEST_F(MarksSetUp, TheMaskPicturesBecomeWhiteTexelsOfTheirLowByte) {
    ASSERT_TRUE(run().ok());
    // mask07.pcx is (0x40, 0x80, 0xC0) and bmask07.pcx (0x10, 0x20, 0x30) in red, green and blue;
    // a loaded pixel is 0x00RRGGBB, and (w << 8) | 0x00FFFFFF keeps its red as the alpha.
    EXPECT_EQ(mask_word(block().mask_1, 0), 0x40FFFFFFu);
    // Index 256 * 125 + 255 is the last texel of row 125, the last row filled. The texture holds
    // that row 128 lower, at 128 + 125 = 253.
    EXPECT_EQ(mask_word(block().mask_2, 256 * 125 + 255), 0x10FFFFFFu);
    EXPECT_EQ(mask_word(block().mask_2, 256 * 126), 0u) << "126 rows, not 128";
    EXPECT_EQ(texel(textures.mask, 0, 128), 0x10FFFFFFu) << "the texture keeps the second picture";
    EXPECT_EQ(texel(textures.mask, 255, 253), 0x10FFFFFFu);
    EXPECT_EQ(texel(textures.mask, 0, 254), 0u);
    // The fixture fills `wanted` with 7 and names entries 3 and 4 for the mask and the surface, so
    // entry 5 shows that the neighbour is left alone.
    EXPECT_EQ(wanted[3], -1);
    EXPECT_EQ(wanted[4], -1);
    EXPECT_EQ(wanted[5], 7);
    // The names lie end to end in one buffer: the first takes 18 characters and a NUL, so the
    // second starts at 19, and its 19 characters and NUL put the third at 39.
    EXPECT_EQ(std::string(block().ground.read()->paths.data() + 19), "files\\m\\bmask07.pcx");
    EXPECT_EQ(std::string(block().ground.read()->paths.data() + 39), "files\\m\\bdata07.pcx");
    EXPECT_EQ(store.owner->textures.system.textures[textures.mask].locked, 0u);
}

TEST_F(MarksSetUp, KindThirtyReadsTheMaskPicturesNumberedTwentyTwo) {
    write_marks_files(30);
    set_kind(30);
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(std::string(block().ground.read()->paths.data()), "files\\m\\mask22.pcx");
}

TEST_F(MarksSetUp, TheGroundPicksItsNameAndGroundSixIsRefusedFirst) {
    dir.write("files/m/ground5.pcx", test::one_colour_pcx(8, 8, 1, 2, 3));
    block().ground.write()->ground = 5;
    ASSERT_TRUE(run().ok());
    // A ground name is 19 characters and a NUL, and 5 * 20 = 100.
    EXPECT_EQ(block().ground.read()->name_start, 100u);

    // The swap takes away what the fixture put in the session, so the kind, the handed word and
    // the course info are set again below.
    auto fresh = session::build_session();
    session.swap(fresh);
    memory::counters() = {};
    set_kind(7);
    session->car_records.write()->set_u32(marks_settings::handed, 1);
    set_course_info(marks::corner_table_at + marks::corner_table_size);
    block().ground.write()->ground = 6;
    const std::uint32_t before = memory::counters().current;
    MarksFrame frame{*store.owner, screen, textures, 0, 0, nullptr, race::marks_spline_services()};
    // Called directly, so the refusal and the counters belong to this step alone.
    const Status refused = load_mask_pictures(block(), frame);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, ground_past_names);
    EXPECT_EQ(memory::counters().current, before) << "before any allocation";
    EXPECT_EQ(block().lists.mask_1.read()->size, 0u);
}

// A refused step, a size check or a failed write of a texel alike, gives the texture back, so the
// next lock of it works.
TEST_F(MarksSetUp, RefusedTexturesAndPicturesLeaveTheTexturesUnlocked) {
    struct Case {
        const char* name;
        std::uint32_t mask_width, mask_height, surface_side;
        const char* missing;
        std::string_view text;
    };
    const Case cases[] = {
        {"wide mask", 512, 256, 256, nullptr, mask_wider},
        {"small surface", 256, 256, 128, nullptr, surface_under},
        {"no surfmask", 256, 256, 256, "files/m/surfmask.pcx", surfmask_not_read},
        {"no surfdata", 256, 256, 256, "files/m/surfdata.pcx", surfdata_not_read},
        {"no mask", 256, 256, 256, "files/m/mask07.pcx", mask_not_read},
        {"no ground", 256, 256, 256, "files/m/ground0.pcx", mask_not_read},
        // The mask rows go to 128..253: a texture of 128 rows refuses the first texel written.
        {"short mask texture", 256, 128, 256, nullptr, pool::row_past_last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the picture an earlier case removed; otherwise later cases would stop at that
        // file and not at their own reason.
        write_marks_files(7);
        textures.mask = *ts::allocate_texture(*store.owner, gfx::TexturePoolId::System, 0xCC000004, c.mask_width,
                                              c.mask_height, 1);
        textures.surface = *ts::allocate_texture(*store.owner, gfx::TexturePoolId::System, 0xCC000004, c.surface_side,
                                                 c.surface_side, 1);
        if (c.missing) std::filesystem::remove(dir.path() / c.missing);
        const Status refused = run();
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, c.text);
        EXPECT_EQ(store.owner->textures.system.textures[textures.mask].locked, 0u);
        EXPECT_EQ(store.owner->textures.system.textures[textures.surface].locked, 0u);
    }
    textures.mask = 320;
    EXPECT_EQ(run().error().text, "a texture past the pool");
}

TEST_F(MarksSetUp, TheSurfaceTakesItsAlphaFromTheMasksThirdByte) {
    std::vector<std::array<test::Bytes, 3>> rows(256, {test::Bytes(256, 0), test::Bytes(256, 0), test::Bytes(256, 0)});
    // The indices are row, colour plane, then x.
    rows[0][0][1] = 0xFF;  // pixel (1, 0): red, the third byte of the loaded word, 0xFF
    dir.write("files/m/surfmask.pcx", test::pcx_24bit(256, 256, rows));
    ASSERT_TRUE(run().ok());
    // surfdata.pcx is (0x60, 0x90, 0x30): the colour 0x609030.
    EXPECT_EQ(texel(textures.surface, 0, 0), 0xFF609030u);
    // The byte is inverted on its way to the alpha: 0xFF gives 0x00, while the 0 of the other
    // pixels gives 0xFF.
    EXPECT_EQ(texel(textures.surface, 1, 0), 0x00609030u);
    EXPECT_EQ(texel(textures.surface, 255, 255), 0xFF609030u);
}

// Cells take places 0 to 63, and subcell s of cell c is at 64 + 16 * c + s, so 64 + 16 * 9 is the
// first subcell of cell 9.
TEST_F(MarksSetUp, CellPlacesRunAcrossEightCellsAndTheirSixteenSubcells) {
    ASSERT_TRUE(run().ok());
    const auto places = *block().places.read();
    const auto p = *block().cell_parameters.read();
    EXPECT_EQ(places[0], (marks::Place{0.0f, 0.0f, p.cell_size - p.cell_inset, p.cell_size - p.cell_inset}));
    EXPECT_EQ(places[9][0], p.cell_size) << "cell 9 is column 1, row 1";
    EXPECT_EQ(places[9][1], p.cell_size);
    const marks::Place first = places[64], fifth = places[64 + 4], second = places[65];
    EXPECT_EQ(second[0], first[0] + p.subcell_size);
    EXPECT_EQ(fifth[0], first[0]) << "each row of four starts again at the left";
    EXPECT_EQ(fifth[1], first[1] + p.subcell_size);
    EXPECT_EQ(places[64 + 16 * 9][0], p.cell_size);
}

}  // namespace
}  // namespace zelk::effects
