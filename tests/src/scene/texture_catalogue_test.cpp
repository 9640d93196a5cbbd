/*
 * Drives texture slots from the levels they ask for to places in system memory and on the card.
 * apply_kind gives a range of slots its levels and group, allocate_catalogue shrinks groups until
 * the request fits the room and hands out places, and reload_video_plates then uploads what the
 * card places want. The mapping tests skip allocation and write places into TextureSlots by hand.
 * Results are read from the slot tables, the store's owner and the game log, whose exact text and
 * line endings count.
 */
#include "scene/textures/texture_catalogue.hpp"

#include <gtest/gtest.h>

#include "../course/level_fixture.hpp"
#include "scene/textures/video_plates.hpp"

namespace zelk::scene {
namespace {

class TextureCatalogue : public test::LevelTest {
  protected:
    // Slots 0 and 1 on the card and in system memory at level 0 (group 13), slot 2 in system
    // memory only at level 1 (group 42), slot 3 asks for nothing.
    void SetUp() override {
        LevelTest::SetUp();
        // The last argument picks one of the kind's two levels: 0 takes the first of {0, 1}, so
        // both slots start at level 0.
        ASSERT_TRUE(apply_kind(slots, {0, 2, {0, 1}, 13}, 0).ok());
        ASSERT_TRUE(apply_kind(slots, {2, 1, {1, 1}, 42}, 0).ok());
        // apply_kind sets the system and the video level alike, so the video one has to be cleared
        // afterwards to leave slot 2 in system memory only.
        slots.video_levels[2] = no_texture;
    }
    Status allocate() { return allocate_catalogue(slots, room); }
    std::size_t count_of(std::string_view text) const {
        const std::string log = game_log();
        std::size_t n = 0;
        // The search resumes one character after each hit, so overlapping matches would count too.
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }

