/*
 * Runs the fills that make up drivers, scores and times for the tables. The fixture gives each
 * test a session, 180 drivers whose words reveal their index, and a context that shares the test's
 * random state and log. The score and entry tests replay the draws on a copy of the random state
 * to predict each row's driver. Times take two steps: stage_entry or fill_rally_tables builds
 * lists of rows, then fill_made_up_times writes them to their targets. Bad input is recognised by
 * its error text.
 */
#include "saves/default_fills.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "owners/access.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/base/memory/blocks_store.hpp"

namespace zelk::saves {
namespace {

// Driver d is named "Driver {text id}" and carries d * 10 + 2, + 5 and + 6 as its words 2, 5, 6.
class DefaultFills : public ::testing::Test {
  protected:
    std::unique_ptr<Session> session = session::build_session();
    Flagged<DriversTable> drivers;
    // The context draws from this variable itself, so a fill moves it on. A test that predicts
    // draws must copy it before the fill.
    std::uint32_t random = 0x2468ACE1u;
    std::vector<LogItem> items;
    std::vector<std::string> texts;  // keeps the items' texts alive
    DefaultsContext context{
        [this](const LogItem& item) {
            // The text is copied as the item arrives, so texts[k] belongs to items[k] as long as
            // both are cleared together.
            texts.emplace_back(item.text);
            items.push_back(item);
        },
        random, *session, drivers,
        [](std::uint16_t id) -> Result<std::string> { return fmt::format("Driver {}", id); }};

