// The race set-up's reference run: the stage's best time among the best-times store's start
// entries, shared out over the splits by their distances along the best line.
#include "drive/split_ranking_set_up.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "zelk/core/race/race_tables.hpp"
#include "owners/owners.hpp"
#include "zelk/core/saves/best_times_store.hpp"

namespace zelk::drive {
namespace {

TEST(SplitRankingSetUp, EachSplitTakesTheBestTimesShareOfItsDistance) {
    struct Case {
        const char* what;
        std::uint32_t best;
        std::vector<std::int64_t> distances;
        std::vector<std::uint32_t> times;  // the first entries; the rest are 0
    };
    const Case cases[] = {
        {"in proportion, rounded down", 12000, {100, 250, 1000}, {1200, 3000, 12000}},
        {"a split at the line's start", 6000, {0, 500, 1500}, {0, 2000, 6000}},
        {"a finish at no distance", 7000, {0, 0}, {7000, 7000}},
        {"a split behind the line's start, or past the finish", 1000, {-50, 200, 100}, {0, 1000, 1000}},
        {"no splits", 9000, {}, {}},
        {"a long stage's best time", 0xFFFFFFFFu, {1, 2}, {0x7FFFFFFFu, 0xFFFFFFFFu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto times = reference_split_times(c.best, c.distances);
        for (std::size_t s = 0; s < times.size(); ++s)
            EXPECT_EQ(times[s], s < c.times.size() ? c.times[s] : 0u) << "split " << s;
    }
    // The record holds 64 splits; a longer list fills them all and goes no further.
    const std::vector<std::int64_t> many(70, 10);
    const auto times = reference_split_times(500, many);
    EXPECT_EQ(times[63], 500u);
}

TEST(SplitRankingSetUp, TheBestTimeIsTheFastestStartEntrysTime) {
    Owners owners = owners::construct_owners();
    saves::BestTimesStore& store = *owners.saves->best_times_store;
    EXPECT_EQ(best_start_entry_time(nullptr), 0u);
    EXPECT_EQ(best_start_entry_time(&store), 0u) << "the table is not made";
    memory::MemoryListState list;
    ASSERT_TRUE(store.table(0).create_at_size(list, race::start_entry_count * race::start_entry_size).ok());
    EXPECT_EQ(best_start_entry_time(&store), 0u) << "no entry holds a time";
    const std::pair<std::size_t, std::int32_t> entries[] = {{0, 13050}, {1, 12990}, {2, -5}, {9, 14000}};
    ASSERT_TRUE(store.table(0)
                    .with_records([&](saves::TableRecords& records) {
                        for (const auto& [n, time] : entries)
                            std::memcpy(records.record(n).data() + race::start_entry_time, &time, sizeof time);
                    })
                    .ok());
    EXPECT_EQ(best_start_entry_time(&store), 12990u);
}

// The field a stage's class times give: its fastest driver on the fastest class's time, its
// slowest on the slowest class's, evenly between, with the default field's names and logos; a
// car on the stage's pace ranks inside it, where the default field's minutes would leave it
// first by a minute.
TEST(SplitRankingSetUp, TheStagesFieldRunsFromItsFastestClassTimeToItsSlowest) {
    const auto field = stage_field({1200, 1320, 1440, 1560});
    ASSERT_TRUE(field);
    EXPECT_EQ((*field)[0].stage_time, 1200u);
    EXPECT_EQ((*field)[89].stage_time, 1560u);
    for (std::size_t i = 1; i < field->size(); ++i) EXPECT_GE((*field)[i].stage_time, (*field)[i - 1].stage_time);
    EXPECT_EQ((*field)[45].stage_time, 1200u + 360u * 45 / 89);
    EXPECT_EQ((*field)[0].name, 1445u);
    EXPECT_EQ((*field)[89].name, 1534u);
    EXPECT_EQ((*field)[23].logo, 0u);
    EXPECT_EQ((*field)[24].logo, 1u);
    // All classes on one time: the field stands on it.
    const auto level = stage_field({900, 900, 900, 900});
    ASSERT_TRUE(level);
    EXPECT_EQ((*level)[89].stage_time, 900u);
}

TEST(SplitRankingSetUp, ClassTimesThatGiveNoFieldLeaveTheDefaultOne) {
    EXPECT_FALSE(stage_field({0, 100, 200, 300})) << "a class of no time";
    EXPECT_FALSE(stage_field({-5, 100, 200, 300})) << "a class of negative time";
    EXPECT_FALSE(stage_field({1500, 1400, 1300, 1200})) << "the slowest class faster than the fastest";
}

}  // namespace
}  // namespace zelk::drive
