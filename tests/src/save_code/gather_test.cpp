// Gathering a save code from the owners and a game folder of the test's own: the save files in
// slot order, the players' best times, rally times and stage records without the computer
// drivers' times, and the sources' failures passed up as they are.
#include "save_code/gather.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "../install/in_folder.hpp"
#include "game_data/drivers_store.hpp"
#include "owners/access.hpp"
#include "saves/options_state.hpp"
#include "zelk/core/saves/code/game_pack.hpp"
#include "zelk/test/driver_names.hpp"
#include "zelk/demo/files/save_files.hpp"
#include "zelk/test/stage_records.hpp"

namespace zelk::save_code {
namespace {

namespace code = saves::code;

// A test changes the owners through these helpers and writes its save files through dir;
// gather_save_code then reads both.
class GatherSaveCode : public test::InFolder {
  protected:
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());

    // Driver d is named by text id 1445 + d, as the built drivers' entries say.
    void name_driver(std::uint32_t driver, std::string_view name) {
        test::set_driver_name(owners->language->strings, strings::first_driver_id + driver, 800 + 40 * driver,
                              name);
    }
    // Sets the name entry at the start of the driver's record. The value is not checked, so a test
    // can store one that is out of range.
    void set_entry(std::uint32_t driver, std::uint32_t entry) {
        system::owner::write(owners->players->drivers,
                             [&](DriversTable& table) { table.set_u32(driver * driver_record_size, entry); });
    }
    // The best-times store live, its tables zero.
    saves::BestTimesStore& live_store() {
        saves::BestTimesStore& store = *owners->saves->best_times_store;
        const auto table = test::StageRecordTable::counting(1);
        EXPECT_TRUE(saves::create_tables(store, {table.first_66, table.record_66}).ok());
        // Set after the tables have been made, so the store does not claim to be filled before
        // they exist.
        store.setup.write()->filled = true;
        return store;
    }
    // Copies the bytes over record n of a store table; the record must be no longer than the
    // table's own. A failed assertion in here ends the helper and marks the test failed, but the
    // test itself runs on.
    void put_record(saves::BestTimesStore& store, std::size_t table, std::size_t n,
                    const std::vector<std::uint8_t>& record) {
        ASSERT_TRUE(store.table(table)
                        .with_records([&](saves::TableRecords& r) {
                            std::copy(record.begin(), record.end(), r.record(n).begin());
                        })
                        .ok());
    }
    // Gives a model of its own: edits to it do not reach the owners until it is handed to apply.
    // The result is dereferenced unchecked, so the owners must be in a state that yields a model.
    options::OptionsModel options() { return *saves::options_from_pieces(*owners); }
    // Despite the name of the function it calls, this is the way into the owners: the model's
    // values are stored there for the gathering to find.
    void apply(const options::OptionsModel& model) {
        ASSERT_TRUE(saves::options_state::read_option_bytes(*owners, model));
    }
};

// Reads up to the first zero byte, so the name must have one within its array.
std::string name_of_entry(const code::CodeName& name) {
    return std::string(reinterpret_cast<const char*>(name.data()));
}

// Copies the name without a terminator. The bytes behind it must already be zero, and the name may
// be no longer than the 32 bytes asked for.
template <std::size_t N>
void put_name(Image<N>& image, std::size_t at, std::string_view name) {
    std::memcpy(image.bytes_mut(at, 32).data(), name.data(), name.size());
}

TEST_F(GatherSaveCode, SaveFilesAreCarriedInSlotOrderWhenTheirHeadsAreWhole) {
    std::vector<std::uint8_t> state(code::game_state_size);
    // A pattern that repeats after 256 bytes, so that a state read from the wrong offset would not
    // compare equal.
    for (std::size_t k = 0; k < state.size(); ++k) state[k] = static_cast<std::uint8_t>(k * 5 + 1);
    // Slot 3 is written before slot 1, and set-up 7 before set-up 2, so the expected order cannot
    // come from the order of writing.
    dir.write("savedata/savegame/svgame03", test::save_file({"Q7SG", test::savegame_version, "Third",
                                                             test::savegame_file_size, 16, 0, state}));
    dir.write("savedata/savegame/svgame01", test::save_file({"Q7SG", test::savegame_version, "First",
                                                             test::savegame_file_size, 16, 0, state}));
    // The first word of the head differs in one letter, which is enough for the file to be passed
    // over.
    dir.write("savedata/savegame/svgame04",
              test::save_file({"Q7SX", test::savegame_version, "Magic", 32768}));
    // The right first word with another version: passed over as well.
    dir.write("savedata/savegame/svgame05", test::save_file({"Q7SG", 332065, "Word", 32768}));
    // Cut after its head: carried with zeros behind its end.
    dir.write("savedata/savegame/svgame06", test::save_file({"Q7SG", test::savegame_version, "Cut", 48}));
    const std::uint32_t values[6] = {1, 2, 3, 4, 5, 4097};
    dir.write("savedata/carsetup/carset07",
              test::save_file({"CRSU", test::setup_version, "Gravel", test::setup_file_size, 16, 0,
                               test::set_up_values(values)}));
    dir.write("savedata/carsetup/carset02",
              test::save_file({"CRSU", test::setup_version, "Tarmac", test::setup_file_size, 16, 0,
                               test::set_up_values(values)}));
    // An older version, which the set-ups refuse in the same way as the saved games do.
    dir.write("savedata/carsetup/carset03", test::save_file({"CRSU", 0x50001, "Old", 72}));

    const auto gathered = gather_save_code(*owners);
    ASSERT_TRUE(gathered.ok()) << gathered.error().text;
    const auto& games = *gathered->saved_games;
    // Slots 1, 3 and 6 remain. The files in slots 4 and 5 are skipped without failing the
    // gathering.
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].slot, 1);
    EXPECT_EQ(name_of_entry(games[0].name), "First");
    EXPECT_EQ(games[1].slot, 3);
    EXPECT_EQ(games[1].state, state);
    EXPECT_EQ(games[2].slot, 6);
    EXPECT_EQ(name_of_entry(games[2].name), "Cut");
    // The state has its full length although the file ended before it.
    EXPECT_EQ(games[2].state, std::vector<std::uint8_t>(code::game_state_size, 0));
    const auto& set_ups = *gathered->set_ups;
    ASSERT_EQ(set_ups.size(), 2u);
    EXPECT_EQ(set_ups[0].slot, 2);
    EXPECT_EQ(set_ups[1].slot, 7);
    EXPECT_EQ(name_of_entry(set_ups[1].name), "Gravel");
    // The values as the file holds them: the limits apply when a code is read.
    EXPECT_EQ(set_ups[1].values, (std::array<std::uint32_t, 6>{1, 2, 3, 4, 5, 4097}));
    EXPECT_EQ(gathered->program, "0.1.0");
}

