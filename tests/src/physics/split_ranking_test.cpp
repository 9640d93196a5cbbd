// The ranking of a car's split time: against the default field of 90 (stage times 12000 + 1000 i,
// split times estimated by the reference fraction), against the league's ten records, and as
// the physics step's parts that rank the current car's split and note its place.
#include <gtest/gtest.h>

#include <string>

#include "physics/contact_layout.hpp"
#include "physics/course/split_ranking.hpp"
#include "physics/race_fields.hpp"
#include "physics_fixture.hpp"

namespace zelk::physics::testing {
namespace {

// The default field ranked at its finish split (q = 1000) or halfway (q = 500).
SplitRanking field_at(std::uint32_t share) {
    SplitRanking r;
    r.split_count = 3;
    r.reference_split_times[1] = 5 * share;
    r.reference_split_times[2] = 5000;
    return r;
}
SplitCar car_at(std::uint32_t split, std::int32_t time) {
    SplitCar car;
    car.split = split;
    car.stage_time = time;
    return car;
}

TEST(SplitRanking, TheDefaultFieldPlacesATimeAmongItsEstimates) {
    struct Case {
        std::uint32_t share, split;
        std::int32_t time;
        std::array<std::int32_t, 5> gaps;  // place, time ahead, time behind, logo ahead, logo behind
    };
    const Case cases[] = {
        {1000, 2, 12000, {1, -1, 0, -1, 0}},         // first, entry 0 behind at gap 0
        {1000, 2, 12500, {2, 5000, 5000, 0, 1}},     // between entries 0 and 1
        {1000, 2, 13000, {2, 10000, 0, 0, 1}},       // equal to an estimate: ahead of it
        {1000, 2, 100000, {89, 10000, 0, 18, 19}},   // equal to entry 88 (logos 87 and 88 mod 23)
        {1000, 2, 100001, {90, 10, -1, 19, -1}},     // slower than entry 88: none behind
        {1000, 2, 999999, {90, 8999990, -1, 19, -1}},  // entry 89 is never compared
        {500, 1, 6000, {1, -1, 0, -1, 0}},           // halfway: entry 0 estimated at 6000
        // The start line (the place box's 90 as a race starts): every estimate is 0, below the
        // car's first ticks, so the car is last of the field.
        {0, 1, 1, {90, 10, -1, 19, -1}},
    };
    for (const Case& c : cases) {
        SplitRanking r = field_at(c.share);
        SplitCar car = car_at(c.split, c.time);
        ASSERT_TRUE(rank_in_field(r, car).ok()) << c.time;
        for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(car.gaps[k], c.gaps[k]) << c.time << " word " << k;
        EXPECT_EQ(r.ranked_time, static_cast<std::uint32_t>(c.time));
    }
    SplitRanking r = field_at(1000);
    SplitCar car = car_at(2, 12500);
    ASSERT_TRUE(rank_in_field(r, car).ok());
    EXPECT_EQ(car.gaps[gaps::name_ahead], 1445);
    EXPECT_EQ(car.gaps[gaps::name_behind], 1446);
    EXPECT_EQ(r.field_logos[24], 1u);  // logos run round 23
}

TEST(SplitRanking, TheFieldsNamesAndTheirTexts) {
    SplitRanking r = field_at(1000);
    r.driver_table_on = true;
    for (std::size_t i = 0; i < field_size; ++i)
        r.driver_table[i] = {static_cast<std::uint32_t>(500 + i), 7, 12000 + 1000 * static_cast<std::uint32_t>(i)};
    r.driver_table[0].name = player_name_base + 32 * 2;  // player 2
    r.entry_name = [](const FieldName& entry) -> Result<std::string> {
        return entry[0] == 0 ? std::string("P") + char('0' + entry[1]) : std::string("driver-with-a-long-name");
    };
    SplitCar car = car_at(2, 12500);
    ASSERT_TRUE(rank_in_field(r, car).ok());
    EXPECT_EQ(r.field_names[0][0], 0);
    EXPECT_EQ(r.field_names[0][1], 2);
    EXPECT_EQ(car.gaps[gaps::name_ahead], static_cast<std::int32_t>(player_name_base + 64));
    EXPECT_EQ(car.gaps[gaps::name_behind], 501);
    EXPECT_EQ(car.gaps[gaps::logo_ahead], 7);
    EXPECT_EQ(r.name_ahead, "P2      ");
    EXPECT_EQ(r.name_behind, "driver-w");
    for (std::uint32_t value : {1445u, player_name_base, player_name_base + 96, player_name_base + 128})
        EXPECT_EQ(name_value(field_name(value)), value) << value;
    EXPECT_EQ(field_name(player_name_base + 128)[0], 1);  // a fifth player is no player
}

TEST(SplitRanking, FieldRefusals) {
    SplitRanking r = field_at(1000);
    r.reference_split_times[2] = 0;
    r.field_split_times.fill(77);
    SplitCar car = car_at(2, 12000);
    Status refused = rank_in_field(r, car);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, division_fault);
    EXPECT_EQ(r.field_split_times[0], 77u);  // before any estimate
    EXPECT_EQ(car.gaps[gaps::place], -1);    // the marks stay

    r = field_at(1000);
    r.reference_split_times[1] = 0xFFFFFFFFu;  // q past 32 bits
    r.reference_split_times[2] = 1;
    car = car_at(1, 12000);
    refused = rank_in_field(r, car);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, division_fault);

