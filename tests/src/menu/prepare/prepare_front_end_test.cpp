// The main menu's opening step: the random draw, the extra car, the stage entries gathered for
// the default best times, the six default fills over built owners and the record holders.
#include "menu/prepare/prepare_front_end.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>

#include "draw_calls/frame_record/glyph_record.hpp"
#include "game_data/players_store.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "gfx/typefaces/typefaces_game_text.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "menu/prepare/default_best_times.hpp"
#include "menu/prepare/details_line.hpp"
#include "menu/prepare/fit_player_names.hpp"
#include "menu/prepare/menu_sprites.hpp"
#include "menu/prepare/random_under.hpp"
#include "owners/access.hpp"
#include "saves/default_stage_tables.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/test/driver_names.hpp"
#include "zelk/test/font_sheets.hpp"
#include "zelk/test/plain_typeface.hpp"
#include "zelk/test/stage_tables.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::menu {
namespace {

namespace dbt = default_best_times;
namespace cl = saves::car_lists;
namespace rf = records::record_field;
namespace ss = records::stages_store;

std::uint32_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

TEST(RandomUnder, StepsTheGamesWordAndAnswersItModuloTheBound) {
    struct Case {
        std::uint32_t word, n;
    };
    for (const Case c : {Case{0x2468ACE1u, 170}, Case{1, 7}, Case{0x00400000u, 1000}, Case{0xFFFFFFFFu, 3}}) {
        std::uint32_t expected_word = c.word;
        const std::uint32_t stepped = math::next_random(expected_word);
        std::uint32_t word = c.word;
        EXPECT_EQ(*random_under(word, c.n), stepped % c.n) << c.word;
        EXPECT_EQ(word, expected_word);
    }
    // Bit 0 of 1 xor bit 22 of 0x400000: the new bit 0 is 1 and the word rotates it to the top.
    std::uint32_t word = 0x00400000u;
    EXPECT_EQ(*random_under(word, 0xFFFFFFFFu), 0x80200000u);
    std::uint32_t kept = 77;
    const auto refused = random_under(kept, 0);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "a random number under 0: the original divides by it");
    EXPECT_EQ(kept, 77u);
}

TEST(DefaultBestTimes, ClassCodesAndTheStageEntryOfARecord) {
    const std::pair<std::int32_t, std::uint32_t> codes[] = {{-1, 4}, {0, 0}, {1, 1}, {2, 5}, {3, 2},
                                                           {4, 2},  {5, 3}, {6, 5}, {-7, 5}};
    for (const auto& [tag, code] : codes) EXPECT_EQ(dbt::class_code(tag), code) << tag;

    test::StageTablesBuilder tables;
    const records::StageTableRef ref{0, 0, 3};
    tables.field(ref, rf::tag, 4).field(ref, rf::track, 17).field(ref, rf::class_times, 91'000);
    tables.field(ref, rf::class_times + 12, 93'000).field(ref, rf::event_slot, 35);
    const auto entry = dbt::stage_entry_of(*ss::record_of(tables.store, ref));
    const std::uint32_t words[] = {2, 4, 17, 91'000, 93'000, 35};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(word_at(entry, 4 * k), words[k]) << k;
    // The race launch's words are read, never written.
    EXPECT_EQ(ss::field_i32(*ss::record_of(tables.store, ref), rf::track), 17);
}

TEST(DefaultBestTimes, TheOverallTableEndsAtItsFirstEndMarkOrTheWordAfterIt) {
    test::StageTablesBuilder short_table;
    short_table.championship_tags({5, 0, 0, 3, 0, -1});
    const auto five = dbt::overall_entries(short_table.store);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->count, 5u);
    EXPECT_EQ(five->stages, 3u);
    EXPECT_EQ(five->bytes.size(), 5 * saves::stage_entry_size);

    test::StageTablesBuilder full;
    full.championship_tags({});  // 66 stages, the end word -1
    const auto all = dbt::overall_entries(full.store);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->count, 66u);
    EXPECT_EQ(all->stages, 66u);

    test::StageTablesBuilder endless;
    endless.championship_tags({}, 0);
    const auto refused = dbt::overall_entries(endless.store);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "a record index past its table's end");
}

