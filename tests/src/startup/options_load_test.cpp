// Loading the options at start-up puts the document's car numbers back into the kept and shown
// car lists through the cars store's number table; a number that names no car ends the step
// before either list changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "language_folder.hpp"
#include "net/store.hpp"
#include "owners/access.hpp"
#include "records/default_stage_records.hpp"
#include "saves/loaded_options.hpp"
#include "saves/options_file.hpp"
#include "system/start/start_up.hpp"
#include "zelk/core/saves/car_lists.hpp"

namespace zelk {
namespace {

namespace car_lists = saves::car_lists;

class OptionsLoad : public test::LanguageFolder {
  protected:
    car_lists::Entries list(std::size_t which) {
        return *car_lists::read_list(*owners.players->car_lists, which, 60);
    }
    void put(std::size_t which, car_lists::Entries cars) {
        auto entries = owners.players->car_lists->store_lists[which].write();
        std::fill(entries->begin(), entries->end(), car_lists::end_mark);
        std::copy(cars.begin(), cars.end(), entries->begin());
    }
    int records_loaded() { return owners.screens->loop_store.read()->records_loaded; }
};

TEST_F(OptionsLoad, TheDocumentsCarNumbersRebuildTheKeptAndShownLists) {
    constexpr std::uint32_t car = car_lists::handle_base;
    struct Case {
        const char* cars;  // the document's [cars] table
        car_lists::Entries kept, shown;
        const char* refusal;
    } cases[] = {
        // Car number 5 goes through the number table, which names description 9 for it.
        {"first_numbers = [5, 7]\nsecond_numbers = [3]\n", {car + 9, car + 7}, {car + 3}, nullptr},
        {"first_numbers = []\nsecond_numbers = []\n", {}, {}, nullptr},
        // A refused number leaves both lists as they were.
        {"first_numbers = [5, 40]\nsecond_numbers = [3]\n", {car + 1}, {car + 2}, "a car number past the car table"},
        {"first_numbers = [5]\nsecond_numbers = [1024]\n", {car + 1}, {car + 2}, "a car number far past the table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cars);
        put(car_lists::kept_list, {car + 1});
        put(car_lists::shown_list, {car + 2});
        owners.players->handles[5] = car + 9;
        dir.write("var/zelk.toml", std::string("version = 2\n[cars]\n") + c.cars);
        const Status loaded = options::load_options_part(owners);
        if (c.refusal) {
            ASSERT_FALSE(loaded);
            EXPECT_EQ(loaded.error().text, c.refusal);
        } else {
            ASSERT_TRUE(loaded) << loaded.error().text;
        }
        EXPECT_EQ(list(car_lists::kept_list), c.kept);
        EXPECT_EQ(list(car_lists::shown_list), c.shown);
    }
}

// Numbers never kept (all zero words, as in a fresh game) leave the menus' own lists in place.
TEST_F(OptionsLoad, NumbersNeverKeptLeaveTheListsAlone) {
    constexpr std::uint32_t car = car_lists::handle_base;
    put(car_lists::kept_list, {car + 4, car + 6});
    dir.write("var/zelk.toml", "version = 2\n");
    ASSERT_TRUE(options::load_options_part(owners));
    EXPECT_EQ(list(car_lists::kept_list), (car_lists::Entries{car + 4, car + 6}));
}

// The menu state is marked as holding loaded records only once a loaded model that brought them
// is in force: not when there was nothing to load, not when the car lists refused the model's
// numbers, not when the document left its records out (the tables are still the game's own, and
// the main menu's opening gives them their holders).
TEST_F(OptionsLoad, TheLoadedRecordsMarkFollowsAModelInForceThatBroughtThem) {
    ASSERT_TRUE(options::load_options_part(owners));
    EXPECT_EQ(records_loaded(), 0);
    dir.write("var/zelk.toml", "version = 2\n[cars]\nfirst_numbers = [40]\n");
    const Status refused = options::load_options_part(owners);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, ErrorKind::BadInput);
    EXPECT_EQ(records_loaded(), 0);
    dir.write("var/zelk.toml", "version = 2\n[cars]\nfirst_numbers = [3]\n");
    ASSERT_TRUE(options::load_options_part(owners));
    EXPECT_EQ(records_loaded(), 0) << "a document without its records";
    // The document the game writes holds them.
    ASSERT_TRUE(saves::write_old_options_file(owners));
    ASSERT_TRUE(options::load_options_part(owners));
    EXPECT_EQ(records_loaded(), 1);
}

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

// The thirteen stage record tables with holders go out into var/zelk.toml and come back whole.
TEST_F(OptionsLoad, TheThirteenStageRecordTablesTravelThroughTheDocument) {
    auto& tables = owners.system->stage_tables;
    std::uint32_t random = 0x1234567;
    const records::default_stage_records::DriverHolder holders = [](std::uint32_t d) -> Result<records::default_stage_records::DefaultHolder> {
        return records::default_stage_records::DefaultHolder{"Holder " + std::to_string(d), d % 7, d % 34};
    };
    std::vector<std::vector<std::uint8_t>> written;
    system::owner::write(tables, [&](records::StagesStore& store) {
        ASSERT_TRUE(records::default_stage_records::fill_empty_tables(store, random, holders));
        for (const records::StageTableRef& table : records::thirteen_tables)
            written.push_back(records::stages_store::table_bytes(store, table.kind, table.slot));
    });
    ASSERT_TRUE(saves::write_old_options_file(owners));
    system::owner::write(tables, [](records::StagesStore& store) {
        for (const records::StageTableRef& table : records::thirteen_tables)
            records::stages_store::set_table_bytes(store, table.kind, table.slot,
                                                   std::vector<std::uint8_t>(records::stages_store::table_size(table.kind)));
    });
    ASSERT_TRUE(options::load_options_part(owners));
    for (std::size_t k = 0; k < records::thirteen_tables.size(); ++k) {
        const records::StageTableRef& table = records::thirteen_tables[k];
        EXPECT_EQ(records::stages_store::table_bytes(tables.value, table.kind, table.slot), written[k]) << k;
    }
    EXPECT_EQ(tables.value.championship_end.u32(0), 0xFFFFFFFFu);
}

// The network page's settings live in the net store's cells and travel through the document.
TEST_F(OptionsLoad, TheNetworkSettingsTravelThroughTheDocument) {
    net::NetStore& network = *owners.network;
    net::store::set_most_players(network, 5);
    net::store::set_port(network, 2350);
    ASSERT_TRUE(net::store::host_address(network).write_at(0, std::string_view("10.1.2.3\0", 9), "a host"));
    ASSERT_TRUE(net::store::session_name(network).write_at(0, std::string_view("Pit lane\0", 9), "a name"));
    ASSERT_TRUE(net::store::chosen_connection_id(network).write_at(0, std::string(16, '\x11'), "an id"));
    ASSERT_TRUE(saves::write_old_options_file(owners));
    const std::vector<std::uint8_t> written = dir.read("var/zelk.toml");
    const std::string document(written.begin(), written.end());
    for (const char* line : {"most_players = 5", "port = 2350", "host_address = \"10.1.2.3\"",
                             "machine_name = \"Pit lane\"", "saved_connection = \"11111111-1111-1111-1111-111111111111\""})
        EXPECT_NE(document.find(line), std::string::npos) << line;

    net::store::set_most_players(network, 0);
    net::store::set_port(network, 0);
    ASSERT_TRUE(net::store::host_address(network).write_at(0, std::string(64, '\0'), "a host"));
    ASSERT_TRUE(options::load_options_part(owners));
    EXPECT_EQ(net::store::most_players(network), 5u);
    EXPECT_EQ(net::store::port(network), 2350u);
    EXPECT_EQ(*net::store::host_address(network).read_text(), "10.1.2.3");
    EXPECT_EQ(*net::store::session_name(network).read_text(), "Pit lane");
}

TEST_F(OptionsLoad, TheNetworkSetUpBoundsTheMostPlayersForLocaleCodeTwo) {
    const struct {
        std::uint32_t language, most, bounded;
    } cases[] = {{2, 8, 4}, {2, 3, 3}, {1, 8, 8}, {0, 6, 6}};
    for (const auto& c : cases) {
        owners.language->language_number = c.language;
        net::store::set_most_players(*owners.network, c.most);
        system::set_up_network(owners);
        EXPECT_EQ(net::store::most_players(*owners.network), c.bounded) << c.language << ", " << c.most;
    }
}

}  // namespace
}  // namespace zelk