    DefaultFills() {
        for (std::uint32_t d = 0; d < 180; ++d) {
            std::size_t at = d * driver_record_size;
            // Word 0 is the driver's name entry, here equal to its index. The fills use text id
            // 1445 + entry, so driver 3 becomes "Driver 1448".
            drivers.value.set_u32(at, d);
            drivers.value.set_u32(at + 8, d * 10 + 2);
            drivers.value.set_u32(at + 20, d * 10 + 5);
            drivers.value.set_u32(at + 24, d * 10 + 6);
        }
    }
    void set_checkpoints(std::uint32_t stage, std::uint32_t count) {
        using namespace race::blocks_store;
        borrow_blocks_store_mut(*session)->set_u32(word_at(stage_counts_word + stage), count);
    }
    std::unique_ptr<TypedTable> table(TableKind kind, std::size_t size) {
        auto made = std::make_unique<TypedTable>(kind, "absent");
        memory::MemoryListState list;
        // EXPECT, because ASSERT returns without a value and so cannot be used in a function that
        // returns one.
        EXPECT_TRUE(made->create_at_size(list, size).ok());
        return made;
    }
};

// Checkpoint k of n gets time * k / n, rounded down: 10000 over 3 gives 3333, 6666 and 10000. The
// second case needs a product wider than 32 bits: 2 * 0xFFFFFFFF / 16 is 0x1FFFFFFF, while a
// product cut to 32 bits would give 0x0FFFFFFF.
TEST_F(DefaultFills, CheckpointTimesAreGuessedInProportion) {
    struct Case {
        std::uint32_t stage, count, time;
        std::array<std::uint32_t, 3> first;
        std::uint32_t last_counted;  // checkpoint `count`, which is the time itself
    };
    const Case cases[] = {{4, 3, 10000, {3333, 6666, 10000}, 10000},
                          {7, 16, 0xFFFFFFFFu, {0x0FFFFFFFu, 0x1FFFFFFFu, 0x2FFFFFFFu}, 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        set_checkpoints(c.stage, c.count);
        auto row = made_up_row(context, c.time, c.stage, true);
        ASSERT_TRUE(row.ok()) << row.error().text;
        EXPECT_TRUE(row->has_checkpoints);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(row->checkpoints[k], c.first[k]) << k;
        // Checkpoints count from 1 and the array from 0, so the last counted one sits at count - 1
        // and the slots after it stay zero.
        EXPECT_EQ(row->checkpoints[c.count - 1], c.last_counted);
        for (std::size_t k = c.count; k < 16; ++k) EXPECT_EQ(row->checkpoints[k], 0u);
    }
    // For stage 36 no times are guessed: the row succeeds and claims checkpoints, but all sixteen
    // are zero.
    auto far = made_up_row(context, 500, 36, true);
    ASSERT_TRUE(far.ok());
    EXPECT_TRUE(far->has_checkpoints);
    EXPECT_EQ(far->checkpoints, (std::array<std::uint32_t, 16>{}));

    // Both ends of the count are refused: 0 leaves nothing to divide by, and 17 would not fit the
    // row's sixteen slots.
    set_checkpoints(0, 0);
    EXPECT_EQ(made_up_row(context, 500, 0, true).error().text, "a stage with no checkpoints");
    set_checkpoints(0, 17);
    EXPECT_EQ(made_up_row(context, 500, 0, true).error().text, "a stage with more than sixteen checkpoints");

    items.clear();
    texts.clear();
    set_checkpoints(1, 2);
    ASSERT_TRUE(made_up_row(context, 10, 1, true).ok());
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], std::string(53, '-'));
    EXPECT_EQ(texts[1], "guesscheckpointtimes:start");
    EXPECT_EQ(texts[2], "passing:(time:ebx)");
    EXPECT_EQ(*items[3].number, 10);
    EXPECT_EQ(texts.back(), std::string(53, '-'));
    // With the last argument false the call still succeeds but logs nothing.
    items.clear();
    ASSERT_TRUE(made_up_row(context, 10, 1, false).ok());
    EXPECT_TRUE(items.empty());
}

TEST_F(DefaultFills, BestScoresDrawFromTheDriverGroups) {
    auto scores = table(TableKind::BestScores, 3000);
    std::uint32_t shadow = random;
    ASSERT_TRUE(fill_best_scores(context, *scores).ok());
    // Fifty records of 60 bytes form five groups of ten. The first four draw from drivers 0..89,
    // 90..139, 140..169 and 170..179; the last uses % 179 and so reaches 0..178.
    constexpr std::uint32_t spans[] = {90, 50, 30, 10}, bases[] = {0, 90, 140, 170};
    Bytes image = *scores->to_bytes();
    for (std::size_t k = 0; k < 50; ++k) {
        std::uint32_t index;
        if (k >= 40) {
            index = math::next_random(shadow) % 179;
        } else {
            // The first forty records use two draws each and take the driver from the second.
            // Leaving this draw out would shift the prediction for everything after it.
            math::next_random(shadow);
            index = math::next_random(shadow) % spans[k / 10] + bases[k / 10];
        }
        const std::uint8_t* record = image.data() + k * 60;
        // Words are little-endian. The top byte is widened to unsigned first, because shifting it
        // as an int could reach the sign bit.
        auto at = [&](std::size_t o) { return record[o] | record[o + 1] << 8 | record[o + 2] << 16 | std::uint32_t{record[o + 3]} << 24; };
        EXPECT_EQ(at(8), index * 10 + 5) << k;
        EXPECT_EQ(at(12), index * 10 + 6) << k;
        EXPECT_EQ(at(16), index * 10 + 2) << k;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + 24)), fmt::format("Driver {}", 1445 + index));
        // The score falls from 50 to 41 within each group of ten, so record 23 holds 47.
        EXPECT_EQ(at(56), 50 - k % 10) << k;
        EXPECT_EQ(at(0), 0u);  // the reference keeps what it held
    }
    // Equal end states show that the fill made as many draws as the replay: 40 * 2 + 10 = 90.
    EXPECT_EQ(random, shadow);

    TypedTable absent(TableKind::BestScores, "absent");
    EXPECT_EQ(fill_best_scores(context, absent).error().text, "no table of best scores");
}