    TextureSlots slots;
    // Bound to the store's owner, which is where the tests look for the allocated textures. A test
    // that wants a tight fit lowers the kilobyte limits before calling allocate.
    TextureRoom room{*store.owner};
};

// A level-0 texture takes 128 k and a level-1 texture 32 k, so the card needs 2 × 128 = 256 k and
// system memory 256 + 32 = 288 k.
TEST_F(TextureCatalogue, AFittingStageIsAllocatedAndLogged) {
    ASSERT_TRUE(allocate().ok());
    const std::string log = game_log();
    for (std::string_view line :
         {"---------------------------\r\nAllocating texture space -\r\n", "VID 256 k in 2 texs - SYS 288 k in 3 texs\r\n",
          "VMEMREQ 256\r\nSMEMREQ 288\r\nYES -\r\nAllocated textures OK -\r\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    EXPECT_EQ(log.find("Reducing"), std::string::npos);
    EXPECT_EQ(slots.card_places[0], 0);
    EXPECT_EQ(slots.card_places[1], 1);
    EXPECT_EQ(slots.card_places[2], no_texture);
    EXPECT_EQ(slots.system_places[2], 2);
    // place_slots is the way back from a system place to the slot that holds it.
    EXPECT_EQ(slots.place_slots[2], 2);
    EXPECT_EQ(slots.card_places[3], no_texture);
    EXPECT_EQ(slots.system_places[3], no_texture);
    EXPECT_EQ(slots.texture_place, 3) << "the one further system texture";
    EXPECT_EQ(slots.card_place_count, 2u);
    EXPECT_EQ(store.owner->textures.system.textures[3].format, gfx::texture_kind_base | 4);
    EXPECT_EQ(store.owner->textures.card.count, 2u);
}

// With slots 0 and 1 down to 32 k each, the request is 3 × 32 = 96 k, under the 160 k limit.
// Shrinking car 2's group is logged but frees nothing, as slot 2 is already at level 1.
TEST_F(TextureCatalogue, AStageTooLargeIsShrunkGroupByGroupUntilItFits) {
    // 288 k of system memory asked; 160 k fits once group 13 (course set pribigd) is at level 1,
    // after the cars' round: car 1 keeps its size, car 2 (group 42) has only its level-1 slot.
    room.system_kilobytes = 160;
    ASSERT_TRUE(allocate().ok());
    EXPECT_EQ(count_of("Reducing yourcar1"), 0u) << "car 1 keeps its textures' size";
    EXPECT_EQ(count_of("Reducing yourcar2 from 256 to 128\r\n"), 1u);
    EXPECT_EQ(count_of("Reducing pribigd from 256 to 128\r\n"), 1u);
    EXPECT_EQ(count_of("Reducing pribigc"), 0u) << "the first reduction that fits ends the program";
    EXPECT_EQ(count_of("YES -"), 1u);
    EXPECT_EQ(slots.system_levels[0], 1);
    // A reduction lowers the video level together with the system level, for each slot of the
    // group.
    EXPECT_EQ(slots.video_levels[1], 1);
    EXPECT_EQ(slots.counters[12], 1u) << "pribigd's counter";
    EXPECT_EQ(slots.video_levels[3], no_texture) << "a slot asking for nothing is not raised";
}

// No level makes two card textures fit in 0 k, so the reductions run on to the front end's group
// before the call gives up. The failure must leave no textures in either list.
TEST_F(TextureCatalogue, AStageThatNeverFitsFailsWithItsCode) {
    room.video_kilobytes = 0;
    const Status result = allocate();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), Error::fatal(textures_not_allocated, "Cant allocate enough textures"));
    EXPECT_NE(game_log().find("Reducing frontendc from 256 to 128\r\n"), std::string::npos);
    EXPECT_NE(game_log().find("Cant allocate enough textures\r\n---------------------------\r\n"), std::string::npos);
    EXPECT_EQ(count_of("YES -"), 0u);
    EXPECT_EQ(store.owner->textures.card.count, 0u);
    EXPECT_EQ(store.owner->textures.system.count, 0u);
}

TEST_F(TextureCatalogue, ALevelPastTheSizesTableIsRefused) {
    // Slot 5 belongs to no kind set up by the fixture; its level alone is enough to refuse the
    // whole allocation.
    slots.system_levels[5] = 13;
    const Status result = allocate();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().text, level_past_sizes);
}

TEST(TextureKinds, AKindSetsItsSlotsOrIsRefused) {
    struct Case {
        TextureKind kind;
        bool taken;
    };
    // A range must hold at least one slot and end by slot 1023: 1020 + 4 = 1024 is taken, 1020 + 5
    // is not. In the last case 4 + 0xFFFFFFFF would wrap to 3 in 32 bits, so a plain check of the
    // sum would let it through.
    const Case cases[] = {
        {{1023, 1, {2, 3}, 7}, true},   {{1020, 4, {2, 3}, 7}, true},  {{1024, 1, {2, 3}, 7}, false},
        {{1000, 0, {2, 3}, 7}, false},  {{1020, 5, {2, 3}, 7}, false}, {{4, 0xFFFFFFFF, {2, 3}, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.first + c.kind.count);
        TextureSlots slots;
        const Status result = apply_kind(slots, c.kind, 1);
        EXPECT_EQ(result.ok(), c.taken);
        if (c.taken) {
            EXPECT_EQ(slots.system_levels[c.kind.first], 3);
            // Slot 1023 is the last slot of both accepted ranges, so this shows the kind was
            // applied right to its end.
            EXPECT_EQ(slots.video_levels[1023], 3);
            EXPECT_EQ(slots.groups[1023], 7u);
        } else {
            EXPECT_EQ(result.error().text, no_kind_slots);
            // The refused range 1020 to 1024 includes slot 1023, so a loop that wrote slots before
            // finding the overrun would show here.
            EXPECT_EQ(slots.system_levels[1023], no_texture);
        }
    }
}

TEST(TextureKinds, TheLowerSlotWinsACardPlaceAndAPlacePastTheTableChangesNothing) {
    TextureSlots slots;
    // Slots 10 and 20 both claim card place 5, which can want only one system place; slot 10's 100
    // is kept over slot 20's 200.
    slots.card_places[10] = slots.card_places[20] = 5;
    slots.system_places[10] = 100;
    slots.system_places[20] = 200;
    slots.card_places[30] = 6;  // no system place: the card place shows none
    ASSERT_TRUE(map_kind_slots(slots).ok());
    EXPECT_EQ(slots.wanted[5], 100);
    EXPECT_EQ(slots.wanted[6], no_texture);
    slots.place_pictures[100] = 1234;
    // Goes from card place to picture through the mapping just made: place 5 wants system place
    // 100, which holds picture 1234. It therefore has to follow map_kind_slots.
    map_picture_card_places(slots);
    EXPECT_EQ(slots.picture_card_places[1234], 5);

    slots.card_places[40] = 1024;
    // A marker value: had the refused call begun rewriting the table, place 5 would be back at
    // 100.
    slots.wanted[5] = 77;
    EXPECT_EQ(map_kind_slots(slots).error().text, card_place_past_slots);
    EXPECT_EQ(slots.wanted[5], 77);
}

TEST(TextureKinds, TheMudFramesFollowSlot220sSystemPlace) {
    TextureSlots slots;
    slots.system_places[220] = 40;
    slots.card_places[220] = 3;
    slots.card_places[221] = 4;
    // Both frames count from slot 220's system place, 40: its own card place wants 40 + 2, and
    // slot 221's card place wants 40 + 5.
    ASSERT_TRUE(set_mud_frames(slots, 2, 5).ok());
    EXPECT_EQ(slots.wanted[3], 42);
    EXPECT_EQ(slots.wanted[4], 45);
    slots.card_places[221] = no_texture;
    EXPECT_EQ(set_mud_frames(slots, 0, 0).error().text, mud_place_past);
}

class VideoPlates : public TextureCatalogue {};

TEST_F(VideoPlates, OnlyChangedCardPlacesAreUploadedAndAReleaseStartsAfresh) {
    ASSERT_TRUE(allocate().ok());
    ASSERT_TRUE(reload_video_plates(slots, *store.owner).ok());
    EXPECT_NE(game_log().find("------------------------------------\r\nreload video plates - start\r\n"),
              std::string::npos);
    EXPECT_NE(game_log().find("reload video plates - finis\r\n------------------------------------\r\n"),
              std::string::npos);
    EXPECT_EQ(slots.uploads, 2u);
    // Card texture 1 is filled from system texture 1, the place given to the same slot.
    EXPECT_EQ(store.owner->textures.card.textures[1].mirror_source, 1u);
    // The returned 2 is not the number of uploads, which stays where it was.
    EXPECT_EQ(load_texture(slots, *store.owner).value(), 2u);
    EXPECT_EQ(slots.uploads, 2u) << "nothing changed: nothing uploaded";

    release_all_textures(slots, *store.owner);
    EXPECT_EQ(slots.texture_place, no_texture);
    EXPECT_EQ(slots.video_levels[0], no_texture);
    EXPECT_EQ(slots.card_places[0], no_texture);
    EXPECT_EQ(store.owner->textures.card.count, 0u);
    // The release cleared the levels, so the slots must be given a kind again before there is
    // anything to allocate.
    ASSERT_TRUE(apply_kind(slots, {0, 2, {0, 0}, 13}, 0).ok());
    ASSERT_TRUE(allocate().ok());
    ASSERT_TRUE(reload_video_plates(slots, *store.owner).ok());
    // The counter carries on across the release: 2 from before plus 2 now, although the places are
    // the same as before.
    EXPECT_EQ(slots.uploads, 4u) << "every wanted place again";

    slots.card_place_count = 0;
    EXPECT_EQ(load_texture(slots, *store.owner).error().text, bad_card_place_count);
    slots.card_place_count = 1025;
    EXPECT_EQ(load_texture(slots, *store.owner).error().text, bad_card_place_count);
}

}  // namespace
}  // namespace zelk::scene