TEST_F(GatherSaveCode, WithoutLoadedBestTimesTheCodeHasNoBestLists) {
    const auto gathered = gather_save_code(*owners);
    ASSERT_TRUE(gathered.ok()) << gathered.error().text;
    // Absent best times are told apart from empty lists: best has no value at all, while the two
    // lists below are there and hold nothing.
    EXPECT_FALSE(gathered->best);
    EXPECT_TRUE(gathered->saved_games && gathered->saved_games->empty());
    EXPECT_TRUE(gathered->set_ups && gathered->set_ups->empty());
    // Byte 10 shows which lists the payload holds. It is 12 here and 14 in the next test, where
    // best is present as well, so the best lists add the 2.
    EXPECT_EQ(code::pack_code_payload(*gathered)[10], 12);
}

TEST_F(GatherSaveCode, TheComputerDriversTimesAreLeftOut) {
    name_driver(0, "Ana Computer");
    name_driver(1, "Bo Computer");
    saves::BestTimesStore& store = live_store();
    // Store table 1 is the code's table 0 (60-byte records), table 7 the code's table 4.
    put_record(store, 1, 0, test::time_record(60, 0, "Bo Computer"));
    // Together with the records around it this pins the rule for leaving a time out: the value
    // given as 0 or 1 must be 0 and the name must be exactly a computer driver's. Record 0 meets
    // both and goes. This one has the 1, the next a name no driver has, and the one after it a
    // trailing space, so all three stay.
    put_record(store, 1, 1, test::time_record(60, 1, "Bo Computer"));
    put_record(store, 1, 2, test::time_record(60, 0, "Nobody Known"));
    put_record(store, 1, 3, test::time_record(60, 0, "Bo Computer "));
    put_record(store, 7, 23, test::time_record(156, 2, "Maja"));
    options::OptionsModel model = options();
    // A rally time under a computer driver's name, placed as record 11 of rally image 2; it must
    // not appear in the result.
    const auto rally = test::time_record(156, 0, "Ana Computer");
    std::copy(rally.begin(), rally.end(), model.records.rallies[2].bytes_mut(156 * 11, 156).begin());
    // The same kind of record with a player's name. It is the one rally row expected, and its 5 is
    // the index of the image it was put in.
    const auto player_rally = test::time_record(156, 0, "Maja");
    std::copy(player_rally.begin(), player_rally.end(),
              model.records.rallies[5].bytes_mut(156 * 12, 156).begin());
    put_name(model.records.tyre_change_holder, 0, "Maja");
    model.records.tyre_change_time = 4321;
    // Has to come after the last edit of the model and before the gathering, which reads the
    // owners.
    apply(model);

    const auto gathered = gather_save_code(*owners);
    ASSERT_TRUE(gathered.ok()) << gathered.error().text;
    ASSERT_TRUE(gathered->best);
    const auto& times = gathered->best->best_times;
    // Five records went in and one is left out. The rest keep their order, by table and then by
    // record.
    ASSERT_EQ(times.size(), 4u);
    EXPECT_EQ(times[0], (code::BestTimeRow{test::time_record(60, 1, "Bo Computer"), 0, 0}));
    EXPECT_EQ(times[1].record, test::time_record(60, 0, "Nobody Known"));
    EXPECT_EQ(times[2].record, test::time_record(60, 0, "Bo Computer "));
    EXPECT_EQ(times[3], (code::BestTimeRow{test::time_record(156, 2, "Maja"), 2, 4}));
    const auto& rallies = gathered->best->rally_times;
    ASSERT_EQ(rallies.size(), 1u);
    EXPECT_EQ(rallies[0], (code::RallyTimeRow{player_rally, 5, 1}));
    ASSERT_TRUE(gathered->best->tyre_change);
    EXPECT_EQ(name_of_entry(gathered->best->tyre_change->holder), "Maja");
    EXPECT_EQ(gathered->best->tyre_change->time, 4321u);
    EXPECT_EQ(code::pack_code_payload(*gathered)[10], 14);
}

