// The HUD over a launched race: the demo folder's first player shows the HUD (its HUD bits built
// from its display switches), so the overlay pass paints the panel's pieces from the HUD sheets
// over the views, and the kept frame shows them where the panel lies. The same race for a player
// whose HUD bits are 0 shows none of them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "launched_race.hpp"
#include "zelk/test/game_folder.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

constexpr int screen_width = 800, screen_height = 600;

// The HUD sheets' pictures are squares of two colours, palette entries 250 and 16 (sheet 1800) or
// 18 (sheet 1802); filtered texels lie between the two.
constexpr std::array<int, 3> sheet_pink{250, 5, 125}, sheet_green{17, 238, 8};
constexpr int colour_slack = 6;

struct Frame {
    std::vector<unsigned char> bytes;  // blue, green, red, unused: 32 bits a pixel
    std::array<int, 3> rgb(int x, int y) const {
        const unsigned char* p = bytes.data() + 4 * (static_cast<std::size_t>(y) * screen_width + x);
        return {p[2], p[1], p[0]};
    }
};

// How far towards the sheets' green a pixel lies on the line from their pink, or none when it lies
// off that line.
std::optional<double> towards_green(const std::array<int, 3>& rgb) {
    const double t = static_cast<double>(sheet_pink[0] - rgb[0]) / (sheet_pink[0] - sheet_green[0]);
    if (t < -0.05 || t > 1.05) return std::nullopt;
    for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(sheet_pink[c] + t * (sheet_green[c] - sheet_pink[c]) - rgb[c]) > colour_slack) return std::nullopt;
    return t;
}

// A panel piece's box on the 800 x 600 screen (the HUD's reference size: placed as drawn).
struct Box {
    const char* piece;
    int x0, y0, x1, y1;
};
constexpr Box panel[] = {
    {"the time block", 15, 50, 95, 90},
    {"the rev dial", 40, 445, 155, 560},
    {"the gear", 10, 535, 50, 590},
    {"the map", 648, 445, 762, 560},
};

// The share of the box's pixels that are the HUD sheets' green or lie nearer it than their pink
// (their pink alone could be a textured view's).
double sheet_share(const Frame& frame, const Box& box) {
    int found = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const auto t = towards_green(frame.rgb(x, y));
            found += t && *t > 0.25;
        }
    return static_cast<double>(found) / ((box.x1 - box.x0) * (box.y1 - box.y0));
}

// The launched race's kept frame in a fresh demo folder whose options are `options` (none: the
// folder's own).
Frame race_frame(const std::optional<std::string>& options) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    if (options) std::ofstream(dir.path() / "var/zelk.toml", std::ios::binary | std::ios::trunc) << *options;
    const ProgramRun run = run_launched_race(dir.path(), demo, 30);
    EXPECT_EQ(run.exit_code, 0) << run.err << read_text(dir.path() / "zelk.log");
    std::ifstream in(dir.path() / "zelk_frame.raw", std::ios::binary);
    Frame frame{{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
    EXPECT_EQ(frame.bytes.size(), std::size_t{screen_width} * screen_height * 4);
    frame.bytes.resize(std::size_t{screen_width} * screen_height * 4);
    return frame;
}

TEST(WholeRaceHud, ThePanelIsPaintedFromTheHudSheetsWhereItLies) {
    const Frame frame = race_frame(std::nullopt);
    for (const Box& box : panel) EXPECT_GT(sheet_share(frame, box), 0.3) << box.piece;
    // The view's middle, clear of every piece, shows none of the sheets.
    EXPECT_EQ(sheet_share(frame, {"the view's middle", 300, 200, 500, 400}), 0.0);
}

TEST(WholeRaceHud, APlayerWhoseHudBitsAre0SeesNoPanel) {
    const Frame frame = race_frame("version = 2\n");
    for (const Box& box : panel) EXPECT_EQ(sheet_share(frame, box), 0.0) << box.piece;
}

}  // namespace
}  // namespace zelk::test
