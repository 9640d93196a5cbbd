// The current player's result panels (opcodes 57 and 62) over the harness's players, results and
// arcade stores on the recording sink: the refusals before anything is drawn, the labels, time and
// speed at their places, the nation's glyph after the name's measured width, the arcade page's
// no-time text and its figures' grid.
#include <gtest/gtest.h>

#include <cstring>

#include "game_data/players_store.hpp"
#include "game_data/names_store.hpp"
#include "owners/access.hpp"
#include "records/stage_list.hpp"
#include "screens/best_times/best_times_views.hpp"
#include "screens/standings/player_result_panels.hpp"
#include "zelk/core/saves/best_times_store.hpp"
#include "standings_rig.hpp"

namespace zelk::screens {
namespace player_result_panels_test {

using test::StandingsRig;
using test::TextRecord;

// Draws the stage result panel and the arcade results page for a current player and checks the
// recorded texts and sprites by position. The constructor prepares typefaces, stage tables, a
// times table and one named player; each test then changes one part of that state and draws again.
// Both draws read the player that the events store names as current, which player() sets along
// with the record. The sink keeps adding to what it has recorded, so its glyphs are cleared before
// a second draw is judged.
class ResultPanels : public ::testing::Test {
  protected:
    ResultPanels() {
        EXPECT_TRUE(test::make_sink_typefaces(*rig.store, {20, 25, 26}));
        rig.store->typefaces[20].alignment = gfx::align_measure;  // as the font set-up leaves it
        // The store is emptied and its tables built before the loop sets event slot 1 in records 0
        // to 6 of each table; in another order the settings would be lost.
        system::owner::write(rig.h.owners.system->stage_tables, [](records::StagesStore& store) {
            store = records::StagesStore{};
            records::build_stage_tables(store);
            for (std::uint32_t slot = 0; slot < records::stage_table_count; ++slot)
                for (std::int32_t r = 0; r < 7; ++r)
                    records::stages_store::set_field(*records::stages_store::record_mut(store, {1, slot, r}),
                                                     records::record_field::event_slot, 1);
        });
        saves::TypedTable& table = rig.h.owners.saves->best_times_store->table(saves::table_number::rally_times_1);
        EXPECT_TRUE(table.create_at_size(rig.list, 3 * saves::row_block_size));
        player(0, 1, 7, 26, 6'543, 1'234);
        set_name(1, "Ann");
    }
    // The times table was created from the rig's list, so it is cleared here, in the destructor's
    // body, while the rig still exists; members are destroyed after the body ends.
    ~ResultPanels() override { rig.h.owners.saves->best_times_store->table(saves::table_number::rally_times_1).clear(); }

    // Reads the record, replaces five fields and stores it back, so its other fields keep their
    // values. It also makes p the current player, which undoes an earlier change of
    // current_player.
    void player(std::uint32_t p, std::uint32_t slot, std::uint32_t car, std::uint32_t nation, std::uint32_t time,
                std::uint32_t speed) {
        PlayerRecord record = players_store::record(rig.h.owners, p);
        record.set_u32(player_field::name_slot, slot);
        record.set_u32(player_field::car_number, car);
        record.set_u32(player_field::nationality, nation);
        record.set_u32(player_field::time, time);
        record.set_u32(player_field::figure, speed);
        players_store::set_record(rig.h.owners, p, record);
        system::owner::write(rig.h.menu.events, [&](EventStore& e) { e.current_player = p; });
    }
    // Slots count from 1 and take 32 bytes apiece, so slot 2 fills bytes 32 to 63 and the 128
    // bytes hold slots 1 to 4. Zeros after the name wipe what a longer one left; from 32
    // characters on there would be no ending zero. Slot 0 must not be passed, as the subtraction
    // would wrap.
    void set_name(std::uint32_t slot, const std::string& name) {
        system::owner::write(rig.h.owners.players->names.names, [&](Image<128>& names) {
            for (std::size_t k = 0; k < 32; ++k)
                names.set_u8((slot - 1) * 32 + k, k < name.size() ? static_cast<std::uint8_t>(name[k]) : 0);
        });
    }
    std::vector<TextRecord> at(std::int32_t x, std::int32_t y) const {
        std::vector<TextRecord> out;
        for (const TextRecord& t : rig.at_x(x))
            if (t.y == y) out.push_back(t);
        return out;
    }
    // Gives the first text at the place, or an empty string when nothing was drawn there; use at()
    // where the number of texts or the typeface matters.
    std::string text_at(std::int32_t x, std::int32_t y) const {
        const auto found = at(x, y);
        return found.empty() ? std::string() : found.front().text;
    }
    // Success becomes an empty string, so comparing with "" prints the refusal's own text when a
    // draw fails unexpectedly.
    std::string refusal(Status status) const { return status ? std::string() : status.error().text; }