TEST_F(GatherSaveCode, StageRecordsAreCarriedWhenAPlayerHoldsThem) {
    // Without a filled store the gathering gives no best lists at all, and the stage records are
    // part of them.
    live_store();
    options::OptionsModel model = options();
    put_name(model.players[0].name, 0, "Maja");
    put_name(model.players[2].name, 0, "Olle");
    const auto first = test::stage_record("Maja", "Someone");
    const auto second = test::stage_record("Someone", "Olle", 3);
    // Two near misses: a lower-case first letter, and a player's name with more behind it. Names
    // are compared whole and by case, so this record is left out.
    const auto near = test::stage_record("maja", "Olle B");
    std::copy(first.begin(), first.end(), model.records.championship.bytes_mut(164 * 5, 164).begin());
    std::copy(second.begin(), second.end(), model.records.events[3].bytes_mut(164 * 2, 164).begin());
    std::copy(near.begin(), near.end(), model.records.events[4].bytes_mut(0, 164).begin());
    apply(model);

    const auto gathered = gather_save_code(*owners);
    ASSERT_TRUE(gathered.ok()) << gathered.error().text;
    // One holder out of the two is enough: Maja is the first name of one record and Olle the
    // second name of the other. Record 5 of the championship comes out as 5, 0, 0 and record 2 of
    // event 3 as 2, 1, 3.
    EXPECT_EQ(gathered->best->stage_records,
              (std::vector<code::StageRecordRow>{{first, 5, 0, 0}, {second, 2, 1, 3}}));
}

TEST_F(GatherSaveCode, ASourcesFailureEndsTheGathering) {
    // Entry 200 lies beyond the table of names. The best times are not loaded in this test, so the
    // driver names are looked up even when there are no times to filter.
    set_entry(5, 200);
    // The source's own text must arrive unchanged, and no partly filled code is returned in its
    // place.
    EXPECT_EQ(gather_save_code(*owners).error().text, "a driver's name entry past the 180");
}

TEST(GatherSaveCodeClock, MadeAtIsSecondsSince1970CutTo32Bits) {
    using std::chrono::seconds;
    using std::chrono::system_clock;
    // A clock set before 1970 gives 0; a plain cast to 32 bits would turn -5 into 4294967291.
    EXPECT_EQ(made_at_of(system_clock::time_point(seconds(-5))), 0u);
    EXPECT_EQ(made_at_of(system_clock::time_point(seconds(1'700'000'000))), 1'700'000'000u);
    // Past 32 bits the high part is dropped, not clamped: 2^32 + 7 becomes 7.
    EXPECT_EQ(made_at_of(system_clock::time_point(seconds((std::int64_t{1} << 32) + 7))), 7u);
}

}  // namespace
}  // namespace zelk::save_code
