/*
 * Checks the 256-entry colour ramps built from colours held in the session's scene variables. The
 * fixture stores each colour as three consecutive 32-bit integers; the tests then set a switch,
 * build the ramps and read packed entries back from the scene. set_colours goes by the switches it
 * finds, while set_render3d_colours gives coloured ramps from a cleared switch and leaves it
 * cleared.
 */
#include "scene/loading/set_colours.hpp"

#include <gtest/gtest.h>

#include "../course/level_fixture.hpp"
#include "scene/course/course_prefs.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/panic_text.hpp"

namespace zelk::scene {
namespace {

namespace rs = race::settings_cell;
namespace prefs = race::prefs;

class SetColours : public test::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        auto vars = session::write(session->scene_vars);
        const std::pair<std::size_t, std::array<std::int32_t, 3>> colours[] = {
            {prefs::dark_colour, {10, 20, 200}}, {prefs::lit_colour, {250, 20, 0}},
            {prefs::lamp_table_a, {255, 0, 0}},  {prefs::lamp_table_b, {0, 128, 0}},
            {prefs::car_light_table, {3, 3, 3}},
        };
        for (const auto& [at, rgb] : colours)
            for (std::size_t c = 0; c < 3; ++c) vars->set_i32(at + 4 * c, rgb[c]);
    }
    // The ramps lie end to end, so entry 128 of ramp 2 is element 640. An entry packs as
    // 0xFFRRGGBB: (10, 20, 200) reads 0xFF0A14C8.
    std::uint32_t ramp(std::size_t r, std::size_t i) const { return scene->colour_ramps[256 * r + i]; }
};

TEST_F(SetColours, TheRampsRunFromTheCoursesColoursWhenTheirSwitchIsOn) {
    race::owner_shared::settings::write(*session)->set_u8(rs::colour_ramps_on, 1);
    set_colours(*session, *scene);
    EXPECT_EQ(ramp(0, 0), 0xFF0A14C8u);
    EXPECT_EQ(ramp(0, 255), 0xFFFA1400u);
    // 10 + 240 × 128 / 255 = 130 (120.47 truncated), 200 − 200 × 128 / 255 = 200 − 100.
    EXPECT_EQ(ramp(0, 128), 0xFF821464u);
    EXPECT_EQ(ramp(1, 255), 0xFFFF0000u);
    // Ramps 1 to 3 climb from black and drop the fraction: 128 × 128 / 255 = 64.25 gives 0x40
    // here, and 3 × 100 / 255 = 1.18 gives 1 in the next check.
    EXPECT_EQ(ramp(2, 128), 0xFF004000u);
    EXPECT_EQ(ramp(3, 100), 0xFF010101u);
    EXPECT_EQ(ramp(3, 0), 0xFF000000u);
}

TEST_F(SetColours, WithoutEitherSwitchTheFirstRampIsGreyAndTheOthersBlack) {
    set_colours(*session, *scene);
    EXPECT_EQ(ramp(0, 0), 0xFF000000u);
    EXPECT_EQ(ramp(0, 128), 0xFF808080u);
    EXPECT_EQ(ramp(0, 255), 0xFFFFFFFFu);
    EXPECT_EQ(ramp(1, 255), 0xFF000000u);
    EXPECT_EQ(ramp(3, 255), 0xFF000000u);

    // A non-zero lit_b is enough for ramp 1 to reach its red while colour_ramps_on stays clear.
    session::write(session->scene_vars)->set_u32(prefs::lit_b, 1);
    set_colours(*session, *scene);
    EXPECT_EQ(ramp(1, 255), 0xFFFF0000u);
}

TEST_F(SetColours, TheLevelLoadsStepSetsTheSwitchOnlyForTheCall) {
    set_render3d_colours(*session, *scene);
    EXPECT_EQ(ramp(0, 0), 0xFF0A14C8u);
    EXPECT_EQ(race::owner_shared::settings::read(*session)->u8(rs::colour_ramps_on), 0);

    // The ramps are built only with the view cell free.
    auto held = session::read(session->view_block);
    EXPECT_EQ(test::panic_text([&] { set_render3d_colours(*session, *scene); }), "already borrowed");
}

}  // namespace
}  // namespace zelk::scene
