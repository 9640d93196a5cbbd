// The computer drivers' stage times: the section's factors, the check's refusals and stops in
// their order, the spread of the times over a class with a fixed random word, the drivers not
// running, the game log and the factors kept in the blocks store.
#include "menu/standings/calc_cpu_times.hpp"
#include "menu/standings/standings_summary.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "standings_fixture.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/game_log.hpp"
#include "game_data/event_store.hpp"
#include "records/stages_store.hpp"

namespace zelk::test {
namespace {

namespace rf = records::record_field;

// Three drivers of class 3 run a stage of 100000 for each class, with a fixed random word. The
// same word gives the same draws, so tests can work out exact times beside the step. Class 3 is
// the one with drivers, which the refusal cases rely on.
class CpuTimes : public StandingsTest {
  protected:
    void SetUp() override {
        StandingsTest::SetUp();
        set_drivers(3);
        for (std::uint32_t d = 0; d < 3; ++d) set_driver(d, driver_field::driver_class, 3);
        set_stage({100000, 100000, 100000, 100000}, 0x1234);
        // This has to be set before a step runs, because the draws advance it.
        owners->session->race.random_state[0] = 0x2468ACE1u;
    }
    // The current record (section 0, record 0) with its class times and its track's length.
    void set_stage(const std::array<std::int32_t, 4>& times, std::uint32_t length, std::uint32_t track = 3) {
        // The class times are four words in a row in the record, but the length belongs to the
        // track the record points to. Both are written under one access, so they always match.
        system::owner::write(owners->system->stage_tables, [&](records::StagesStore& s) {
            auto record = *records::stages_store::record_mut(s, {0, 0, 0});
            for (std::size_t c = 0; c < 4; ++c)
                records::stages_store::set_field(record, rf::class_times + 4 * c, static_cast<std::uint32_t>(times[c]));
            records::stages_store::set_field(record, rf::track, track);
            // Track entries are 64 bytes with the length at byte 12. A track number of 36 or more
            // is stored in the record but gets no length, so that a test can point a record past
            // the track entries without this helper writing there.
            if (track < 36) s.track_entries.set_u32(track * 64 + 12, length);
        });
    }
    std::int32_t stage_time(std::uint32_t d) { return driver(d, driver_field::stage_time); }
};

TEST_F(CpuTimes, TheFactorsFollowTheSectionWithinItsSix) {
    // Sections outside 0 to 5 are held to the nearest end, so 7 uses the last factor and -1 the
    // first.
    EXPECT_EQ(menu::factor_index(7), 5u);
    EXPECT_EQ(menu::factor_index(-1), 0u);
    EXPECT_EQ(menu::factor_index(3), 3u);
    EXPECT_EQ(menu::scaled_time(5, 0.5f), 2);  // 2.5 to the even neighbour
    // 3.5 goes up to 4 while 2.5 above goes down to 2: halves go to the even number, so adding 0.5
    // and truncating would give a different result.
    EXPECT_EQ(menu::scaled_time(7, 0.5f), 4);
    // The product is past the 32-bit range. The expected result is the lowest value, not a time
    // held at the maximum, so a caller can see a negative time here.
    EXPECT_EQ(menu::scaled_time(std::numeric_limits<std::int32_t>::max(), 1.07f),
              std::numeric_limits<std::int32_t>::min());
    // The event's section is the one the stage is looked up in: past the fixture's table (which
    // holds section 0 alone) it is refused, never timed from another section's record.
    events([](EventStore& e) { e.section = 7; });
    const Status past = menu::cpu_times_for_stage(*owners);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "a section past the record table");
    // The section is put back because the refused call must not stop a later valid one on the same
    // owners.
    events([](EventStore& e) { e.section = 0; });
    const Status timed = menu::cpu_times_for_stage(*owners);
    ASSERT_TRUE(timed.ok()) << debug_form(timed.error());
    auto blocks = race::blocks_store::blocks_store_ref(*owners->session);
    // The factors used are also kept as floats in the blocks store, compared exactly because they
    // are copied and not calculated again.
    EXPECT_EQ(blocks->f32(race::blocks_store::word_at(race::blocks_store::stage_factor_word)), menu::stage_factors[0]);
    EXPECT_EQ(blocks->f32(race::blocks_store::word_at(race::blocks_store::a8_stage_factor_word)),
              menu::a8_stage_factors[0]);
    // 100000 * 1.07 = 107000 for class 3.
    EXPECT_EQ(event_store().stage_class_times[3], 107000);
    EXPECT_EQ(event_store().stage_length, 0x1234u);
    // Multiplying before dividing matters in whole numbers: 0x1234 is 4660, and 466000 / 2410
    // gives 193. Dividing first would give 1 * 100.
    EXPECT_EQ(event_store().scaled_stage_length, 0x1234u * 100 / 2410);
}

TEST_F(CpuTimes, TheCheckRefusesWhatCannotBeTimed) {
    // A case with no error is one the check must accept. The two class-time cases differ in where
    // the 1 stands: it is refused for class 3, which has drivers, and accepted for classes without
    // any.
    struct Case {
        std::array<std::int32_t, 4> times;
        std::uint32_t length, track;
        std::optional<Error> error;
    } cases[] = {
        {{1, 100000, 100000, 1}, 0x1234, 3, Error::fatal(0x80701010, "")},  // class 3 has drivers
        {{1, 1, 1, 100000}, 0x1234, 3, std::nullopt},                     // classes 0..2 have none
        {{100000, 100000, 100000, 100000}, 0x40000000, 3, Error::fatal(0x80701010, "")},
        {{100000, 100000, 100000, 100000}, 0x1234, 5000, Error::bad_input("a track entry's field past the stage tables")},
    };
    for (const Case& c : cases) {
        set_stage(c.times, c.length, c.track);
        const auto checked = menu::calc_cpu_times(*owners, {0, 0, 0});
        // The outcome is compared before the error is read, so a case that goes the wrong way
        // reports a failure and does not read an error that isn't there.
        EXPECT_EQ(checked.ok(), !c.error) << c.length << " " << c.times[0];
        if (c.error && !checked.ok()) {
            EXPECT_EQ(checked.error(), *c.error);
        } else if (!c.error && checked.ok()) {
            EXPECT_EQ(checked->drivers, 3u);
        }
    }
    // The last case left a track past the tables, so a good stage is put back first. Otherwise the
    // header would not be the sole thing wrong.
    set_stage({100000, 100000, 100000, 100000}, 0x1234);
    system::owner::write(owners->system->stage_tables, [](records::StagesStore& s) { s.header.set_u32(4, 99); });
    EXPECT_EQ(menu::calc_cpu_times(*owners, {0, 0, 0}).error(), Error::fatal(0x8070DA00, "Invalid Velmoro Header"));
    // The header is still wrong, yet the error is about the record: finding the record comes
    // before testing the header.
    EXPECT_EQ(menu::calc_cpu_times(*owners, {1, 0, 7}).error().text, "a table's end mark read as a record");
}

// The times a class of three gets from the random word, worked out beside the steps.
std::array<std::int32_t, 3> expected_times(std::uint32_t random, std::int32_t base, bool spread,
                                           const std::array<bool, 3>& running, std::array<std::uint32_t, 3>& r2s) {
    // Follows the step's arithmetic with its own code, on a copy of the random word, so the
    // session's word is not advanced. The sum is a fixed gap added for each earlier driver of the
    // class. With a base of 107000 the gap is 53500 / 10 = 5350, so the third driver starts from
    // 107000 + 10700 before his random part.
    std::array<std::int32_t, 3> times{};
    std::uint32_t sum = 0, counter = 0;
    for (std::size_t d = 0; d < 3; ++d) {
        // The first draw adds 0 to 2999 and is taken for each driver, running or not. The order of
        // draws matters, as each changes the word for the next.
        const std::uint32_t r1 = math::next_random(random) % 3000;
        std::uint32_t extra = r1;
        // Without the spread flag a second draw is taken and multiplied by the running counter.
        // The first driver's is multiplied by 0, the third's by 2, so later drivers fall further
        // back. With the flag set there is one draw per driver and the counter stays put.
        if (!spread) {
            r2s[d] = math::next_random(random) % 1000;
            extra = r1 + counter++ * r2s[d];
        }
        // A driver who isn't running gets 0 here as a filler, but the gap below still grows for
        // those after him.
        times[d] = running[d] ? static_cast<std::int32_t>(static_cast<std::uint32_t>(base) + sum + extra) : 0;
        sum += (static_cast<std::uint32_t>(base) >> 1) / 10;
    }
    return times;
}

TEST_F(CpuTimes, TheTimesSpreadOverTheClassInTableOrder) {
    for (const bool spread : {false, true}) {
        for (std::uint32_t d = 0; d < 3; ++d) {
            set_driver(d, driver_field::stage_time, 0);
            // The total has to start from 0, since the stage time is added to it. Otherwise the
            // second round would carry the first one's time and miss the check on driver 2's
            // total.
            set_driver(d, driver_field::total_time, 0);
        }
        events([&](EventStore& e) {
            e.random_spread = spread;
            // The counter lives in the event store and outlasts a stage, so it is set back to 0 to
            // match the counter that expected_times starts with.
            e.spread_counter = 0;
        });
        std::array<std::uint32_t, 3> r2s{};
        const std::int32_t base = menu::scaled_time(100000, 1.07f);
        // Worked out before the step runs and from the word as it stands, because the second round
        // does not start from the fixture's value.
        const auto expected = expected_times(owners->session->race.random_state[0], base, spread, {true, true, true}, r2s);
        ASSERT_TRUE(menu::cpu_times_for_stage(*owners).ok());
        for (std::uint32_t d = 0; d < 3; ++d) EXPECT_EQ(stage_time(d), expected[d]) << spread << " " << d;
        if (!spread) {
            EXPECT_EQ(event_store().spread_counter, 3u);
            // The two first draws can differ by at most 2999, so the third driver is behind the
            // first by at least twice his second draw less 3000. The fixed gaps only add to that.
            EXPECT_GE(stage_time(2) - stage_time(0), static_cast<std::int32_t>(2 * r2s[2]) - 3000);
        }
        EXPECT_EQ(driver(2, driver_field::total_time), expected[2]);
    }
}

// The built-in stages of seconds, each timed in turn over a whole championship with a field of
// 180 in four class groups: every running driver stands at or above his class's scaled time and
// under ten times the stage's fastest class time (the stage's record is slower still), the spread
// counter going on from stage to stage as the championship's stages run.
TEST_F(CpuTimes, AFieldOnTheBuiltInStagesStaysWithinTheirClassTimes) {
    // Replaces the single stage written by SetUp with the full tables, so the random word and the
    // events are all that remain of the fixture's stage setup.
    system::owner::write(owners->system->stage_tables, [](records::StagesStore& s) { records::build_stage_tables(s); });
    constexpr std::uint32_t field = 180;
    set_drivers(field);
    // d / 45 gives drivers 0 to 44 class 0 and drivers 135 to 179 class 3. The checks below use
    // the same division to find a driver's class time.
    for (std::uint32_t d = 0; d < field; ++d) set_driver(d, driver_field::driver_class, static_cast<std::int32_t>(d / 45));
    std::uint32_t stages = 0;
    for (std::uint32_t section = 0; section < 6; ++section) {
        for (std::uint32_t at = 0; at < 12; ++at) {
            const auto stage = system::owner::read(owners->system->stage_tables, [&](const records::StagesStore& s) {
                // Not each pair of section and position leads to a stage. Pairs without a record,
                // or whose record has another tag, give an empty result and are skipped.
                const auto ref = event_store::section_for_event(s, section, at);
                if (!ref) return std::optional<std::array<std::int32_t, 4>>{};
                const auto record = records::stages_store::record_of(s, *ref);
                if (!record || records::stages_store::field_i32(*record, rf::tag) != records::record_tag::stage)
                    return std::optional<std::array<std::int32_t, 4>>{};
                std::array<std::int32_t, 4> times{};
                for (std::size_t c = 0; c < 4; ++c) times[c] = records::stages_store::field_i32(*record, rf::class_times + 4 * c);
                return std::optional{times};
            });
            if (!stage) continue;
            ++stages;
            events([&](EventStore& e) {
                e.section = section;
                e.champ.record = at;
            });
            ASSERT_TRUE(menu::cpu_times_for_stage(*owners).ok()) << section << " " << at;
            // The scaled times are read after the step, which writes them for the current stage.
            // Read earlier they would be those of the stage before.
            const std::array<std::int32_t, 4> scaled = event_store().stage_class_times;
            for (std::uint32_t d = 0; d < field; ++d) {
                const std::int32_t time = stage_time(d);
                EXPECT_GE(time, scaled[d / 45]) << section << " " << at << " driver " << d;
                EXPECT_LT(time, 10 * (*stage)[0]) << section << " " << at << " driver " << d;
            }
        }
    }
    // Of the 6 * 12 = 72 pairs tried, 36 are stages. The count makes sure that the skipping above
    // hasn't quietly emptied the test.
    EXPECT_EQ(stages, 36u);
}

TEST_F(CpuTimes, ADriverNotRunningKeepsItsTimesButUsesItsDraws) {
    set_driver(1, driver_field::state, drivers_store::retired);
    // A time no draw would give for this stage, so an overwrite would be noticed.
    set_driver(1, driver_field::stage_time, 3'600'010);
    std::array<std::uint32_t, 3> r2s{};
    const auto expected =
        expected_times(owners->session->race.random_state[0], menu::scaled_time(100000, 1.07f), false, {true, false, true}, r2s);
    ASSERT_TRUE(menu::cpu_times_for_stage(*owners).ok());
    EXPECT_EQ(stage_time(0), expected[0]);
    EXPECT_EQ(stage_time(1), 3'600'010);
    EXPECT_EQ(stage_time(2), expected[2]);
}

TEST_F(CpuTimes, TheGameLogTellsTheStagesTimes) {
    // The log object must exist before the step runs so that it can catch the lines.
    GameLog log;
    ASSERT_TRUE(menu::cpu_times_for_stage(*owners).ok());
    const std::string text = log.text();
    std::size_t at = 0;
    for (const std::string_view line : {"CALCCPUTIMES:STARTED", "stage times info", "a7x", "+1.07", "a8x", "+1.04",
                                        "times a8-a5", "105000", "107000", "CALCCPUTIMES:FINISHED"}) {
        // Each search begins where the last one matched, so the lines have to appear in this
        // order. Finding them somewhere in the text would not be enough.
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in " << text;
    }
}

TEST_F(CpuTimes, AFailedCheckTimesNobody) {
    // Class 3 is the class with drivers, so its 0 is refused. The stage times are untouched,
    // because the check runs before the first driver is timed.
    set_stage({100000, 100000, 100000, 0}, 0x1234);
    EXPECT_EQ(menu::cpu_times_for_stage(*owners).error().code, 0x80701010u);
    EXPECT_EQ(stage_time(0), 0);
    // A section this far out fails with another text than section 7 does. The bad class time is
    // still in place, so the lookup is also shown to come first.
    events([](EventStore& e) { e.section = 64; });
    EXPECT_EQ(menu::cpu_times_for_stage(*owners).error().text, "a record past the table");
}

}  // namespace
}  // namespace zelk::test

