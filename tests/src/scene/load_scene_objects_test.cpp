/*
 * Runs the whole load of the front end's objects against a test folder and checks what it leaves
 * behind: the object list, the texture slots, the trace in the game log and the flags of the
 * session. A FrontEndLoad ties together the session, the scene and the texture room, and carries
 * steps such as the reload of system textures that a test can replace. An error from the backdrop
 * step ends the load before textures are placed.
 */
#include "scene/loading/load_scene_objects.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "../course/level_fixture.hpp"
#include "zelk/core/race/plain_slot.hpp"
#include "zelk/demo/files/object_file.hpp"

namespace zelk::scene {
namespace {

class FrontEndObjects : public test::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        test::ObjectFileBuilder file;
        for (std::int32_t p = 0; p < 3; ++p) file.add_point(p, 0, 0);
        file.add_triangle(0, 1, 2, 0, 100);
        dir.write("files/a/obj0001.ro3", file.bytes());
        // Stands in for the real reload and counts its calls, so a test can check that it ran
        // exactly once.
        load.reload_system_textures = [this] {
            ++reloads;
            return ok();
        };
    }
    TextureSlots& slots() { return scene->texture_slots; }

    // Must stay above load, which is built with a reference to it; members are built in the order
    // they are declared.
    TextureRoom room{*store.owner};
    // Not part of the load unless a test points load.plain at it.
    race::PlainSlot plain;
    FrontEndLoad load{*session, *scene, room};
    int reloads = 0;
};

TEST_F(FrontEndObjects, TheMenuObjectsAndCarsLoadWithTheirTexturesAndTrace) {
    ASSERT_TRUE(load_scene_objects(load).ok());
    const auto& objects = scene->objects;
    EXPECT_EQ(objects.object_list[0], 1u);
    EXPECT_EQ(objects.object_list[40], 640u);
    EXPECT_EQ(objects.object_list[44], 654u);
    EXPECT_EQ(objects.object_list[51], 451u) << "car model 6";
    EXPECT_EQ(objects.object_list[78], 570u);
    EXPECT_EQ(objects.object_list[79], 0u);

    const std::string log = game_log();
    // Built from the tables' totals after the load, so the trace must show the final values, in
    // the order points, then faces, each as eight hex digits.
    const std::string trace = fmt::format(
        "===========================\r\nFront end objects loaded\r\ntotal points {:08X}\r\ntotal pointmem {:08X}\r\n"
        "total faces {:08X}\r\ntotal facemem {:08X}\r\n===========================\r\n",
        objects.running_points, objects.points_memory_used, objects.running_faces, objects.faces_memory_used);
    EXPECT_NE(log.find(trace), std::string::npos) << log;
    EXPECT_NE(log.find("Allocated textures OK -"), std::string::npos);
    EXPECT_NE(log.find("reload video plates - finis"), std::string::npos);
    EXPECT_EQ(reloads, 1);

    EXPECT_EQ(slots().slot_pictures[135], 2090);
    EXPECT_EQ(slots().slot_pictures[600], 2001);
    EXPECT_EQ(slots().slot_pictures[625], 2040);
    EXPECT_EQ(slots().slot_pictures[626], no_texture);
    EXPECT_EQ(slots().slot_pictures[707], 1007);
    EXPECT_EQ(slots().slot_pictures[940], no_texture) << "model 30 has no pictures of its own";
    EXPECT_EQ(slots().slot_pictures[964], 1264);

    EXPECT_EQ(slots().video_levels[607], 0);
    EXPECT_EQ(slots().video_levels[608], no_texture);
    EXPECT_EQ(slots().system_levels[971], 0);
    EXPECT_EQ(slots().groups[971], 81u);
    // The 41 card places agree with the 41 uploads.
    EXPECT_EQ(slots().card_place_count, 8u + 32u + 1u);
    EXPECT_EQ(slots().uploads, 41u);

    EXPECT_EQ(scene->colour_ramps[0], 0xFF00007Fu) << "the menus' dark blue";
    EXPECT_EQ(session->level.read()->front_end_loaded, 1u);
    EXPECT_TRUE(scene->draw_lists.held);
    EXPECT_EQ(scene->draw_lists.memory.size(), draw_lists_size);
    EXPECT_EQ(scene->draw_lists.renderer_ready, 0u) << "only the level load sets the renderer up";
}

// The load clears the sort list's whole room and the depth count that follows it; the depth list
// before it and the sort count after it keep what they held.
TEST_F(FrontEndObjects, TheSortListsRoomAndTheWordAfterItAreCleared) {
    using Entry = race::PlainSlot::Entry;
    // Neither half is zero, so a cleared entry cannot be mistaken for a kept one.
    const Entry marked{7, 9};
    // The first entry, one inside and the last: a clear that stops short would leave at least the
    // last one marked.
    for (const std::size_t n : {std::size_t{0}, std::size_t{4095}, race::plain_slot::sort_room - 1})
        plain.set_sort_entry(n, marked);
    // This is the entry next to the start of the sort list, the first to suffer if the clear began
    // too early.
    plain.set_depth_entry(race::plain_slot::depth_room - 1, marked);
    // The two counts get different values, so that mixing them up would show.
    plain.set_depth_count(12);
    plain.set_sort_count(13);
    load.plain = &plain;
    ASSERT_TRUE(load_scene_objects(load).ok());
    for (const std::size_t n : {std::size_t{0}, std::size_t{4095}, race::plain_slot::sort_room - 1})
        EXPECT_EQ(plain.sort_entry(n), (Entry{0, 0})) << n;
    EXPECT_EQ(plain.depth_count(), 0u);
    EXPECT_EQ(plain.sort_count(), 13u);
    EXPECT_EQ(plain.depth_entry(race::plain_slot::depth_room - 1), marked);
}

TEST_F(FrontEndObjects, AFailingBackdropStopsTheLoadBeforeAnyTexture) {
    load.show_backdrop = [] { return Status(Error::bad_input("no backdrop")); };
    EXPECT_EQ(load_scene_objects(load).error().text, "no backdrop");
    // Nothing has reached the card, and front_end_loaded is still 0, where a finished load sets it
    // to 1.
    EXPECT_EQ(store.owner->textures.card.count, 0u);
    EXPECT_EQ(session->level.read()->front_end_loaded, 0u);
}

}  // namespace
}  // namespace zelk::scene
