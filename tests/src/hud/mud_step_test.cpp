// The mud step over synthetic 256 x 256 mud textures, a strength map and the place table: the
// period of fourteen frames and the textures in turn, the slot marks, the texels thrown and the
// splashes, the counters' limits, the strength's chance, the size shift and the refusals.
#include "hud/textures/mud_step.hpp"

#include <gtest/gtest.h>

#include <bit>

#include "hud/textures/frame_textures.hpp"
#include "hud/textures/map_step.hpp"
#include "scene/engine_tables_fill.hpp"
#include "zelk/base/memory/session_fields.hpp"
#include "zelk/base/memory/texture_infos.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/race_frame.hpp"
#include "zelk/base/math/random.hpp"

namespace zelk::race {
namespace {

// Drives the mud step frame by frame and checks the textures, slot marks and running state it
// leaves behind. The fixture makes four textures of one flat colour, one strength over the whole
// map and one splash colour, so a changed texel stands out from its background. A test sets
// amounts or counters through edit, runs frames, then reads the session and the pictures. The
// first step that does work is the fourteenth frame and falls on mud texture 0, which is why the
// tests look at index 0.
constexpr std::uint32_t black = 0xFF000000, splash_colour = 0xFF8040C0;
constexpr std::uint32_t first_slot = 500;

struct Mud {
    test::DrawScene scene{8, 8};
    test::RaceFrame frame;
    std::uint32_t first = 0, side = 256;

