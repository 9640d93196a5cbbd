// The default best times the main menu's opening makes from the built-in stage tables (the demo
// folder's) are what their readers find: the best-times store's record count, the race's copy of
// the demo stage's ten rows, and var\hst.dat written and read back whole.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstring>

#include "launch_fixture.hpp"
#include "menu/prepare/default_best_times.hpp"
#include "menu/prepare/prepare_front_end.hpp"
#include "owners/access.hpp"
#include "race/launch/launch_steps.hpp"
#include "saves/best_times_file.hpp"
#include "zelk/core/race/race_tables.hpp"
#include "zelk/test/best_times_size.hpp"
#include "zelk/test/driver_names.hpp"

namespace zelk {
namespace {

std::uint32_t word(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

saves::StageRecords counted_of(const std::vector<std::uint8_t>& championship) {
    return {std::span(championship).first(records::championship_size), std::span(championship).subspan(records::championship_size)};
}

class DefaultTimesRoundTrip : public test::LaunchTest {
  protected:
    void SetUp() override {
        LaunchTest::SetUp();
        for (std::uint32_t d = 0; d < 180; ++d)
            test::set_driver_name(owners->language->strings, strings::first_driver_id + d, 720 + 20 * d,
                                  fmt::format("Driver {}", d));
    }
    std::vector<std::uint8_t> championship(Owners& of) {
        return system::owner::read(of.system->stage_tables, [](const records::StagesStore& t) {
            return records::stages_store::read_stage_records(t, 0, 0);
        });
    }
};

TEST_F(DefaultTimesRoundTrip, TheDemoStagesDefaultsAreWhatTheRaceAndTheFileFind) {
    ASSERT_TRUE(menu::lay_out_best_times(*owners));
    const Status filled = menu::default_best_times::fill_default_tables(*owners);
    ASSERT_TRUE(filled) << filled.error().text;
    saves::BestTimesStore& store = *owners->saves->best_times_store;

    // The store counts the 36 stages by their records' first word, and its stage tables hold a
    // block of ten rows for each.
    const std::vector<std::uint8_t> tables = championship(*owners);
    ASSERT_EQ(*saves::counted_records(counted_of(tables)), 36u);
    const auto images = saves::saved_table_images(store);
    ASSERT_TRUE(images && *images);
    EXPECT_EQ((**images)[1].size(), 36u * saves::row_block_size);
    EXPECT_EQ((**images)[5].size(), 36u * saves::row_block_size);

    // The demo stage (stage 1-1: group 0's first table, its first stage) copied for the race: ten
    // made-up rows, the fastest first.
    system::owner::write(owners->screens->events, [](EventStore& e) {
        e.stage_group = 0;
        e.stage = 0;
        e.entry = 1;
        e.event_kind = 0;
    });
    const Status copied = race::rally::run_rally_step(context, race::LaunchStep::CopyRallyTimes);
    ASSERT_TRUE(copied) << copied.error().text;
    const auto starts = store.table(0).to_bytes();
    ASSERT_TRUE(starts);
    std::uint32_t time = 0;
    for (std::size_t n = 0; n < 10; ++n) {
        const std::uint32_t next = word(*starts, n * race::start_entry_size + 12);
        EXPECT_GT(next, time) << n;
        time = next;
    }
    EXPECT_EQ(word(*starts, 10 * race::start_entry_size + 12), 0u) << "ten rows and no more";

    // var\hst.dat written whole, and read back into fresh tables as they were made.
    ASSERT_EQ(*saves::write_best_times_file(store), saves::BestTimesWrite::Written);
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "var/hst.dat"), test::best_times_file_size(36));
    Owners fresh = owners::construct_owners();
    const std::vector<std::uint8_t> fresh_tables = championship(fresh);
    ASSERT_TRUE(saves::read_best_times_file(*fresh.saves->best_times_store, counted_of(fresh_tables)));
    EXPECT_TRUE(fresh.saves->best_times_store->setup.read()->filled);
    const auto read_back = saves::saved_table_images(*fresh.saves->best_times_store);
    ASSERT_TRUE(read_back && *read_back);
    EXPECT_EQ(**read_back, **images);
}

}  // namespace
}  // namespace zelk
