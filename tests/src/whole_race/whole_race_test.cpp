// A whole race as a player starts it: the built program in the smallest complete game folder,
// `--stage` and `--car` from the folder's start command and `--then quit`, under the offscreen
// video and dummy audio drivers with a frame limit. The race loads, runs to the limit, keeps the
// last frame at the screen's size and ends with code 0; the options turn the lens flare on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "launched_race.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/hud_sheets.hpp"
#include "zelk/test/stage_colours.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

// Few enough frames to end well inside the countdown: the car still stands at the start.
constexpr std::uint32_t race_frames = 30;
constexpr std::size_t frame_width = 800, frame_height = 600;  // the race's screen mode, 32 bits a pixel
constexpr std::uintmax_t frame_bytes = frame_width * frame_height * 4;

using Pixel = std::array<unsigned char, 3>;  // red, green, blue

// The kept frame holds each pixel as blue, green, red and a fourth byte.
Pixel pixel_at(const std::vector<char>& frame, std::size_t x, std::size_t y) {
    const char* p = frame.data() + 4 * (y * frame_width + x);
    return {static_cast<unsigned char>(p[2]), static_cast<unsigned char>(p[1]), static_cast<unsigned char>(p[0])};
}

// A part of the frame: rows first_row .. end_row - 1 of columns first_column .. end_column - 1.
struct Area {
    std::size_t first_row, end_row, first_column = 0, end_column = frame_width;
    double pixels() const { return static_cast<double>((end_row - first_row) * (end_column - first_column)); }
};

// The share of the area's pixels that are of the kind.
double kind_share(const std::vector<char>& frame, const std::function<bool(const Pixel&)>& of_kind, const Area& area) {
    std::size_t found = 0;
    for (std::size_t y = area.first_row; y < area.end_row; ++y)
        for (std::size_t x = area.first_column; x < area.end_column; ++x) found += of_kind(pixel_at(frame, x, y));
    return static_cast<double>(found) / area.pixels();
}

// The options turn the lens flare on and the stage's sun stands in the view: the flare's parts add
// their light until at least two channels are full, which nothing else in the demo frame does
// (its pictures and the HUD have no such colour). The lit pixels lie along one line through the
// view's centre, from the sun's side past the centre to its mirror side: their main axis passes
// close by the centre, and they lie well on both sides of it along that axis.
void expect_the_lens_flare_through_the_centre(const std::vector<char>& frame) {
    std::vector<std::array<double, 2>> lit;
    for (std::size_t y = 0; y < frame_height; ++y)
        for (std::size_t x = 0; x < frame_width; ++x) {
            const Pixel p = pixel_at(frame, x, y);
            if ((p[0] == 255) + (p[1] == 255) + (p[2] == 255) >= 2) lit.push_back({double(x), double(y)});
        }
    ASSERT_GT(lit.size(), 10'000u) << "pixels lit by the lens flare";
    double mx = 0, my = 0;
    for (const auto& [x, y] : lit) mx += x, my += y;
    mx /= double(lit.size());
    my /= double(lit.size());
    double sxx = 0, syy = 0, sxy = 0;
    for (const auto& [x, y] : lit) sxx += (x - mx) * (x - mx), syy += (y - my) * (y - my), sxy += (x - mx) * (y - my);
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy), ux = std::cos(angle), uy = std::sin(angle);
    const double cx = frame_width / 2.0, cy = frame_height / 2.0;
    EXPECT_LT(std::fabs((cx - mx) * uy - (cy - my) * ux), 40.0) << "the flare's line passes by the view's centre";
    std::size_t before = 0, after = 0;
    for (const auto& [x, y] : lit) {
        const double along = (x - cx) * ux + (y - cy) * uy;
        before += along < -50;
        after += along > 50;
    }
    EXPECT_GT(before, lit.size() / 10) << "the flare's parts on one side of the centre";
    EXPECT_GT(after, lit.size() / 10) << "the flare's parts on the other side";
}

