// The tyre change of a race over the owners: the best time and its holder are the Session's
// tyre-change record, the one the options file keeps, and a new best takes the first player's
// name from the players store whoever drives car 0.
#include "drive/owned_tyre_change.hpp"

#include <gtest/gtest.h>

#include <string>

#include "drive/owned_race.hpp"
#include "game_data/names_store.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {
namespace {

namespace tc = race::tyre_change;
using record = race::owner_shared::tyre_change;

class OwnedTyreChange : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(names_store::write_names(owners.players->names, 0, std::string_view("FIRST"), "test"));
        ASSERT_TRUE(names_store::write_names(owners.players->names, 32, std::string_view("SECOND"), "test"));
        system::freeze_clock(owners.system->clock, now);
    }
    void kept_best(std::uint32_t time, std::string_view holder) {
        auto held = record::write(*owners.session);
        held->set_u32(tc::time, time);
        held->put_bytes(tc::holder, std::span(reinterpret_cast<const std::uint8_t*>(holder.data()), holder.size()));
    }
    std::string holder() {
        const auto held = record::read(*owners.session);
        const auto bytes = held->bytes(tc::holder, 32);
        return std::string(reinterpret_cast<const char*>(bytes.data()));
    }
    // A change stopped at once (gauge 0): the longest cost.
    std::uint32_t change(OwnedRace& race) {
        race.input.tyre_button = 0;
        EXPECT_EQ(*race.hooks.tyre_change(race.context, true), 0u);
        race.input.tyre_button = 1;
        const auto cost = race.hooks.tyre_change(race.context, false);
        EXPECT_TRUE(cost);
        return cost ? *cost : 0;
    }

    Owners owners = owners::construct_owners();
    std::uint32_t now = 50000;
};

TEST_F(OwnedTyreChange, ABetterTimeIsKeptInTheSessionWithTheFirstPlayersName) {
    kept_best(0xFFFFFFFFu, "NOBODY");
    auto race = owned_race(owners, {});
    const std::uint32_t cost = change(*race);
    ASSERT_NE(cost, 0u);
    EXPECT_EQ(record::read(*owners.session)->u32(tc::time), cost);
    EXPECT_EQ(holder(), "FIRST");
}

TEST_F(OwnedTyreChange, ATimeNotBetterLeavesTheKeptBestAndHolder) {
    kept_best(1, "FAST");
    auto race = owned_race(owners, {});
    ASSERT_GT(change(*race), 1u);
    EXPECT_EQ(record::read(*owners.session)->u32(tc::time), 1u);
    EXPECT_EQ(holder(), "FAST");
}

}  // namespace
}  // namespace zelk::drive