#include "game_data/event_steps.hpp"
#include "saves/options_state.hpp"

namespace zelk {
namespace {

// The game's options as their 69 pieces' bytes, the thirteen stage record tables among them.
std::vector<std::uint8_t> option_bytes(Owners& owners) {
    const Result<options::OptionsModel> model = saves::options_from_pieces(owners);
    EXPECT_TRUE(model.ok());
    std::vector<std::uint8_t> bytes;
    if (model) options::model::append_pieces(*model, bytes);
    return bytes;
}

// The game's own options (its built stage tables, not zeroed defaults) come back byte for byte
// from the document stored from them, and a document that sets nothing or is refused leaves them
// as they are; what is stored after any of these loads back as stored.
TEST_F(OptionsLoad, TheGamesOwnOptionsComeBackFromEveryDocumentThatLoads) {
    const std::vector<std::uint8_t> game = option_bytes(owners);
    {
        // The built championship table keeps its kinds: a welcome record, then its first stages
        // and a service area after them.
        const records::StagesStore& store = owners.system->stage_tables.value;
        const std::vector<std::uint8_t> table = records::stages_store::table_bytes(store, 0, 0);
        ASSERT_EQ(table[0], records::record_tag::welcome);
        ASSERT_EQ(table[records::stage_record_size], records::record_tag::stage);
        ASSERT_EQ(table[3 * records::stage_record_size], records::record_tag::service_area);
    }
    const struct {
        const char* name;
        std::optional<std::string> document;  // none: the document stored from the game's options
    } cases[] = {{"stored", std::nullopt}, {"empty", ""}, {"version alone", "version = 2\n"},
                 {"not UTF-8", "\xFF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.document)
            dir.write("var/zelk.toml", *c.document);
        else
            ASSERT_TRUE(saves::write_old_options_file(owners));
        ASSERT_TRUE(options::load_options_part(owners));
        EXPECT_EQ(option_bytes(owners), game);
        // The next start loads what this one stores.
        ASSERT_TRUE(saves::write_old_options_file(owners));
        ASSERT_TRUE(options::load_options_part(owners));
        EXPECT_EQ(option_bytes(owners), game);
    }
}

// After a restart with a stored document the event steps find the championship's sections and
// the end of its leg in the loaded table.
TEST_F(OptionsLoad, TheEventStepsFindSectionsAndLegEndsInTheLoadedTables) {
    // Section 0 a stage; section 1 (after record 1) a service; section 2 (after record 3) a welcome,
    // a stage and the leg's end. Every record names the stages' first best times.
    const std::int32_t kinds[] = {0, 4, 1, 4, 5, 0, 3};
    system::owner::write(owners.system->stage_tables, [&](records::StagesStore& store) {
        std::vector<std::uint8_t> table = records::stages_store::table_bytes(store, 0, 0);
        for (std::size_t r = 0; r < records::championship_records; ++r) {
            const std::int32_t kind = r < std::size(kinds) ? kinds[r] : records::record_tag::last_section_end;
            std::uint8_t* record = table.data() + r * records::stage_record_size;
            std::memcpy(record, &kind, 4);
            std::memset(record + records::record_field::event_slot, 0, 4);
        }
        records::stages_store::set_table_bytes(store, 0, 0, table);
    });
    ASSERT_TRUE(saves::write_old_options_file(owners));

    Owners& restarted = test::fresh_owners();
    ASSERT_TRUE(options::load_options_part(restarted));
    EXPECT_TRUE(event_steps::section_exists(restarted, 2).value());
    EXPECT_FALSE(event_steps::section_exists(restarted, 3).value());
    memory::MemoryListState list;
    ASSERT_TRUE(restarted.saves->best_times_store->table(2).create_at_size(list, saves::row_block_size).ok());
    system::owner::write(restarted.screens->events, [](EventStore& e) {
        e.player_count = 1;
        e.section = 2;
    });
    int stages = 0;
    event_steps::EventStepOps ops;
    ops.calc_cpu_times = [&] {
        ++stages;
        return ok();
    };
    const Status walked = drivers_store::advance_sections(restarted, ops);
    ASSERT_TRUE(walked) << walked.error().text;
    EXPECT_EQ(stages, 1);
    EXPECT_EQ(system::owner::read(restarted.screens->events, [](const EventStore& e) { return e.champ.leg_end; }), 1);
}

}  // namespace
}  // namespace zelk