namespace zelk::test {
namespace {

using StandingsSummary = StandingsTest;

// Rally standings rows 0..n-1 of class 1 with times 100 + k, then a row whose first byte is 2.
void summary_rows(StandingsTest& t, std::size_t n) {
    namespace tf = menu::standings::timed_field;
    // Rows 0 to n - 1 are computer rows, row n has a first byte that is neither 0 nor 1, and the
    // end mark stands in row n + 1, so the table must hold n + 2 rows. A later call with a larger
    // n overwrites the earlier odd row and end mark.
    ASSERT_TRUE(t.table(menu::StandingsTable::Timed).with_records([&](saves::TableRecords& r) {
        for (std::size_t k = 0; k < n; ++k) {
            r.record(k)[0] = 1;
            menu::standings::set_field(r, k, tf::name_entry, 0);
            menu::standings::set_field(r, k, tf::standing_class, 1);
            menu::standings::set_field(r, k, tf::time, static_cast<std::int32_t>(100 + k));
            menu::standings::set_field(r, k, tf::car_number, 7);
        }
        r.record(n)[0] = 2;
        menu::standings::set_field(r, n + 1, tf::name_entry, -1);
    }).ok());
}

TEST_F(StandingsSummary, TheFirstNinetyOfTheKindAreWrittenOrNone) {
    events([](EventStore& e) { e.champ_kind = 2; });
    // 89 matching rows are one short of the ninety needed, and row 89 does not make up the number,
    // so the summary is refused.
    summary_rows(*this, 89);
    EXPECT_EQ(menu::standings_summary(*owners).error().text, "standings table A runs out");
    summary_rows(*this, 95);
    ASSERT_TRUE(menu::standings_summary(*owners).ok());
    const saves::Bytes bytes = *owners->saves->best_times_store->table(0).to_bytes();
    // The summary's rows are 80 bytes long. Row 89 is the ninetieth and last, and its time is 100
    // + 89 = 189.
    EXPECT_EQ(word_of(bytes, 89 * 80 + 16), 189);
    EXPECT_EQ(word_of(bytes, 89 * 80 + 12), 7);
    EXPECT_EQ(word_of(bytes, 0), 1);
    // Class 0 is the other kind: none of these rows count for it.
    events([](EventStore& e) { e.champ_kind = 1; });
    EXPECT_EQ(menu::standings_summary(*owners).error().text, "standings table A runs out");
}

}  // namespace
}  // namespace zelk::test
