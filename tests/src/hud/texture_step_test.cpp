// The race frame's texture step around its painting: the draw-distance level's values taken from
// the course preferences' level tables, and the marked slots reloaded in the scene's texture
// slots at the step's end, with the countdown icons' textures chosen by their digits.
#include "hud/textures/frame_textures.hpp"

#include <gtest/gtest.h>

#include "../course/level_fixture.hpp"
#include "hud/elements/hud_words.hpp"
#include "scene/course/course_prefs.hpp"
#include "scene/textures/texture_catalogue.hpp"
#include "scene/textures/video_plates.hpp"

namespace zelk::race {
namespace {

namespace p = prefs;

TEST(LevelValues, TheLevelWordPicksOneEntryOfEachTable) {
    struct Case {
        std::int32_t level;
        std::int32_t entry;  // the entry taken
    } cases[] = {{0, 0}, {2, 2}, {4, 4}, {9, 4}, {-3, 0}};
    const std::pair<std::size_t, std::size_t> fields[] = {
        {p::grid_reach, p::reach_by_level}, {p::fog_end, p::fog_end_by_level},   {p::fog_start, p::fog_start_by_level},
        {p::fog_low, p::fog_low_by_level},  {p::fog_high, p::fog_high_by_level}, {p::nearer, p::nearer_by_level}};
    for (const Case& c : cases) {
        auto session = session::build_session();
        {
            auto vars = session::write(session->scene_vars);
            vars->set_i32(p::draw_distance_level, c.level);
            for (std::size_t f = 0; f < std::size(fields); ++f)
                for (std::int32_t k = 0; k < 5; ++k)
                    vars->set_i32(fields[f].second + 4 * static_cast<std::size_t>(k),
                                  static_cast<std::int32_t>(100 * (f + 1)) + k);
        }
        take_level_values(*session);
        const auto vars = session::read(session->scene_vars);
        for (std::size_t f = 0; f < std::size(fields); ++f)
            EXPECT_EQ(vars->i32(fields[f].first), static_cast<std::int32_t>(100 * (f + 1)) + c.entry)
                << "level " << c.level << ", field " << f;
    }
    // A reach of 0 reaches one cell.
    auto session = session::build_session();
    take_level_values(*session);
    EXPECT_EQ(session::read(session->scene_vars)->i32(p::grid_reach), 1);
}

// Two slots of their own (0 and 1) and the six countdown slots (220 .. 225, the first two also on
// the card), allocated and loaded as a level load leaves them.
class MarkedSlots : public test::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        ASSERT_TRUE(scene::apply_kind(slots, {0, 2, {0, 0}, 13}, 0).ok());
        ASSERT_TRUE(scene::apply_kind(slots, {220, 6, {1, 1}, 99}, 0).ok());
        for (std::size_t s = 222; s <= 225; ++s) slots.video_levels[s] = scene::no_texture;
        ASSERT_TRUE(scene::allocate_catalogue(slots, room).ok());
        ASSERT_TRUE(scene::reload_video_plates(slots, *store.owner).ok());
        textures.store = store.owner.get();
        textures.slots = &slots;
    }
    void digits(std::int32_t first, std::int32_t second) {
        auto hud = session->frame.hud_state.write();
        hud->set_i32(hud::words::icon_records + 4, first);
        hud->set_i32(hud::words::icon_records + hud::words::icon_record_size + 4, second);
    }
    scene::TextureSlots slots;
    scene::TextureRoom room{*store.owner};
    FrameTextures textures;
};

TEST_F(MarkedSlots, AMarkedSlotIsLoadedAgainAndTheOthersAreLeft) {
    // The first step turns the icons to their digits' textures.
    ASSERT_TRUE(reload_marked_slots(*session, textures).ok());
    const std::uint64_t uploads = slots.uploads;
    const auto card = static_cast<std::uint32_t>(slots.card_places[1]);
    textures.reloads = {card};
    ASSERT_TRUE(reload_marked_slots(*session, textures).ok());
    EXPECT_EQ(slots.uploads, uploads + 1);
    EXPECT_EQ(slots.loaded[card], slots.wanted[card]);
    // Nothing marked, nothing changed: nothing loaded.
    textures.reloads.clear();
    ASSERT_TRUE(reload_marked_slots(*session, textures).ok());
    EXPECT_EQ(slots.uploads, uploads + 1);
}

TEST_F(MarkedSlots, TheCountdownIconsShowTheTexturesOfTheirDigits) {
    digits(3, 1);
    ASSERT_TRUE(reload_marked_slots(*session, textures).ok());
    const std::int32_t first = slots.system_places[220];
    EXPECT_EQ(slots.loaded[static_cast<std::size_t>(slots.card_places[220])], first + 3);
    EXPECT_EQ(slots.loaded[static_cast<std::size_t>(slots.card_places[221])], first + 1);
}

TEST_F(MarkedSlots, NothingIsReloadedBeforeAnyTextureIsOnTheCard) {
    scene::TextureSlots none;
    textures.slots = &none;
    textures.reloads = {0};
    digits(3, 1);
    EXPECT_TRUE(reload_marked_slots(*session, textures).ok());
    EXPECT_EQ(none.uploads, 0u);
}

}  // namespace
}  // namespace zelk::race