// The colours of the area with their shares, the commonest first.
std::vector<std::pair<Pixel, double>> colour_shares(const std::vector<char>& frame, const Area& area) {
    std::map<Pixel, std::size_t> counts;
    for (std::size_t y = area.first_row; y < area.end_row; ++y)
        for (std::size_t x = area.first_column; x < area.end_column; ++x) ++counts[pixel_at(frame, x, y)];
    std::vector<std::pair<Pixel, double>> shares;
    const double all = area.pixels();
    for (const auto& [colour, count] : counts) shares.emplace_back(colour, static_cast<double>(count) / all);
    std::ranges::sort(shares, [](const auto& a, const auto& b) { return a.second > b.second; });
    return shares;
}

TEST(WholeRace, TheLaunchedRaceRunsToTheFrameLimitAndKeepsItsLastFrame) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    std::ofstream(dir.path() / "var/zelk.toml", std::ios::binary | std::ios::trunc) << demo_options(true);
    const ProgramRun run = run_launched_race(dir.path(), demo, race_frames);
    const std::string log = read_text(dir.path() / "zelk.log");
    ASSERT_EQ(run.exit_code, 0) << run.err << log;
    const std::string shown =
        "platform: " + std::to_string(race_frames) + " frames shown; the last is in zelk_frame.raw (800 x 600, 32 bits)";
    for (const std::string& line :
         {std::string("menu::launch: Launch { mode: Single, stage: Some(Place { rally: 1, stage: 1 }), "),
          std::string("race::load_stage: loaded in"), shown, std::string("menu::launch: the race is over; leaving (--then quit)")})
        EXPECT_NE(log.find("\n" + line), std::string::npos) << line << "\n" << log;
    EXPECT_TRUE(log.ends_with("standalone: ending: the game was closed\n")) << log;
    // The game's own log shows the level load's marks set-up.
    const std::string game_log = read_text(dir.path() / "var/logfile.txt");
    EXPECT_NE(game_log.find("LOADLEVEL_INIT : init mark\r\n   LOADLEVEL_INIT : refresh init"), std::string::npos) << game_log;
    const std::filesystem::path kept = dir.path() / "zelk_frame.raw";
    ASSERT_TRUE(std::filesystem::exists(kept));
    ASSERT_EQ(std::filesystem::file_size(kept), frame_bytes);

    // The view stands on the road behind the car. Above the horizon the sky shows its texture, the
    // demo folder's blues in steps and its clouds, behind everything; below it the road shows its
    // own texture, gravel in several shades, not one flat colour, in the middle of the frame's
    // bottom sixth (under the car, which stands over the middle of the bottom quarter, and between
    // the panel's pieces at its sides) and not in the sky.
    std::ifstream in(kept, std::ios::binary);
    const std::vector<char> frame{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto rgb = [](const Pixel& p) { return std::array<int, 3>{p[0], p[1], p[2]}; };
    const Area above{frame_height / 4, frame_height / 2};  // under the panel's pieces at the top
    // The car, its camera swaying as the car settles, may stand in front of part of it, and the
    // hills on the horizon; the lens flare only adds light to the sky, leaving it no darker than
    // its darkest blue in any channel.
    const auto darkest = test::rgb_of(demo::sky_bands.front());
    const auto sky_or_lit = [&](const Pixel& p) {
        return sky_pixel(rgb(p)) || (p[0] >= darkest[0] && p[1] >= darkest[1] && p[2] >= darkest[2]);
    };
    EXPECT_GT(kind_share(frame, sky_or_lit, above), 0.6);
    // The sky in its steps: at least two of its bands (a step or so off through the frame's
    // colours) each cover a tenth of it.
    std::size_t bands_seen = 0;
    for (const std::uint32_t band : demo::sky_bands) {
        const auto colour = test::rgb_of(band);
        const auto of_band = [&](const Pixel& p) {
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(int{p[c]} - colour[c]) > 2) return false;
            return true;
        };
        bands_seen += kind_share(frame, of_band, above) > 0.1 ? 1 : 0;
    }
    EXPECT_GE(bands_seen, 2u);
    expect_the_lens_flare_through_the_centre(frame);

    const Area foot{frame_height * 5 / 6, frame_height, frame_width / 4, frame_width * 3 / 4};
    // (The lens flare's parts lighten some of it.)
    EXPECT_GT(kind_share(frame, [&](const Pixel& p) { return road_pixel(rgb(p)); }, foot), 0.3) << "the road's gravel";
    // The gravel's shades: its commonest colours are several, none a flat grey (the road drawn
    // untextured), none in the sky.
    const std::vector<std::pair<Pixel, double>> below = colour_shares(frame, foot);
    std::size_t shades = 0;
    for (const auto& [colour, share] : below) {
        if (share < 0.01 || !road_pixel(rgb(colour))) continue;
        SCOPED_TRACE(testing::Message() << int{colour[0]} << " " << int{colour[1]} << " " << int{colour[2]});
        EXPECT_FALSE(colour[0] == colour[1] && colour[1] == colour[2]) << "a flat grey: the road drawn untextured";
        EXPECT_EQ(kind_share(frame, [&colour](const Pixel& p) { return p == colour; }, above), 0.0) << "in the sky";
        ++shades;
    }
    EXPECT_GE(shades, 3u);
}