TEST(DefaultBestTimes, ASlotTableOfOtherThanSixRecordsIsRefused) {
    test::StageTablesBuilder tables;
    for (std::uint32_t slot = 0; slot < 12; ++slot)
        tables.store.stage_tables.set_u32(slot * records::stage_table_stride + records::stage_table_size, 0xFFFFFFFFu);
    const auto six = dbt::slot_groups(tables.store);
    ASSERT_TRUE(six);
    EXPECT_EQ(six->size(), 36 * saves::stage_entry_size);
    tables.field({1, 2, 6}, rf::tag, 0xFFFFFFFFu);
    const auto five = dbt::slot_groups(tables.store);
    ASSERT_FALSE(five);
    EXPECT_EQ(five.error().text, "a table of other than six records");
}

TEST(ExtraCar, ItGoesOverTheEndMarkOfEveryListThatLacksIt) {
    cl::CarLists lists;
    lists.store_lists[2].write()->at(0) = cl::handle_base + 4;
    lists.store_lists[2].write()->at(1) = extra_car;
    lists.store_lists[3].write()->at(0) = cl::handle_base + 7;
    lists.store_lists[cl::kept_list].write()->at(0) = cl::handle_base;
    ASSERT_TRUE(add_extra_car(lists));
    EXPECT_EQ(*cl::read_list(lists, 2, 34), (cl::Entries{cl::handle_base + 4, extra_car}));
    EXPECT_EQ(*cl::read_list(lists, cl::kept_list, 40), (cl::Entries{cl::handle_base, extra_car}));
    EXPECT_EQ(*cl::read_list(lists, 3, 62), (cl::Entries{cl::handle_base + 7, extra_car}));
    ASSERT_TRUE(add_extra_car(lists));
    EXPECT_EQ(*cl::read_list(lists, 3, 62), (cl::Entries{cl::handle_base + 7, extra_car}));
    EXPECT_EQ(*cl::read_list(lists, cl::kept_list, 40), (cl::Entries{cl::handle_base, extra_car}));
    // Untouched lists: the other store lists, the shown list.
    EXPECT_EQ(*cl::read_list(lists, cl::shown_list, 48), cl::Entries{});
    EXPECT_EQ(*cl::read_list(lists, 1, 45), cl::Entries{});

    // The kept list is read within 40: 40 cars without an end mark there are refused.
    cl::CarLists long_kept;
    {
        auto entries = long_kept.store_lists[cl::kept_list].write();
        for (std::size_t i = 0; i < 40; ++i) (*entries)[i] = cl::handle_base + 1;
    }
    EXPECT_EQ(add_extra_car(long_kept).error().text, "a list of cars without its end");

    // A full list takes the car in its last place, with no room left for an end mark.
    cl::CarLists full;
    {
        auto entries = full.store_lists[2].write();
        for (std::size_t i = 0; i < 33; ++i) (*entries)[i] = cl::handle_base + 1;
    }
    ASSERT_TRUE(add_extra_car(full));
    EXPECT_EQ(full.store_lists[2].read()->at(33), extra_car);

    cl::CarLists endless;
    {
        auto entries = endless.store_lists[3].write();
        for (auto& e : *entries) e = cl::handle_base + 1;
    }
    const Status refused = add_extra_car(endless);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "a list of cars without its end");
}

// Ten pixels a character, and one more for a name holding 'W'.
Result<std::uint32_t> fixed_width(std::span<const std::uint8_t> text) {
    const bool wide = std::find(text.begin(), text.end(), std::uint8_t{'W'}) != text.end();
    return static_cast<std::uint32_t>(10 * text.size() + (wide ? 1 : 0));
}

TEST(FitPlayerNames, ANameIsCutToItsLongestPrefixNarrowerThan351Pixels) {
    struct Case {
        std::string name;
        std::size_t kept;
    };
    const Case cases[] = {
        {std::string(31, 'a'), 31},                // 310 px
        {std::string(34, 'a') + "W", 34},          // 351 px: the last character goes
        {std::string(35, 'a'), 35},                // 350 px stays (it runs into the next name's place)
        {"Wayne", 5},
    };
    for (const Case& c : cases) {
        Image<128> names;
        // Name 0 under test; names 1..3 short, unless name 0 runs into their places.
        for (std::size_t n = 1; n < 4; ++n) names.put_text(32 * n, "Bo");
        names.put_text(0, c.name);
        names.set_u8(c.name.size(), 0);
        ASSERT_TRUE(fit_player_names(names, fixed_width)) << c.name;
        EXPECT_EQ(names.text(0), c.name.substr(0, c.kept)) << c.name;
    }
    Image<128> endless;
    for (std::size_t k = 0; k < 128; ++k) endless.set_u8(k, 'a');
    EXPECT_EQ(fit_player_names(endless, fixed_width).error().text, "a name without its end");
    Image<128> any;
    const auto too_wide = [](std::span<const std::uint8_t>) -> Result<std::uint32_t> { return 351u; };
    EXPECT_EQ(fit_player_names(any, too_wide).error().text, "an empty name that measures too wide");
}

