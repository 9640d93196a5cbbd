// The view helpers: which races show more than two views, and the two places opened in the level
// load's three tables.
#include "zelk/core/race/view_helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zelk::race {
namespace {

// Without a replay the player count decides: 3 gives more than two views, 2 does not, and a
// flagged list is ignored. In a replay the list decides: cars 0, 1, 2 count, but 0, 2, 3 do not,
// nor does a list of two or nine cars or a missing list.
TEST(ViewHelpers, MoreThanTwoViewsByThePlayersOrTheReplaysShownCars) {
    struct Case {
        const char* name;
        std::uint32_t players;
        bool replay;
        std::optional<std::vector<std::uint32_t>> flagged;
        bool more;
    };
    const Case cases[] = {
        {"three players", 3, false, std::nullopt, true},
        {"two players", 2, false, std::nullopt, false},
        {"a replay of cars 0, 1, 2", 1, true, std::vector<std::uint32_t>{0, 1, 2}, true},
        {"a replay of cars 0, 2, 3", 1, true, std::vector<std::uint32_t>{0, 2, 3}, false},
        {"a replay of two cars", 1, true, std::vector<std::uint32_t>{0, 1}, false},
        {"a replay of nine cars", 1, true, std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}, false},
        {"a replay without its list", 1, true, std::nullopt, false},
        {"no replay view", 1, false, std::vector<std::uint32_t>{0, 1, 2}, false},
    };
    for (const Case& c : cases) {
        ReplayViews replay{c.replay, std::nullopt};
        // The span borrows the vector held in cases, which outlives the call.
        if (c.flagged) replay.flagged = std::span<const std::uint32_t>(*c.flagged);
        EXPECT_EQ(more_than_two_views(c.players, replay), c.more) << c.name;
    }
}

TEST(ViewHelpers, TwoPlacesOpenAtPlaceFourOfEachTable) {
    LevelTables tables{};
    // Each value names its table and place: place 5 of the second table starts as 105, so a value
    // moved to a wrong place or table shows.
    for (std::size_t i = 0; i < tables.size(); ++i) tables[i] = static_cast<float>(i % 64) + 100.0f * (i / 64);
    tables[64 + 4] = -0.0f;  // the second table's value 4 keeps its bits
    shift_histories(tables);
    for (std::size_t t = 0; t < 3; ++t) {
        const float* table = tables.data() + 64 * t;
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(table[i], static_cast<float>(i) + 100.0f * t) << t << ":" << i;
        // Places 7 to 63 now hold the old values 5 to 61; the last two old values fall off the
        // end.
        for (std::size_t i = 7; i < 64; ++i) EXPECT_EQ(table[i], static_cast<float>(i - 2) + 100.0f * t) << t << ":" << i;
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign has to be tested apart, with signbit
        // below.
        EXPECT_EQ(table[4], 0.0f);
    }
    EXPECT_EQ(tables[5], 0.0f);
    EXPECT_EQ(tables[128 + 5], 0.0f);
    EXPECT_TRUE(std::signbit(tables[64 + 5])) << "the old value 4, bits and all";
    EXPECT_TRUE(std::signbit(tables[64 + 6]));
}

}  // namespace
}  // namespace zelk::race