TEST_F(DefaultFills, EntriesTakeTheirValuesByPlace) {
    auto entries = table(TableKind::Entries, 5600);
    const std::uint32_t seed = random;
    ASSERT_TRUE(fill_entries(context, *entries).ok());
    Bytes image = *entries->to_bytes();
    // These places are both ends of the first ten, the start of the second ten and the last of the
    // 70 entries. The value restarts every ten places: entries 9 and 69 hold 100000 - 2739 * 9 =
    // 75349, entry 10 holds 100000.
    for (std::size_t k : {0u, 9u, 10u, 69u}) {
        std::uint32_t shadow = seed, index = 0;  // the draws replayed up to entry k
        for (std::size_t d = 0; d <= k; ++d) index = math::next_random(shadow) % 170;
        const std::uint8_t* record = image.data() + k * 80;
        auto at = [&](std::size_t o) { return record[o] | record[o + 1] << 8 | record[o + 2] << 16 | std::uint32_t{record[o + 3]} << 24; };
        EXPECT_EQ(at(20), 100000 - 2739 * (k % 10)) << k;
        EXPECT_EQ(at(12), 1445 + index) << k;  // the driver's name text id, passed through
        EXPECT_EQ(at(28), index * 10 + 2) << k;
    }
    // A driver whose name entry lies past the names stops the fill and leaves the table as it was.
    for (std::uint32_t d = 0; d < 180; ++d) drivers.value.set_u32(d * driver_record_size, 400);
    // All 180 drivers now have the bad name entry, so the failure does not depend on which one is
    // drawn.
    auto fresh = table(TableKind::Entries, 5600);
    EXPECT_EQ(fill_entries(context, *fresh).error().text, "a driver's name entry past the 180");
    EXPECT_EQ(*fresh->to_bytes(), Bytes(5600, 0));
    drivers.value.set_u32(0, 1024);
    EXPECT_EQ(driver_for_table(context, 0).error().text, "a driver whose name entry is far past the table");
    EXPECT_EQ(driver_for_table(context, 180).error().text, "a driver past the 180");
}

TEST_F(DefaultFills, StageListsFillTheirStagesRows) {
    auto made = made_up_rows(context, 10, 24000 + 7, 159, 0, false);
    ASSERT_TRUE(made.ok());
    const auto& rows = *made;
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].time, 24007u);
    EXPECT_EQ(rows[1].time, 24166u);
    EXPECT_EQ(rows[9].time - rows[0].time, 1431u);

    Bytes groups(6 * stage_entry_size, 0);
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) groups[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
    };
    // Entries are 24 bytes, with the stage at offset 20 and a time at offset 12. Entry 2 alone
    // gets stage 5 and time 1000.
    for (std::size_t e = 0; e < 6; ++e) put(e * 24 + 20, e == 2 ? 5 : 0);
    put(2 * 24 + 12, 1000);
    auto times = stage_entry(context, groups, 1, false);
    ASSERT_TRUE(times.ok());
    ASSERT_EQ(times->lists.size(), 6u);
    // A stage owns ten rows, so stage 5 starts at row 50. Its times run from 24000 + 1000 in steps
    // of 139 up to 26251.
    EXPECT_EQ(times->lists[2].first_row, 50u);
    EXPECT_EQ(times->lists[2].rows[0].time, 25000u);
    EXPECT_EQ(times->lists[2].rows[9].time, 25000u + 9 * 139);

    auto blocks = table(TableKind::RowBlocks, 6 * row_block_size);
    MadeUpTargets targets;
    targets.rows = blocks.get();
    ASSERT_TRUE(fill_made_up_times(targets, *times).ok());
    ASSERT_TRUE(blocks->with_records([](TableRecords& r) {
                          auto row = r.record(59);
                          EXPECT_EQ(row[80], 11);  // the kind word of a made-up row
                          EXPECT_EQ(row[20] | row[21] << 8, (25000 + 9 * 139) & 0xFFFF);
                          EXPECT_EQ(r.refs[59].raw_flag, 1);
                      }).ok());

    // Five blocks end at row 49, so the list that starts at row 50 no longer fits.
    auto small = table(TableKind::RowBlocks, 5 * row_block_size);
    targets.rows = small.get();
    EXPECT_EQ(fill_made_up_times(targets, *times).error().text, "a made-up time past its table");
    put(20, 36);
    EXPECT_EQ(stage_entry(context, groups, 1, false).error().text, "a stage past the table");
}