// Built owners with their built-in stage tables and every driver named, in a folder that holds
// the menu sprites.
class PreparedOwners : public ::testing::Test {
  protected:
    test::TempDir folder;
    std::filesystem::path before = std::filesystem::current_path();
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    ~PreparedOwners() override { std::filesystem::current_path(before); }
    void put_sprites(const test::Bytes& sheet) const { folder.write("files/g/graphics/sprites/mbuts00.pcx", sheet); }
    PreparedOwners() {
        std::filesystem::current_path(folder.path());
        put_sprites(test::colour_glyph_row_sheet(161));
        EXPECT_TRUE(gfx::allocate_picture_buffer(owners->picture->gfx));
        // The names typeface the opening measures the players' names with.
        EXPECT_TRUE(test::make_plain_typeface(owners->picture->gfx, names_typeface));
        // A screen of 32-bit pixels, red in the low byte.
        shell::ScreenDescription& screen = owners->system->window_record.screen;
        screen.masks = {0xFF0000, 0xFF00, 0xFF, 0};
        screen.bits = 32;
        screen.bytes_per_pixel = 4;
        for (std::uint32_t d = 0; d < 180; ++d)
            test::set_driver_name(owners->language->strings, strings::first_driver_id + d, 720 + 20 * d,
                                  fmt::format("Driver {}", d));
    }
    saves::BestTimesStore& best() { return *owners->saves->best_times_store; }
    void create_tables() {
        system::owner::read(owners->system->stage_tables, [&](const records::StagesStore& tables) {
            const std::vector<std::uint8_t> championship = ss::read_stage_records(tables, 0, 0);
            ASSERT_TRUE(saves::create_tables(best(), {std::span(championship).first(records::championship_size),
                                                      std::span(championship).subspan(records::championship_size)}));
        });
    }
    // The name and time of row r of a row-blocks table.
    std::pair<std::string, std::uint32_t> row(std::size_t table, std::size_t r) {
        std::pair<std::string, std::uint32_t> found;
        EXPECT_TRUE(best().table(table).with_records([&](saves::TableRecords& rows) {
            const auto bytes = rows.record(r);
            found = {std::string(reinterpret_cast<const char*>(bytes.data() + 32)), word_at(bytes, 20)};
        }));
        return found;
    }
};

