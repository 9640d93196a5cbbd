// The replay viewer's time bar as a player reads it in the demo folder: the folder's saved replay
// opened with `--replay 0 --then quit`, its play stopped with Escape, and the bar read off a grab
// of the 1024 x 768 screen. The bar is a dark track with the marked part (the whole replay, as the
// viewer opens it) lit as a quiet green band inside it, and the position a light needle in a dark
// edge that stands out above the track and from the band. (The bar was once one bright green
// block as high as the strip, the position a white pointer lost in it.)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "zelk/demo/demo_saves.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/viewer_play.hpp"

namespace zelk::test {
namespace {

// The bar's place on the game's 800 x 600 picture (the viewer's rectangle for it).
constexpr std::uint32_t bar_x0 = 108, bar_x1 = 692, bar_y0 = 3, bar_y1 = 29;

struct Rgb {
    int r, g, b;
};
Rgb rgb_of(std::uint32_t pixel) {
    return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF), static_cast<int>(pixel & 0xFF)};
}
bool lit_green(std::uint32_t pixel) {
    const Rgb c = rgb_of(pixel);
    return c.g >= 0x60 && c.g > 2 * c.r && c.g > 2 * c.b;
}
bool dark(std::uint32_t pixel) {
    const Rgb c = rgb_of(pixel);
    return c.r + c.g + c.b < 3 * 0x50;
}
bool light(std::uint32_t pixel) {
    const Rgb c = rgb_of(pixel);
    return c.r >= 0xC0 && c.g >= 0xC0 && c.b >= 0xC0;
}

// The bar read off a grab: the rows of the bar that are lit green across it (away from its ends,
// where the marks stand) and those that are dark, and on the lit band's middle row the position's
// needle, the one short run of light pixels there.
struct ReadBar {
    std::uint32_t lit_rows = 0, dark_rows = 0, brightest_green = 0;
    std::uint32_t band_row = 0;
    std::optional<std::uint32_t> needle;
};

ReadBar read_bar(const ScreenGrab& grab) {
    const PictureRect picture = picture_of(grab);
    const auto at = [&](std::uint32_t x, std::uint32_t y) { return grab.at(picture.x0 + x, picture.y0 + y) & 0xFFFFFF; };
    ReadBar bar;
    std::uint32_t lit_sum = 0;
    for (std::uint32_t y = bar_y0; y < bar_y1; ++y) {
        std::uint32_t samples = 0, lit = 0, dim = 0;
        for (std::uint32_t x = bar_x0 + 16; x < bar_x1 - 16; x += 4) {
            const std::uint32_t pixel = at(x, y);
            ++samples;
            lit += lit_green(pixel) ? 1 : 0;
            dim += dark(pixel) ? 1 : 0;
            if (lit_green(pixel)) bar.brightest_green = std::max<std::uint32_t>(bar.brightest_green, pixel >> 8 & 0xFF);
        }
        if (lit * 10 >= samples * 9) ++bar.lit_rows, lit_sum += y;
        if (dim * 10 >= samples * 9) ++bar.dark_rows;
    }
    if (bar.lit_rows == 0) return bar;
    bar.band_row = lit_sum / bar.lit_rows;
    std::uint32_t first = 0, count = 0, runs = 0;
    for (std::uint32_t x = bar_x0 + 8; x < bar_x1 - 8; ++x) {
        if (!light(at(x, bar.band_row))) continue;
        if (count == 0 || x != first + count) ++runs, first = x, count = 0;
        ++count;
    }
    if (runs == 1 && count <= 8) bar.needle = first + count / 2;
    return bar;
}

TEST(PlayedViewer, TheTimeBarIsATrackWithItsMarkedPartLitAndANeedleAtThePosition) {
    VirtualDisplay display("1024x768x24");
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir dir;
    DemoFolder demo = demo_folder();
    for (FolderFile& save : demo_saves()) demo.files.push_back(std::move(save));
    write_folder(dir.path(), demo);
    PlayedGame game(display, dir.path(), {"--replay", "0", "--then", "quit"});
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: opens slot 0")) << game.log();
    ASSERT_TRUE(game.wait_for("replay check: playing, clock 1000: ")) << game.log();
    // Escape while the first play runs stops it there.
    ASSERT_TRUE(stop_first_play(game)) << game.log();
    // A grab of the stopped panel: its lit "play" item (item 6's sign, red or yellow).
    const ScreenGrab grab = game.grab_until([](const ScreenGrab& g) {
        const PictureRect picture = picture_of(g);
        const std::uint32_t sign = g.at(picture.x0 + 10 + 61 * 6 + 22, picture.y0 + 57 + 24) & 0xFFFFFF;
        return sign == 0xFF0000 || sign == 0xFFFF00;
    });
    ASSERT_TRUE(grab.present()) << "no grab of the panel\n" << game.log();

    const ReadBar bar = read_bar(grab);
    // A band, not a block: a few lit rows with the dark track's rows above and below them.
    EXPECT_GE(bar.lit_rows, 3u);
    EXPECT_LE(bar.lit_rows, (bar_y1 - bar_y0) / 3) << "the lit part fills the bar's height";
    EXPECT_GE(bar.dark_rows, 4u) << "no dark track round the band";
    EXPECT_LE(bar.brightest_green, 0xD0u) << "the band glares";

    // The stop came past the play's tenth second of 23, before its end: the needle stands in the
    // bar's middle part, parted from the green on either side by its dark edge, and reaches
    // above the track (the rows over the band's top lit row that the track leaves to the sky).
    ASSERT_TRUE(bar.needle) << "no needle on the band's row " << bar.band_row;
    EXPECT_GT(*bar.needle, bar_x0 + (bar_x1 - bar_x0) / 3);
    EXPECT_LT(*bar.needle, bar_x1 - 8);
    const PictureRect picture = picture_of(grab);
    const auto at = [&](std::int32_t dx, std::uint32_t y) {
        return grab.at(picture.x0 + static_cast<std::uint32_t>(static_cast<std::int32_t>(*bar.needle) + dx), picture.y0 + y) & 0xFFFFFF;
    };
    for (const int side : {-1, 1}) {
        bool edge = false;
        for (int step = 1; step <= 6 && !edge; ++step) edge = dark(at(side * step, bar.band_row));
        EXPECT_TRUE(edge) << "no dark edge on the needle's " << (side < 0 ? "left" : "right");
    }
    bool above = false;
    for (std::uint32_t y = bar_y0 + 1; y + bar.lit_rows < bar.band_row - 3 && !above; ++y) above = light(at(0, y));
    EXPECT_TRUE(above) << "the needle stops at the track";

    ASSERT_TRUE(game.key("Escape"));
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: keys again")) << game.log();
    ASSERT_TRUE(game.key("Escape"));
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: left")) << game.log();
}

}  // namespace
}  // namespace zelk::test