    StandingsRig rig{{}};
};

TEST_F(ResultPanels, BothPanelsRefuseAMissingPlayerOrNameBeforeDrawing) {
    using Draw = Status (*)(DrawContext&, Owners&);
    for (const Draw draw : {Draw{&draw_stage_result_panel}, Draw{&draw_arcade_results}}) {
        system::owner::write(rig.h.menu.events, [](EventStore& e) { e.current_player = 4; });
        EXPECT_EQ(refusal(draw(rig.context, rig.h.owners)), no_current_player);
        // player() makes player 0 current again, which leaves name slot 0 as the ground for the
        // second refusal.
        player(0, 0, 7, 26, 6'543, 1'234);
        EXPECT_EQ(refusal(draw(rig.context, rig.h.owners)), names_store::player_without_name);
        EXPECT_TRUE(rig.sink.glyphs.empty());
        player(0, 1, 7, 26, 6'543, 1'234);
    }
}

TEST_F(ResultPanels, TheStagePanelsLabelsTimeSpeedAndTheNationAfterTheName) {
    ASSERT_EQ(refusal(draw_stage_result_panel(rig.context, rig.h.owners)), "");
    EXPECT_EQ(at(492, 207), (std::vector<TextRecord>{{"T518", 492, 207, 26}}));
    EXPECT_EQ(at(492, 252), (std::vector<TextRecord>{{"T519", 492, 252, 26}}));
    EXPECT_EQ(at(492, 297), (std::vector<TextRecord>{{"T520", 492, 297, 26}}));
    EXPECT_EQ(text_at(510, 252), "01:05.43");
    EXPECT_EQ(text_at(545, 207), "Ann");
    const std::string speed = text_at(510, 298);
    // The figure is in tenths, so 1234 reads 123.4; what follows the number in the same text is
    // left open.
    EXPECT_EQ(speed.substr(0, 5), "123.4") << speed;
    const auto sprites = rig.sink.sprites();
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ((std::pair{sprites[0].glyph, sprites[0].x}), (std::pair{35u, 510}));  // car 7
    EXPECT_EQ(sprites[1].glyph, 94u);                                                // nation 26
    const std::int32_t short_x = sprites[1].x;
    // A width of zero would satisfy the sum below without anything having been measured, so the
    // glyph must stand beyond the name's own x.
    EXPECT_GT(short_x, 545);

    // The name is measured in slot 20, which keeps the measured copy: the nation's glyph stands
    // that width after the name, and a longer name moves it by the extra letters' width.
    const std::uint32_t short_width = rig.store->typefaces[20].box_width;
    EXPECT_EQ(short_x, 545 + static_cast<std::int32_t>(short_width));
    // Without this, sprites()[1] would still be the nation's glyph from the first draw.
    rig.sink.glyphs.clear();
    set_name(1, "Annabel");
    ASSERT_EQ(refusal(draw_stage_result_panel(rig.context, rig.h.owners)), "");
    const std::uint32_t long_width = rig.store->typefaces[20].box_width;
    EXPECT_GT(long_width, short_width);
    EXPECT_EQ(rig.store->typefaces[20].palette, 1u);  // one line measured
    EXPECT_EQ(rig.sink.sprites()[1].x, 545 + static_cast<std::int32_t>(long_width));
    EXPECT_EQ(at(545, 207).size(), 1u) << "the measuring slot draws nothing";
}

// The glyph is 68 plus the nation for 0 and 26, giving 68 and 94. By that sum 24 would be 92 and
// 25 would be 93, but the two are exchanged.
TEST_F(ResultPanels, TheNationGlyphsSwapTwentyFourAndTwentyFive) {
    for (const auto& [nation, glyph] : {std::pair{24u, 93u}, std::pair{25u, 92u}, std::pair{26u, 94u}, std::pair{0u, 68u}})
        EXPECT_EQ(result_nation_glyph(nation), glyph) << nation;
}

TEST_F(ResultPanels, TheArcadePageTheNoTimeTextAndTheFigures) {
    rig.h.menu.arcade_store.write()->arcade_level = 5;
    rig.h.menu.arcade_store.write()->arcade_stage = 2;
    // The words differ from one another, so a figure in the wrong cell shows up. The second word,
    // 4200, appears twice: as the time 00:42.00 and as a plain number in the grid.
    rig.h.menu.results_store.write()->players[0] = {3, 4'200, 5'000, 1'234, 6'000, 100, 6'100};
    // One below the no-time value, 0x980000 or 9961472. 9961471 hundredths are 27 hours, 40
    // minutes and 14.71 seconds, hence the search for 40:14.71 with the hours before it left open.
    player(0, 1, 7, 26, 0x980000 - 1, 1'234);
    ASSERT_EQ(refusal(draw_arcade_results(rig.context, rig.h.owners)), "");
    EXPECT_EQ(text_at(237, 231), "T531");
    EXPECT_NE(text_at(570, 231).find("40:14.71"), std::string::npos) << text_at(570, 231);
    EXPECT_TRUE(at(463, 231).empty());
    EXPECT_EQ(text_at(396, 299), "3");
    EXPECT_EQ(text_at(396, 322), "00:42.00");
    for (const auto& [y, shown] : {std::pair{299, "5000"}, std::pair{322, "4200"}, std::pair{345, "1234"},
                                   std::pair{391, "6000"}, std::pair{415, "100"}, std::pair{461, "6100"}})
        EXPECT_EQ(text_at(540, y), shown) << y;
    for (const auto& [y, id] : {std::pair{299, "T526"}, std::pair{322, "T527"}, std::pair{461, "T530"}})
        EXPECT_EQ(at(341, y), (std::vector<TextRecord>{{id, 341, y, 26}}));
    EXPECT_EQ(text_at(360, 231), "Ann");
    const auto sprites = rig.sink.sprites();
    // The nation's glyph is looked up as the last sprite, and an empty list would make size() - 1
    // wrap.
    ASSERT_GE(sprites.size(), 2u);
    EXPECT_EQ((std::pair{sprites[sprites.size() - 1].glyph, sprites[sprites.size() - 1].x}), (std::pair{94u, 510}));

    rig.sink.glyphs.clear();
    // The first value that counts as no time: the label T1299 takes over and the time's own place
    // stays empty.
    player(0, 1, 7, 26, 0x980000, 1'234);
    ASSERT_EQ(refusal(draw_arcade_results(rig.context, rig.h.owners)), "");
    EXPECT_EQ(at(463, 231), (std::vector<TextRecord>{{"T1299", 463, 231, 25}}));
    EXPECT_EQ(text_at(570, 231), "");

    // Level 5 was drawn above; 6 is refused as the end mark and 7 as past the list, in both cases
    // with nothing drawn.
    for (const auto& [level, text] : {std::pair{6u, records::end_mark_as_table}, std::pair{7u, arcade_level_past_list}}) {
        rig.sink.glyphs.clear();
        rig.h.menu.arcade_store.write()->arcade_level = level;
        EXPECT_EQ(refusal(draw_arcade_results(rig.context, rig.h.owners)), text);
        EXPECT_TRUE(rig.sink.glyphs.empty());
    }
}

}  // namespace player_result_panels_test
}  // namespace zelk::screens