    for (auto [split, count] : {std::pair{0x41u, 3u}, {0u, 0x41u}, {0u, 0u}}) {
        r = field_at(1000);
        r.split_count = count;
        car = car_at(split, 12000);
        refused = rank_in_field(r, car);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, split_or_count_past);
    }
}

class League : public ::testing::Test {
  protected:
    League() {
        for (std::size_t c = 0; c < league_records; ++c) league_.set_u32(race::league_cell::names + 4 * c, 900 + c);
    }
    void row(std::uint32_t split, std::array<std::uint32_t, 10> times) {
        for (std::size_t c = 0; c < league_records; ++c)
            league_.set_u32(race::league_cell::rows + 4 * (10 * split + c), times[c]);
    }
    SplitCar rank(std::uint32_t split, std::int32_t time, std::uint32_t number = 5) {
        SplitCar car = car_at(split, time);
        car.number = number;
        EXPECT_TRUE(rank_in_league(ranking_, league_, car).ok());
        return car;
    }
    race::LeagueRecord league_;
    SplitRanking ranking_;
};

TEST_F(League, TheNearestRecordsAheadAndBehind) {
    row(1, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000});
    struct Case {
        std::int32_t time;
        std::array<std::int32_t, 5> gaps;
    };
    const Case cases[] = {
        {200, {3, 0, -1000, 901, 902}},          // an equal record counts ahead
        {50, {1, -999999, -500, -1, 900}},        // faster than all
        {2000, {-1, -10000, -999999, 909, -1}},  // slower than all
        {150, {2, -500, -500, 900, 901}},
    };
    for (const Case& c : cases) {
        const SplitCar car = rank(1, c.time);
        for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(car.gaps[k], c.gaps[k]) << c.time << " word " << k;
    }
    // Of two records at one gap ahead the earlier wins; of two behind, the later.
    row(2, {100, 100, 300, 300, 900, 900, 900, 900, 900, 900});
    const SplitCar tied = rank(2, 200);
    EXPECT_EQ(tied.gaps[gaps::logo_ahead], 900);
    EXPECT_EQ(tied.gaps[gaps::logo_behind], 903);
}

TEST_F(League, SplitsPastTheRowsMeetTheWordsAfterThem) {
    // Split 17's record 7 is word 177, the compared time itself: gap 0, ahead.
    const SplitCar car = rank(17, 4321);
    EXPECT_EQ(car.gaps[gaps::time_ahead], 0);
    EXPECT_EQ(car.gaps[gaps::logo_ahead], 907);
    EXPECT_EQ(car.gaps[gaps::place], -1);
    EXPECT_EQ(ranking_.league_tail[177 - 160], 4321u);
}

TEST_F(League, TheResultRecordKeepsTheTimesOfCarsZeroToThree) {
    rank(3, 777, 2);
    EXPECT_EQ(ranking_.result_split_times[2][3], 777u);
    rank(3, 888, 4);
    EXPECT_EQ(ranking_.result_split_times[2][3], 777u);
    struct Case {
        std::uint32_t split, number;
        std::string_view refusal;
    };
    for (const Case& c : {Case{28, 5, league_split_past}, Case{24, 1, result_split_past}}) {
        SplitCar car = car_at(c.split, 1);
        car.number = c.number;
        const Status refused = rank_in_league(ranking_, league_, car);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, c.refusal);
    }
    SplitCar car = car_at(24, 1);
    car.number = 4;
    EXPECT_TRUE(rank_in_league(ranking_, league_, car).ok());
}

class SplitParts : public PhysicsTest {
  protected:
    Status step(StepPart part) {
        caller_.split_ranking = &ranking_;
        StepContext context{session(), caller_, default_parts()};
        return part(context);
    }
    SplitRanking ranking_;
    CallerContext caller_;
};

TEST_F(SplitParts, TheRankedPlaceIsNotedInTheCarsSplitTimes) {
    ranking_.ranking_mode = 2;
    session::car_blocks_mut(session())->set_i32(1436, 6);
    for (std::uint32_t split : {0u, 15u, 16u}) {
        car([&](CarImage c) {
            c.set_u32(car::splits_counted, split);
            c.set_u32(car::split_entries + 4 * 16, 0x1234);  // the word after the sixteen places
        });
        ASSERT_TRUE(step(rank_split_time).ok());
        ASSERT_TRUE(step(write_split_fields).ok());
        work([&](CarWork& w) {
            EXPECT_EQ(w.car.i32(car::split_field_word), 6);
            if (split < 16) {
                EXPECT_EQ(w.car.i32(car::split_entries + 4 * split), 6) << split;
            }
            EXPECT_EQ(w.car.u32(car::split_entries + 4 * 16), 0x1234u) << split;  // never the place
        });
    }
}

TEST_F(SplitParts, ModesOfNoRankingLeaveTheGapsAndRefusalsKeepTheMarks) {
    for (std::int32_t mode : {0, 4}) {
        ranking_.ranking_mode = mode;
        car([](CarImage c) { c.set_i32(car::split_field_word, 33); });
        ASSERT_TRUE(step(rank_split_time).ok());
        work([](CarWork& w) { EXPECT_EQ(w.car.i32(car::split_field_word), 33); });
    }
    ranking_ = field_at(1000);
    ranking_.ranking_mode = 1;
    ranking_.reference_split_times[2] = 0;
    car([](CarImage c) { c.set_u32(car::splits_counted, 1); });
    const Status refused = step(rank_split_time);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, division_fault);
    work([](CarWork& w) { EXPECT_EQ(w.car.i32(car::split_field_word), -1); });
}

}  // namespace
}  // namespace zelk::physics::testing