TEST_F(PreparedOwners, TheDefaultTablesAreFilledOnceAndAFailureLeavesTheStoreUnmarked) {
    // Without its tables the first fill fails, and the store stays unmarked for the next opening.
    const Status without = dbt::fill_default_tables(*owners);
    ASSERT_FALSE(without);
    EXPECT_FALSE(best().setup.read()->filled);

    create_tables();
    const Status filled = dbt::fill_default_tables(*owners);
    ASSERT_TRUE(filled) << filled.error().text;
    EXPECT_TRUE(best().setup.read()->filled);
    for (std::size_t table : {dbt::rally_times_table, dbt::stage_times_table, dbt::slot_times_a_table,
                              dbt::slot_times_b_table}) {
        const auto [name, time] = row(table, 0);
        EXPECT_EQ(name.rfind("Driver ", 0), 0u) << table;
        EXPECT_GE(time, 24'000u) << table;
        // Ten rows a stage, each a step slower than the one before.
        EXPECT_GT(row(table, 9).second, time) << table;
    }
    const auto rally = saves::rally_list_image(best(), 0);
    EXPECT_EQ(rally.text(32).rfind("Driver ", 0), 0u);

    // Filled once: a second opening writes nothing.
    const auto kept = row(dbt::stage_times_table, 0);
    const std::uint32_t random = owners->session->race.random_state[0];
    ASSERT_TRUE(dbt::fill_default_tables(*owners));
    EXPECT_EQ(row(dbt::stage_times_table, 0), kept);
    EXPECT_EQ(owners->session->race.random_state[0], random);

    // The saved images carry what was made.
    const auto images = saves::saved_table_images(best());
    ASSERT_TRUE(images && *images);
}

// The rally times are refused before any is made: a table without stages, and a rally whose kept
// address names another rally's list or lies inside one.
TEST_F(PreparedOwners, RallyTimesNeedStagesAndEachRallyAtItsOwnList) {
    create_tables();
    saves::DefaultsContext context = saves::owners_defaults_context(*owners);
    test::StageTablesBuilder no_stages;
    no_stages.championship_tags({5, 1, 4, -1});
    const menu::SectionTables own = menu::initial_section_tables;
    EXPECT_EQ(dbt::fill_default_rally_times(context, best(), no_stages.store, own).error().text,
              "no stages, or no table for their times");
    EXPECT_EQ(dbt::fill_default_stage_times(context, best(), no_stages.store).error().text,
              "no stages, or no table for their times");

    struct Case {
        std::uint32_t address;
        const char* refusal;
    };
    const Case cases[] = {
        {menu::first_section_table + menu::section_table_size * 3, "a rally's best-times name not at its own table"},
        {menu::first_section_table + menu::section_table_size * 2 + 16, "a best-times table off the rallies' tables"},
    };
    for (const Case& c : cases) {
        owners->screens->section_tables.write()->at(2) = c.address;
        EXPECT_EQ(dbt::fill_default_tables(*owners).error().text, c.refusal);
        EXPECT_FALSE(best().setup.read()->filled) << "the next opening tries again";
        EXPECT_EQ(saves::rally_list_image(best(), 0).u8(32), 0) << "no rally's times made";
    }
    owners->screens->section_tables.write()->at(2) = own[2];
    ASSERT_TRUE(dbt::fill_default_tables(*owners));
    EXPECT_TRUE(best().setup.read()->filled);
}

TEST_F(PreparedOwners, TheNamesTypefaceCutsALongNameWhereItReaches351Pixels) {
    gfx::GfxOwner& gfx = owners->picture->gfx;
    system::owner::write(owners->players->names.names, [](Image<128>& names) {
        for (std::size_t k = 0; k < 127; ++k) names.set_u8(k, 'A');
    });
    ASSERT_TRUE(fit_owners_player_names(*owners));
    const std::string kept(system::owner::read(owners->players->names.names,
                                               [](const Image<128>& names) { return names.text(0); }));
    gfx::OwnerSink sink(gfx);
    const auto width = [&](std::size_t length) {
        return *gfx::text_width_of(gfx.glyph_store.typefaces[names_typeface], gfx::text_bytes(std::string(length, 'A')), sink);
    };
    ASSERT_GT(kept.size(), 0u);
    ASSERT_LT(kept.size(), 127u);
    EXPECT_LT(width(kept.size()), too_wide_name);
    EXPECT_GE(width(kept.size() + 1), too_wide_name);
}

TEST_F(PreparedOwners, TheDetailsLineIsPrintedAtItsPlace) {
    gfx::GfxOwner& gfx = owners->picture->gfx;
    ASSERT_TRUE(test::make_plain_typeface(gfx, 3));
    // The owner's own sink, with each glyph noted instead of drawn.
    struct NotingSink final : gfx::TextSink {
        gfx::OwnerSink& owner;
        std::vector<gfx::GlyphRequest> drawn;
        explicit NotingSink(gfx::OwnerSink& o) : owner(o) {}
        gfx::GlyphStore& glyph_store() override { return owner.glyph_store(); }
        gfx::GlyphStore& glyph_store_mut() override { return owner.glyph_store_mut(); }
        bool keeps_typefaces() const override { return true; }
        gfx::KerningProfile kerning_profile() override { return owner.kerning_profile(); }
        void set_kerning_profile(const gfx::KerningProfile& p) override { owner.set_kerning_profile(p); }
        std::int32_t clip_right() override { return 799; }
        Status draw_glyph(const gfx::GlyphRequest& request) override {
            drawn.push_back(request);
            return ok();
        }
    };
    gfx::OwnerSink owner_sink(gfx);
    NotingSink sink(owner_sink);
    const auto drawn = print_details_line(string_table::TextContext{owners->language->strings},
                                          strings::first_driver_id + 2, 3, sink);
    ASSERT_TRUE(drawn) << drawn.error().text;
    // The same text laid out from (0, 0): every glyph lies 41 right and 443 down of it.
    NotingSink at_origin(owner_sink);
    gfx::GameTextBuffer buffer;
    ASSERT_TRUE(gfx::print_game_text_via(string_table::TextContext{owners->language->strings},
                                         strings::first_driver_id + 2, false, 3, 0, 0, buffer, at_origin));
    ASSERT_FALSE(sink.drawn.empty());
    ASSERT_EQ(sink.drawn.size(), at_origin.drawn.size());
    for (std::size_t k = 0; k < sink.drawn.size(); ++k) {
        EXPECT_EQ(sink.drawn[k].x, at_origin.drawn[k].x + details_line_x) << k;
        EXPECT_EQ(sink.drawn[k].y, at_origin.drawn[k].y + details_line_y) << k;
    }
}

TEST_F(PreparedOwners, RecordHoldersAreMadeUnlessTheRecordsWereLoaded) {
    create_tables();
    ASSERT_TRUE(test::make_plain_typeface(owners->picture->gfx, names_typeface));
    race::PlainSlot plain;
    MenuOwner& menu = *owners->screens;
    LoopContext context{*owners, menu, plain};
    const auto first_name = [&] {
        return system::owner::read(owners->system->stage_tables, [](const records::StagesStore& tables) {
            // The first stage of the overall table.
            const std::vector<std::uint8_t> records = ss::read_stage_records(tables, 0, 0);
            for (std::size_t r = 0; r < records::championship_records; ++r) {
                const auto record = std::span(records).subspan(r * records::stage_record_size);
                if (ss::field_i32(record, rf::tag) == records::record_tag::stage) return record[rf::fastest_name];
            }
            return std::uint8_t{0xFF};
        });
    };
    owners->screens->loop_store.write()->records_loaded = 1;
    const auto prepared = prepare_front_end(context);
    ASSERT_TRUE(prepared) << prepared.error().text;
    EXPECT_EQ(first_name(), 0);
    EXPECT_TRUE(best().setup.read()->filled);

    owners->screens->loop_store.write()->records_loaded = 0;
    ASSERT_TRUE(prepare_front_end(context));
    EXPECT_NE(first_name(), 0);
    const auto extra = cl::read_list(*owners->players->car_lists, 3, 62);
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->back(), extra_car);
}

