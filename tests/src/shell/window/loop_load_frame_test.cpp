// The loading frame over the game loop's own window: the red bar along the bottom of the screen
// as wide as the percentage, drawn through the calling thread's recorder and shown.
#include "race/load_progress/loop_load_frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "net/progress.hpp"
#include "net/store.hpp"
#include "draw_calls/frame_record/typefaces.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "opened_screen.hpp"
#include "zelk/test/hosted_race.hpp"
#include "zelk/test/plain_typeface.hpp"

namespace zelk::race {
namespace {

struct LoopLoadFrameTest : shell::test_support::LoopScreenTest {
    // The screen picture's pixel (x, y), as the frame left it.
    std::uint32_t pixel(std::uint32_t x, std::uint32_t y) {
        const auto& pixels = shell::screen_slot().record.pixels;
        return pixels->words[std::size_t{y} * screen.window.screen.width + x] & 0xFFFFFFu;
    }
};

TEST_F(LoopLoadFrameTest, TheBarCoversThePercentOfTheBottomRows) {
    const std::uint32_t w = screen.window.screen.width, h = screen.window.screen.height;
    ASSERT_GT(w, 0u);
    std::fill(shell::screen_slot().record.pixels->words.begin(), shell::screen_slot().record.pixels->words.end(), 0u);
    const Status drawn = draw_loop_load_progress(handles, 50);
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_EQ(pixel(w / 4, h - 2), 0xFF0000u) << "inside the bar";
    EXPECT_EQ(pixel(w / 4, h * 589 / 600 - 2), 0u) << "above the bar";
    EXPECT_EQ(pixel(w * 3 / 4, h - 2), 0u) << "past the percent";

    screen.window.closed = 1;
    LoopLoadFrame closing(handles);
    EXPECT_FALSE(closing.frame_wanted()) << "no frame while the window closes";
}

// A networked load reads the net store's players and the load progress list; one player alone
// (or no store) shows no players' box.
TEST_F(LoopLoadFrameTest, TheNetworkPlayersComeFromTheNetStore) {
    net::NetStore store;
    EXPECT_FALSE(LoopLoadFrame(handles, &store).network_loading().has_value());
    test::HostedRace race{store, 2};
    net::load_progress_list().clear();
    net::note_load_progress(race.ids[1], 60);
    LoopLoadFrame frame(handles, &store);
    const auto loading = frame.network_loading();
    ASSERT_TRUE(loading.has_value());
    EXPECT_EQ(loading->slots, (std::vector<std::uint32_t>{race.ids[0], race.ids[1], 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(loading->reported, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{race.ids[1], 60}}));
    EXPECT_EQ(frame.player_name(race.ids[1]), "P2");
    EXPECT_EQ(frame.player_name(12345), "");
    net::store::set_human_players(store, 1);
    EXPECT_FALSE(frame.network_loading().has_value());
    EXPECT_FALSE(LoopLoadFrame(handles).network_loading().has_value());
    net::load_progress_list().clear();
}

// The players' box is as wide as its names and percentages measure in the players' typeface,
// left-aligned as the game leaves it: measuring lays the texts out in measure mode, drawing none
// of them and leaving the slot as it was. (Laid out through the slot itself, each measure drew
// its text at the screen's corner and gave no width: the percentages stood over the names.)
TEST_F(LoopLoadFrameTest, TheBoxsTextsAreMeasuredWithoutBeingDrawn) {
    ASSERT_TRUE(test::make_varied_typeface(*screen.owner, players_typeface));
    const auto slot_before = gfx::typeface_to_bytes(screen.owner->glyph_store.typefaces[players_typeface]);
    ASSERT_TRUE(gfx::lock_screen(*screen.owner, screen.window));
    auto& pixels = shell::screen_slot().record.pixels->words;
    std::fill(pixels.begin(), pixels.end(), 0u);
    LoopLoadFrame frame(handles);
    const std::int32_t name = frame.text_width("ADA"), longer = frame.text_width("ADAM"), percent = frame.text_width("100%");
    EXPECT_GT(name, 0);
    EXPECT_GT(longer, name);
    EXPECT_GT(percent, 0);
    EXPECT_EQ(frame.text_width(""), 0);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p & 0xFFFFFFu) == 0; }))
        << "a measured text was drawn";
    EXPECT_EQ(gfx::typeface_to_bytes(screen.owner->glyph_store.typefaces[players_typeface]), slot_before);
    screen.owner->surface.locked = 0;
}

}  // namespace
}  // namespace zelk::race
