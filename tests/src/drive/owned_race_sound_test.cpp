// The owned race's sound: the physics step's feed and the frame's car sounds work on the sound
// owner's race sound objects, the players' cars call the pace notes on their own cue queues, and
// the turn's sound step runs the hot keys over the owners' volumes.
#include <gtest/gtest.h>

#include "drive/owned_race.hpp"
#include "sound/hot_keys.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/test/race_cars.hpp"

namespace zelk::drive {
namespace {

namespace vc = race::view_cell;

TEST(OwnedRaceSound, TheRacesSoundsAreTheOwnersAndTheSoundStepTakesTheHotKeys) {
    Owners owners = owners::construct_owners();
    test::place_race_cars(*owners.session, 2);
    {
        auto view = owners.session->race.view.write();
        view->set_u32(vc::car_count, 2);
        view->set_u32(vc::players, 2);
        view->set_u32(vc::views, 2);
    }
    auto owned = owned_race(owners, [] {});
    EXPECT_EQ(&owned->sound_feed.sounds, owners.sounds->race_sounds.get());
    EXPECT_EQ(owned->context.sound_feed, &owned->sound_feed);
    EXPECT_EQ(owned->frame.car_sounds, &owned->car_sounds);
    EXPECT_EQ(&owned->car_sounds.step.sounds, owners.sounds->race_sounds.get());
    EXPECT_EQ(owned->sound_feed.player_slots[0], (std::array<std::uint32_t, 2>{1, 0}));
    EXPECT_EQ(owned->sound_feed.player_slots[1], (std::array<std::uint32_t, 2>{1, 1}));
    EXPECT_EQ(owned->sound_feed.player_slots[2], (std::array<std::uint32_t, 2>{0, 0}));

    // F4 turns the master volume up a step (the race music volume would wait on the audio thread).
    const std::uint32_t before = owners.audio->device.master_volume.load();
    owners.input->key_tables.lock()->pressed[62] = 1;
    ASSERT_TRUE(owned->hooks.sound_step(owned->context));
    EXPECT_EQ(owners.audio->device.master_volume.load(), sound::stepped_volume(static_cast<std::int32_t>(before), 4));
    EXPECT_EQ(race::blocks_store::car_blocks_ref(*owners.session)->i32(1620), 300);  // the message time
}

}  // namespace
}  // namespace zelk::drive