TEST_F(PreparedOwners, TheMenuSpritesBecomeTheOverlayTableAndThePlayersTheirNames) {
    create_tables();
    system::owner::write(owners->players->names.names, [](Image<128>& names) {
        for (std::size_t n = 0; n < 4; ++n) names.set_u8(32 * n, static_cast<std::uint8_t>('a' + n));
    });
    race::PlainSlot plain;
    LoopContext context{*owners, *owners->screens, plain};
    const auto prepared = prepare_front_end(context);
    ASSERT_TRUE(prepared) << debug_form(prepared.error());
    const std::uint32_t table = owners->screens->loop_store.read()->overlay_glyph_table;
    ASSERT_NE(table, 0u);
    gfx::GlyphStore& store = owners->picture->gfx.glyph_store;
    // The backdrop's sprite 160 is there, in its own colours (a long record: no palette needed).
    const auto backdrop = gfx::glyph_record(store, 0, table, 160);
    ASSERT_TRUE(backdrop) << backdrop.error().text;
    EXPECT_LT(static_cast<std::int8_t>(gfx::source_span(*backdrop)[0]), 0);
    for (std::uint32_t n = 0; n < 4; ++n) {
        const PlayerRecord player = players_store::record(*owners, n);
        EXPECT_EQ(player.u32(player_field::name_slot), n + 1);
        EXPECT_EQ(player.u8(player_field::name_copy), 'a' + n);
    }
    // A second opening keeps the table it holds.
    ASSERT_TRUE(prepare_front_end(context));
    EXPECT_EQ(owners->screens->loop_store.read()->overlay_glyph_table, table);
}