TEST_F(DefaultFills, RallyListsTakeTwentyRowsARally) {
    // Entries: stage, stage, end of rally 1, stage, end of rally 2, stage.
    const std::uint32_t kinds[] = {0, 0, 2, 0, 2, 0};
    Bytes entries(6 * stage_entry_size, 0);
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) entries[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
    };
    for (std::size_t e = 0; e < 6; ++e) {
        put(e * 24, kinds[e]);
        put(e * 24 + 12, 1000 * (e + 1));
        put(e * 24 + 16, 50);
    }
    std::array<std::uint8_t, 6> flags{1, 1, 0, 0, 0, 0};
    auto times = fill_rally_tables(context, entries, 6, false, flags, false);
    ASSERT_TRUE(times.ok()) << times.error().text;
    ASSERT_EQ(times->lists.size(), 4u + 2u);
    // The fourth argument picks the word added to 24000: with false the one at offset 16, giving
    // 24050, with true the one at offset 12, giving 25000 for entry 0.
    EXPECT_EQ(times->lists[0].rows[0].time, 24050u);
    EXPECT_EQ(times->lists[4].target, 1u);
    // A rally's first time sums its stages' words at offset 12 plus 182 for each, here 3364, and
    // its twenty rows rise by 178.
    EXPECT_EQ(times->lists[4].rows[0].time, 1000u + 182 + 2000 + 182);
    EXPECT_EQ(times->lists[4].rows[19].time - times->lists[4].rows[0].time, 19u * 178);
    EXPECT_EQ(times->lists[5].target, 2u);
    // The sum restarts after a rally end, so the total left over is that of the last stage alone.
    EXPECT_EQ(*times->rally_total, 6000u + 182);

    auto chosen = fill_rally_tables(context, entries, 6, true, flags, false);
    ASSERT_TRUE(chosen.ok());
    EXPECT_EQ(*chosen->rally_total, 6000u + 182);
    EXPECT_EQ(chosen->lists[0].rows[0].time, 25000u);

    flags[1] = 0;
    EXPECT_EQ(fill_rally_tables(context, entries, 6, false, flags, false).error().text, "a rally without its table");
    Bytes seven(7 * stage_entry_size, 0);
    for (std::size_t e = 0; e < 7; ++e) seven[e * 24] = 2;
    Bytes with_stage = seven;
    // One stage goes in front so that the seventh rally end meets the limit of six tables; ends
    // without a stage fail as "no stages".
    with_stage.insert(with_stage.begin(), stage_entry_size, 0);
    std::array<std::uint8_t, 6> all{1, 1, 1, 1, 1, 1};
    EXPECT_EQ(fill_rally_tables(context, with_stage, 8, false, all, false).error().text,
              "more rallies than tables for them");
    EXPECT_EQ(fill_rally_tables(context, seven, 7, false, all, false).error().text, "no stages");

    // The rally lists get their rows with the name reference.
    InlineSection<RallyList> first, second;
    MadeUpTargets targets;
    auto blocks = table(TableKind::RowBlocks, row_block_size * 4);
    targets.rows = blocks.get();
    // Targets count rally lists from 1: target 1 is written to rally_lists[0].
    targets.rally_lists[0] = &first;
    targets.rally_lists[1] = &second;
    std::uint32_t total = 0;
    targets.rally_total = &total;
    ASSERT_TRUE(fill_made_up_times(targets, *times).ok());
    EXPECT_EQ(total, 6182u);
    EXPECT_EQ(first.read()->u32(19 * 156 + 24), times->lists[4].rows[19].time);  // column 1
    EXPECT_EQ(first.read()->u32(12), times->lists[4].rows[0].driver.ref.encode());
}

}  // namespace
}  // namespace zelk::saves
