/*
 * Checks functions that set up or reset parts of a built Session. The block tests share one
 * pattern: copy the block, run the writer, copy again and compare word by word, so a stray write
 * fails as surely as a missing one. The other tests pin the borrow rules: a section read or
 * written through its cell must be free again when a writer needs it, or the writer panics with
 * "already borrowed".
 */
#include "zelk/base/memory/level_writers.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "panic_text.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

using namespace session;

// Each test gets its own Session, so changes to its blocks don't carry over to the next test.
class LevelWritersTest : public ::testing::Test {
  protected:
    std::unique_ptr<Session> s = build_session();
    test::ReportCatcher reports;
};

// The image owns its bytes, so the read borrow a caller passes in ends with that statement and the
// function under test can then borrow the block for writing.
template <std::size_t N>
Image<N> copy_of(ImageCRef<N> bytes) {
    Image<N> image;
    image.put_bytes(0, bytes.all());
    return image;
}

TEST_F(LevelWritersTest, SceneShadeWritesItsSixWordsOnly) {
    auto before = copy_of(session::read(s->scene_vars).image());
    set_scene_shade(s->scene_vars, 127);
    auto after = copy_of(session::read(s->scene_vars).image());
    const std::uint32_t expected[6] = {0, 0, 127, 255, 255, 255};
    for (std::size_t w = 0; w < 8300 / 4; ++w) {
        if (w >= 384 && w < 390)
            EXPECT_EQ(after.u32(w * 4), expected[w - 384]);
        else
            EXPECT_EQ(after.u32(w * 4), before.u32(w * 4)) << w;
    }
}

TEST_F(LevelWritersTest, ResetCarLinksTouchesCarsZeroAndOneAndTheFirstSkids) {
    {
        auto skids = session::write(s->skid_block);
        // The nonzero fill and the 42 make the words that should become 0 or 0xFFFFFFFF
        // distinguishable from ones that already were.
        skids->fill(0, 32768, 0x11);
        skids->set_u32(blocks::skid_next, 42);
    }
    auto cars_before = copy_of(race::blocks_store::car_blocks_ref(*s).image());
    auto skids_before = copy_of(session::read(s->skid_block).image());
    reset_car_links(*s);
    auto cars = copy_of(race::blocks_store::car_blocks_ref(*s).image());
    for (std::size_t w = 0; w < blocks::CarBlocks::size / 4; ++w) {
        // The second group is the first moved on by 849 words: 803 + 849 = 1652.
        bool link = (w >= 803 && w <= 806) || (w >= 1652 && w <= 1655);
        EXPECT_EQ(cars.u32(w * 4), link ? 0xFFFFFFFFu : cars_before.u32(w * 4)) << w;
    }
    auto skids = copy_of(session::read(s->skid_block).image());
    for (std::size_t w = 0; w < blocks::SkidBlock::size / 4; ++w) {
        std::uint32_t want = skids_before.u32(w * 4);
        // In the first 2048 words the even ones are reset and the odd ones keep their fill.
        if (w < 2048 && w % 2 == 0) want = 0xFFFFFFFFu;
        // This check comes last so that the expected 0 for skid_next wins over the rules above.
        if (w * 4 == blocks::skid_next) want = 0;
        EXPECT_EQ(skids.u32(w * 4), want) << w;
    }
}

TEST_F(LevelWritersTest, CarModelWordReadsTheModelOrTheFallback) {
    // Argument 6 below finds the word stored at byte 92 of model 33's 308-byte record.
    session::write(s->car_models)->set_u32(33 * 308 + 92, 0x3333);
    std::array<std::uint8_t, 64> fallback{};
    fallback[32] = 0x34;
    EXPECT_EQ(car_model_word(*s, 33, 6, fallback), 0x3333u);
    // Model 34 is past the table, so the word comes from the fallback, where byte 32 was set.
    EXPECT_EQ(car_model_word(*s, 34, 4, fallback), 0x34u);
    EXPECT_EQ(test::panic_text([&] { (void)car_model_word(*s, 34, 36, fallback); }),
              "a car model's word refused: a model's record");
}

TEST_F(LevelWritersTest, SceneFlagIsSetForTheSetUpAndPutBack) {
    // The flag is the race settings' colour-ramps byte; the bytes beside it are left alone.
    for (std::uint8_t start : {0, 1}) {
        SceneFlag& flag = s->race.settings;
        flag.write()->set_u8(scene_flag_byte, start);
        flag.write()->set_u8(scene_flag_byte + 1, 9);
        int seen = -1;
        // The callback reads the section itself, so with_scene_flag cannot keep a borrow for
        // writing while it runs.
        with_scene_flag(flag, [&] { seen = flag.read()->u8(scene_flag_byte); });
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(flag.read()->u8(scene_flag_byte), start);
        EXPECT_EQ(flag.read()->u8(scene_flag_byte + 1), 9);
    }
    // A set-up that leaves the section borrowed: putting the byte back is the borrow stop.
    SceneFlag flag;
    // held outlives the callback, so the read borrow is still open when the old byte has to be
    // written back.
    std::optional<SceneFlag::Read> held;
    EXPECT_EQ(test::panic_text([&] { with_scene_flag(flag, [&] { held.emplace(flag.read()); }); }),
              "already borrowed");
}

TEST_F(LevelWritersTest, SceneColoursNeedTheViewCellFree) {
    SceneFlag& flag = s->race.settings;
    EXPECT_EQ(build_scene_colours(s->view_block, flag, [&] { return int{flag.read()->u8(scene_flag_byte)}; }), 1);
    // A read borrow of the view block alone is enough to stop the build, even with a callback that
    // does nothing.
    auto held = session::read(s->view_block);
    EXPECT_EQ(test::panic_text([&] { build_scene_colours(s->view_block, flag, [] {}); }), "already borrowed");
}

TEST_F(LevelWritersTest, LevelBuffersAndAllocWords) {
    memory::RaceMemorySection race;
    auto tables = std::make_unique<memory::PointRecordTables>();
    (*tables)[2].set_u8(100, 9);
    ASSERT_TRUE(open_level_buffers(race, *tables).ok());
    EXPECT_EQ((*tables)[2].u8(100), 0);
    EXPECT_TRUE(memory::point_table_ready((*tables)[3]));
    EXPECT_EQ(race.read()->list_b_in_use, 1u);
    ASSERT_TRUE(memory::release_list_b(race, *tables).ok());

    // Both halves are nonzero so each call can be seen to clear only its own: word a is the low 32
    // bits, word b the high 32.
    race.write()->list_a_companion = 0x1122334455667788ull;
    clear_alloc_word_a(race);
    EXPECT_EQ(race.read()->list_a_companion, 0x1122334400000000ull);
    clear_alloc_word_b(race);
    EXPECT_EQ(race.read()->list_a_companion, 0u);
}

}  // namespace
}  // namespace zelk