// The menu tunes play at the option pages' music levels from the opening on: a fresh game's at
// the levels it starts with (its menu tune heard), a game's chosen levels over tune volumes that
// the race hot keys or an older options file left otherwise.
TEST_F(PreparedOwners, TheOpeningMakesTheMusicLevelsTheTunesVolumes) {
    const auto volumes = [&] {
        return system::owner::read(owners->sounds->settings,
                                   [](const SoundSettings& s) { return std::pair{s.music_volume, s.race_music_volume}; });
    };
    race::PlainSlot plain;
    LoopContext context{*owners, *owners->screens, plain};
    ASSERT_TRUE(prepare_front_end(context));
    EXPECT_EQ(volumes(), std::pair(32, 32)) << "a fresh game's menu tune is heard";
    system::owner::write(owners->sounds->settings, [](SoundSettings& s) {
        s.menu_music_level = 12, s.race_music_level = 0;
        s.music_volume = 64, s.race_music_volume = 50;
    });
    ASSERT_TRUE(prepare_front_end(context));
    EXPECT_EQ(volumes(), std::pair(12, 0));
}

// The opening lays the best-times tables out itself, marks them present only once a fill has
// left them filled, and cuts the names it gives the players.
TEST_F(PreparedOwners, TheOpeningLaysOutTheBestTimesAndFitsTheNames) {
    system::owner::write(owners->players->names.names, [](Image<128>& names) {
        // The first name runs on through the others' places to the record's last byte.
        for (std::size_t k = 0; k < 127; ++k) names.set_u8(k, 'A');
        names.set_u8(127, 0);
    });
    race::PlainSlot plain;
    LoopContext context{*owners, *owners->screens, plain};
    ASSERT_FALSE(best().setup.read()->set_up);
    const auto first = prepare_front_end(context);
    ASSERT_TRUE(first) << debug_form(first.error());
    EXPECT_TRUE(best().setup.read()->set_up);
    EXPECT_EQ(owners->screens->champ_store.read()->best_times_present, 0u) << "filled only after the mark";
    ASSERT_TRUE(prepare_front_end(context));
    EXPECT_EQ(owners->screens->champ_store.read()->best_times_present, 1u);
    const std::string name(system::owner::read(owners->players->names.names,
                                               [](const Image<128>& names) { return names.text(0); }));
    gfx::OwnerSink sink(owners->picture->gfx);
    const auto width = gfx::text_width_of(owners->picture->gfx.glyph_store.typefaces[names_typeface],
                                          gfx::text_bytes(name), sink);
    ASSERT_TRUE(width);
    EXPECT_LT(*width, too_wide_name);
    EXPECT_GT(name.size(), 0u);
    EXPECT_LT(name.size(), 127u);
}

TEST_F(PreparedOwners, MenuSpritesThatNeedAPaletteOrAreMissingAreRefused) {
    const gfx::FontScreen screen{4, gfx::layout_of_masks({0xFF, 0xFF00, 0xFF0000, 0}, gfx::KnownLayouts{}).layout};
    PictureOwner& picture = *owners->picture;
    const auto load = [&] {
        return load_menu_sprites(picture.gfx, picture.font_scratch, picture.font_scratch_kilobytes, screen);
    };
    put_sprites(test::glyph_row_sheet(7, 161));
    const auto indexed = load();
    ASSERT_FALSE(indexed);
    EXPECT_EQ(indexed.error().text, sprite_needs_palette);
    // The menu does not open over the refusal: the overlay table stays as it was.
    create_tables();
    race::PlainSlot plain;
    LoopContext context{*owners, *owners->screens, plain};
    EXPECT_FALSE(prepare_front_end(context));
    EXPECT_EQ(owners->screens->loop_store.read()->overlay_glyph_table, 0u);

    std::filesystem::remove(folder.path() / "files/g/graphics/sprites/mbuts00.pcx");
    EXPECT_FALSE(load());
    // A folder without the sheet opens the menus without sprites.
    EXPECT_TRUE(prepare_front_end(context));
    EXPECT_EQ(owners->screens->loop_store.read()->overlay_glyph_table, 0u);
    // Each load leaves the scratch list and the cutting room counted out.
    EXPECT_EQ(picture.font_scratch.size, 0u);
}

}  // namespace
}  // namespace zelk::menu