// The frame kept after this many frames of a launched race in a fresh demo folder, as its bytes.
std::vector<char> kept_race_frame(std::uint32_t frames, const std::vector<std::string>& environment = {}) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    const ProgramRun run = run_launched_race(dir.path(), demo, frames, environment);
    EXPECT_EQ(run.exit_code, 0) << run.err << read_text(dir.path() / "zelk.log");
    std::ifstream in(dir.path() / "zelk_frame.raw", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// On the fixed game clock the race is the same in every run, however busy the machine: the
// stage's load shows as many progress frames, the random words start from one seed, and the
// car, its sounds' threads and the draw pool running beside it, stands in the same place.
TEST(WholeRace, TheSameLaunchedRaceKeepsTheSameFrameByteForByte) {
    constexpr std::uint32_t frames = 90;  // well into the countdown: the engine revs, the camera sways
    const std::vector<char> first = kept_race_frame(frames);
    const std::vector<char> second = kept_race_frame(frames);
    ASSERT_EQ(first.size(), frame_bytes);
    ASSERT_EQ(second.size(), frame_bytes);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first.size(); i += 4) differing += !std::equal(&first[i], &first[i] + 4, &second[i]);
    EXPECT_EQ(differing, 0u) << "pixels that differ between two runs of the same race";
}

// The view's course faces cut into four runs on the pool, or its parts drawn on the game thread
// alone, keep the frame that the one pass on the draw pool keeps.
TEST(WholeRace, TheFrameIsTheSameHoweverTheViewsListsAreShared) {
    constexpr std::uint32_t frames = 60;
    const std::vector<char> plain = kept_race_frame(frames);
    ASSERT_EQ(plain.size(), frame_bytes);
    for (const char* setting : {"ZELK_FACE_RUNS=4", "ZELK_DRAW_SERIAL=1"}) {
        const std::vector<char> other = kept_race_frame(frames, {setting});
        ASSERT_EQ(other.size(), frame_bytes) << setting;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < plain.size(); i += 4) differing += !std::equal(&plain[i], &plain[i] + 4, &other[i]);
        EXPECT_EQ(differing, 0u) << "pixels that differ with " << setting;
    }
}

// A time trial launched with a tune: the launch logs the tune it put into the player's set-up,
// the car passes its inspection and the race runs to the frame limit, then the run leaves.
TEST(WholeRace, ALaunchedTimeTrialTunesTheCarAndRunsItsRace) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    const ProgramRun run = run_program(dir.path(),
                                       {"--mode", "time-trial", "--stage", demo.stage_switch, "--car", demo.car_switch,
                                        "--tyres", "wets", "--then", "quit"},
                                       launched_run_options(race_frames));
    const std::string log = read_text(dir.path() / "zelk.log");
    ASSERT_EQ(run.exit_code, 0) << run.err << log;
    for (const std::string& line :
         {std::string("menu::launch: Launch { mode: TimeTrial, stage: Some(Place { rally: 1, stage: 1 }), "),
          std::string("menu::launch: tune for player 1: tyre 2 ("), std::string("race::load_stage: loaded in"),
          std::string("menu::launch: the race is over; leaving (--then quit)")})
        EXPECT_NE(log.find("\n" + line), std::string::npos) << line << "\n" << log;
    EXPECT_TRUE(log.ends_with("standalone: ending: the game was closed\n")) << log;
}

}  // namespace
}  // namespace zelk::test