    // Side is 256 >> shift, so a shift of 1 gives 128 x 128 textures. The four are made back to
    // back, because picture(t) finds them as first + t.
    explicit Mud(std::uint8_t strength = 255, std::uint32_t shift = 0, std::uint32_t texel = black) {
        scene.system_texture(8, 8);  // pool texture 0 is none
        side = 256 >> shift;
        first = scene.system_texture(side, side);
        for (int t = 1; t < 4; ++t) scene.system_texture(side, side);
        for (std::uint32_t t = 0; t < 4; ++t)
            for (std::uint32_t i = 0; i < side * side; ++i) picture(t)->words[i] = texel;
        FrameTextures& f = frame.context.textures;
        f.store = scene.frame.get();
        f.level = true;
        f.mud_textures = {first, first_slot, shift, {128, 64, 32}};
        // The seed must not be 0: the generator steps 0 to 0 and would stay there.
        edit([](MudState& mud) { mud.random = 0x12345; });
        EXPECT_TRUE(shared_table::replace_all(frame.session->mud, std::vector<std::uint8_t>(mud_map_size, strength)).ok());
        scene::build_engine_tables(*frame.session);
        auto course = race::owner_course::course::write(*frame.session);
        // With 256 equal entries a splash has the same colour whichever entry it draws.
        for (std::size_t i = 0; i < 256; ++i) course->set_u32(race::course_cell::mud_colours + 4 * i, splash_colour);
    }
    gfx::SharedPixels picture(std::uint32_t t) { return scene.system_picture(first + t); }
    // The mud's running state as its homes hold it, and a change of it written back there.
    MudState mud() { return read_mud_state(*frame.session); }
    template <typename Change>
    void edit(Change change) {
        MudState state = mud();
        change(state);
        write_mud_state(*frame.session, state);
    }
    // Stops at the first refused frame and returns its error, so a failed run may have made fewer
    // than n steps.
    Status frames(int n) {
        for (int i = 0; i < n; ++i) ZELK_TRY(update_mud_texture(*frame.session, frame.context));
        return ok();
    }
    // The texels of mud texture t that are no longer `was`, as (x, y).
    std::vector<std::array<std::uint32_t, 2>> changed(std::uint32_t t, std::uint32_t was = black) {
        // Row by row with x running fastest; the half-size test compares with a list in this
        // order.
        std::vector<std::array<std::uint32_t, 2>> out;
        const auto p = picture(t);
        for (std::uint32_t i = 0; i < side * side; ++i)
            if (p->words[i] != was) out.push_back({i % side, i / side});
        return out;
    }
};

TEST(MudStep, EveryFourteenthFrameTakesTheNextTextureAndMarksItsSlot) {
    Mud m;
    ASSERT_TRUE(m.frames(13).ok());
    EXPECT_TRUE(m.frame.context.textures.reloads.empty());
    // 13 + 15 = 28 frames, so this run holds the 14th, for texture 0, and the 28th, for texture 1.
    ASSERT_TRUE(m.frames(15).ok());
    EXPECT_EQ(m.frame.context.textures.reloads, (std::vector<std::uint32_t>{first_slot, first_slot + 1}))
        << "28 frames: mud textures 0 and 1, zero amounts marked all the same";
    EXPECT_EQ(m.mud().current, 2u);
    // 128, 64 and 32 are 0x80, 0x40 and 0x20: the fixture's three levels packed red first.
    EXPECT_EQ(m.mud().colour, 0x804020u);
    EXPECT_EQ(m.frame.context.textures.change_tally, 0x20000u);
    EXPECT_TRUE(m.changed(0).empty());
}

TEST(MudStep, ThrownTexelsMoveTowardTheMudColourByTheStrength) {
    struct Case {
        const char* name;
        std::uint8_t strength;
        std::uint32_t texel, after;
    };
    // From black, red goes to 128 x 128 >> 8 = 64 (0x40) at strength 255 and to 128 x 64 >> 8 = 32
    // (0x20) at 127. A texel with alpha 0x7F is left alone, yet it still counts as thrown in the
    // checks below.
    const Case cases[] = {
        {"full strength: half way", 255, black, 0xFF402010},
        {"strength 127: a quarter", 127, black, 0xFF201008},
        {"see-through texels stay", 255, 0x7F000000, 0x7F000000},
    };
    for (const Case& c : cases) {
        Mud m(c.strength, 0, c.texel);
        m.edit([&](MudState& s) { s.throw_amounts[0] = 1.0f; });
        // The row gives the float as a raw word, and it is read before the frames run because the
        // step takes the amount down to 0.
        EXPECT_EQ(fields::read_row(*fields::find_row("mtoadd a"), fields::WatchContext{*m.frame.session}),
                  std::bit_cast<std::uint32_t>(1.0f));
        ASSERT_TRUE(m.frames(14).ok()) << c.name;
        std::uint16_t place = 0;
        {
            auto tables = session::read(m.frame.session->engine_tables);
            std::memcpy(&place, tables->data(), 2);  // the place table's entry 0
        }
        // The high byte is the row and the low byte the column: place 0x0305 would be row 3,
        // column 5, word 773 of a full-size texture.
        EXPECT_EQ(m.picture(0)->words[(place >> 8) * 256 + (place & 0xFF)], c.after) << c.name;
        EXPECT_EQ(m.mud().thrown[0], 1u) << c.name;
        EXPECT_EQ(m.mud().throw_amounts[0], 0.0f) << c.name;
        EXPECT_EQ(m.mud().texel_count, 1) << c.name;
        // The counts are the race settings' own words, which the developer window's rows show.
        const fields::WatchContext watch{*m.frame.session};
        EXPECT_EQ(fields::read_row(*fields::find_row("moncar a"), watch), 1u) << c.name;
    }
}

// The mud a texel moves toward is the scene work's three levels (red, green and blue) as the
// texel is thrown, the alpha made full.
TEST(MudStep, AThrownTexelTakesTheSceneWorksMudLevels) {
    Mud m(255, 0, 0x80204060);
    {
        auto vars = session::write(m.frame.session->scene_vars);
        for (std::size_t k = 0; k < 3; ++k) vars->set_u32(session::haze_levels_at + 4 * k, k == 0 ? 255 : 0);
    }
    m.edit([&](MudState& s) { s.throw_amounts[0] = 1.0f; });
    ASSERT_TRUE(m.frames(14).ok());
    std::uint16_t place = 0;
    {
        auto tables = session::read(m.frame.session->engine_tables);
        std::memcpy(&place, tables->data(), 2);
    }
    // Half way: red 0x20 + (128 x 0xDF >> 8), green and blue halved.
    EXPECT_EQ(m.picture(0)->words[(place >> 8) * 256 + (place & 0xFF)], 0xFF8F2030u);
}

// At its limit the throw counter stays put and no texel is painted, but the amount is still used
// up, from 5.0 to 0. A splash counter at its limit leaves its amount at 5.0.
TEST(MudStep, TheCountersStopAndOnlyTheThrowAmountIsStillTaken) {
    Mud m;
    m.edit([&](MudState& s) { s.thrown[0] = thrown_limit; });
    m.edit([&](MudState& s) { s.splashes[0] = splash_limit; });
    m.edit([&](MudState& s) { s.throw_amounts[0] = 5.0f; });
    m.edit([&](MudState& s) { s.splash_amounts[0] = 5.0f; });
    ASSERT_TRUE(m.frames(14).ok());
    EXPECT_EQ(m.mud().throw_amounts[0], 0.0f);
    EXPECT_EQ(m.mud().thrown[0], thrown_limit);
    EXPECT_EQ(m.mud().splash_amounts[0], 5.0f);
    EXPECT_EQ(m.mud().splashes[0], splash_limit);
    EXPECT_TRUE(m.changed(0).empty());
    EXPECT_EQ(take_mud_amount(5.5f, 2), 3.5f);
}

TEST(MudStep, SplashesLandByTheStrengthsChance) {
    // Both strengths count ten splashes and use up the amount; the strength decides whether paint
    // lands.
    for (const std::uint8_t strength : {std::uint8_t{31}, std::uint8_t{255}}) {
        Mud m(strength);
        m.edit([&](MudState& s) { s.splash_amounts[0] = 10.0f; });
        ASSERT_TRUE(m.frames(14).ok());
        EXPECT_EQ(m.mud().splashes[0], 10u) << int{strength};
        EXPECT_EQ(m.mud().splash_amounts[0], 0.0f);
        // Ten splashes cover at most 160 texels; the bound of 112 leaves room for 48 lost to
        // overlap.
        if (strength == 31) EXPECT_TRUE(m.changed(0).empty()) << "below 32 never splashes";
        else EXPECT_GE(m.changed(0).size(), 10u * 16 - 48) << "255 always: ten 4 x 4 splashes, some overlapping";
    }
}

TEST(MudStep, AtHalfSizeASplashAtAnOddColumnPaintsTheEvenPlacesOnly) {
    // A seed whose first step puts the splash at an odd x and an even y inside the picture.
    std::uint32_t seed = 1;
    // Ends at a seed whose first word has bit 0 set and bit 8 clear. With x and y below 250, x + 3
    // and y + 3 stay inside the 256 places and no edge cuts the splash.
    for (;; ++seed) {
        std::uint32_t s = seed;
        const std::uint32_t r = math::advance_random_word(s);
        if ((r & 1) == 1 && ((r >> 8) & 1) == 0 && (r & 0xFF) < 250 && ((r >> 8) & 0xFF) < 250) break;
    }
    // The search stepped a copy, so seed is still unstepped; stepping it again gives the word the
    // mud step will draw from it.
    std::uint32_t s = seed;
    const std::uint32_t r = math::advance_random_word(s);
    const std::uint32_t x = r & 0xFF, y = (r >> 8) & 0xFF;
    Mud m(255, 1);
    m.edit([&](MudState& s) { s.random = seed; });
    m.edit([&](MudState& s) { s.splash_amounts[0] = 1.0f; });
    ASSERT_TRUE(m.frames(14).ok());
    // Half size holds the even places. For x = 5 and y = 8 those are columns 6 and 8 of rows 8 and
    // 10, giving texels (3, 4), (4, 4), (3, 5) and (4, 5).
    const std::vector<std::array<std::uint32_t, 2>> expected{
        {(x + 1) / 2, y / 2}, {(x + 3) / 2, y / 2}, {(x + 1) / 2, (y + 2) / 2}, {(x + 3) / 2, (y + 2) / 2}};
    EXPECT_EQ(m.changed(0), expected) << "columns x + 1 and x + 3 of rows y and y + 2";
    EXPECT_EQ(m.picture(0)->words[(y / 2) * 128 + (x + 1) / 2], 0xFF7F3FBFu) << "the table's colour at weight 255 of 256";
}

TEST(MudStep, RefusalsAndTexturesNotMade) {
    {
        Mud m;
        m.frame.session->mud.set_absent();
        ASSERT_TRUE(m.frames(13).ok());
        EXPECT_EQ(m.frames(1).error().text, no_mud);
    }
    {
        Mud m;
        // 0x3FF is the last slot accepted: texture 0 marks it on frame 14, and texture 1 would
        // need 0x400 on frame 28.
        m.frame.context.textures.mud_textures.first_slot = 0x3FF;
        ASSERT_TRUE(m.frames(14).ok());
        EXPECT_EQ(m.frames(14).error().text, slot_past_3ff);
        EXPECT_EQ(m.frame.context.textures.reloads, (std::vector<std::uint32_t>{0x3FF})) << "nothing more marked";
        EXPECT_EQ(m.mud().current, 1u) << "not advanced past the refusal";
    }
    {
        Mud m;
        m.frame.context.textures.mud_textures.first_texture = 0;  // mud texture 0 was not made
        m.edit([&](MudState& s) { s.throw_amounts[0] = 3.0f; });
        ASSERT_TRUE(m.frames(14).ok());
        EXPECT_EQ(m.mud().throw_amounts[0], 3.0f) << "both phases skipped";
        EXPECT_EQ(m.frame.context.textures.reloads, (std::vector<std::uint32_t>{first_slot}));
        EXPECT_EQ(m.mud().current, 1u);
    }
}

}  // namespace
}  // namespace zelk::race
