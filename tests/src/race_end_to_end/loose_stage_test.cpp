// Races on the demo folder's loose stage (stage 1-3): the car driven down the straight over its
// dust, its wet road and its snow, each stretch's ground making the wheels throw its own particles.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <set>

#include "../game_folder/demo_folder.hpp"
#include "dumped_frame.hpp"
#include "draw_calls/states/records.hpp"
#include "render/frame_dump.hpp"
#include "drive/car_fields.hpp"
#include "effects/particles/car_marks.hpp"
#include "effects/ring_entries.hpp"
#include "physics/course/camera_records.hpp"
#include "physics/layout.hpp"
#include "race_run.hpp"
#include "ring_kinds.hpp"
#include "trackside_watch.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/demo/folder_race.hpp"
#include "zelk/test/fresh_program.hpp"
#include "zelk/demo/loose_stage.hpp"

namespace zelk::test {
namespace {

namespace ms = marks_settings;

// The demo folder raced on its loose stage.
const DemoFolder& loose_demo() {
    static const DemoFolder built = [] {
        DemoFolder folder = demo();
        folder.track = loose_track;
        folder.stage_switch = "1-3";
        return folder;
    }();
    return built;
}

void ready_loose_race(Owners& owners) {
    static std::unique_ptr<race::OwnedLevel> level;  // the race keeps its level records while it runs
    level = std::make_unique<race::OwnedLevel>();
    const Status ready = ready_folder_race(owners, *level, loose_demo());
    ASSERT_TRUE(ready.ok()) << ready.error().text;
}

// Full throttle in the countdown, first gear at the start (9 s in) and full throttle straight on.
InputTape loose_tape() {
    constexpr std::uint32_t no_gear_choice = 14u << 8, gear_up = 0x1;
    constexpr std::int32_t full = 0x1FF;
    return {{0, 0, full, no_gear_choice, 0, 0},
            {900, 0, full, no_gear_choice | gear_up, 0, 0},
            {910, 0, full, no_gear_choice, 0, 0}};
}

class LooseStage : public InDemoFolder {
  protected:
    void SetUp() override {
        InDemoFolder::SetUp();
        zero_texture_infos(dir.path(), demo());
    }
    RaceRunSettings race_of(double fps, std::size_t workers, std::uint32_t seconds) {
        RaceRunSettings settings;
        settings.cars = 1;
        settings.players = 1;
        settings.frames_per_second = fps;
        settings.pool_workers = workers;
        settings.seconds = seconds;
        settings.tape = loose_tape();
        settings.prepare = ready_loose_race;
        settings.tidy = tidy_folder_race;
        return settings;
    }
};

// What one turn of the race left: the car's place along the straight (x, metres) and the ring's
// live entries, with the car's matrix the kinds 5 and 11 are drawn about.
struct SeenTurn {
    double x = 0;
    std::vector<marks::RingEntry> entries;
    x87::Matrix4 car{};
};

std::vector<SeenTurn> watch_race(RaceRunSettings settings) {
    Owners* raced = nullptr;
    settings.prepare = [&raced](Owners& owners) {
        ready_loose_race(owners);
        raced = &owners;
    };
    std::vector<SeenTurn> seen;
    settings.each_turn = [&](std::uint32_t) {
        if (!raced) return;
        Session& session = *raced->session;
        SeenTurn turn;
        turn.x = race::blocks_store::car_blocks_ref(session)->i32(drive::car::position) / 65536.0;
        turn.entries = live_ring_entries(session.marks.ring);
        const std::uint32_t handle = session.car_records.read()->u32(ms::car_part(0) + ms::matrix_car);
        if (const auto m = effects::car_matrix(session, handle); m.ok()) turn.car = *m;
        seen.push_back(std::move(turn));
    };
    const RaceRunResult run = run_race(settings);
    for (const std::string& line : run.log_lines)
        if (!line.starts_with("replay check")) ADD_FAILURE() << line;
    return seen;
}

float word_f32(const marks::RingEntry& e, std::size_t word) {
    return std::bit_cast<float>(e[word]);
}

// The packed step's colour after `elapsed` ms of 2 ms alpha steps from 0xFF000000: the integer of
// -8388608 ms + the colour, which leaves the 32-bit range (to 0x80000000) once the alpha byte has
// gone half way.
std::uint32_t packed_colour_after(std::int64_t elapsed) {
    const std::int64_t value = std::int64_t{-16777216} - std::int64_t{8388608} * elapsed;
    return value < INT32_MIN ? 0x80000000u : static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

// Down the straight at full throttle: while the car spins its wheels away from the grid on the
// dust, the rear wheels leave rolling dust (kind 1, its stretch's cell 9), and no rated rolling
// particle (kind 21), the rain count being 0; on the wet road each wheel throws slip spray (kind 5,
// cell 10), the left wheels to the car's left and the right ones to its right; on the snow the snow
// cloud (kind 11, cell 11). The packed ring step carries the spray and the snow with the car: each
// entry's colour loses an alpha step every 2 ms of its life so far.
TEST_F(LooseStage, EachStretchsGroundThrowsItsOwnParticles) {
    const std::vector<SeenTurn> seen = watch_race(race_of(30, 1, 16));
    namespace rw = marks::ring_word;
    std::map<std::size_t, std::set<std::uint32_t>> new_kinds;  // by stretch: the kinds added there
    std::map<std::uint32_t, std::set<std::uint32_t>> cells;    // by kind
    std::uint32_t packed_checked = 0;
    std::array<double, 2> outward{};  // the spray's speed along the car's side axis, by its side
    std::array<std::uint32_t, 2> sprays{};
    std::map<std::uint32_t, std::size_t> before;  // the live entries of each kind a turn before
    for (const SeenTurn& turn : seen) {
        // The stretch under all four wheels (the car's wheels lie within 2 m of its middle).
        const std::size_t stretch = loose_stretch_at(turn.x);
        const bool on_one = loose_stretch_at(turn.x - 2) == stretch && loose_stretch_at(turn.x + 2) == stretch;
        std::map<std::uint32_t, std::size_t> count;
        for (const marks::RingEntry& e : turn.entries) ++count[e[rw::kind]];
        // Entries only leave the ring as they end: more of a kind than a turn before were added.
        for (const auto& [kind, n] : count)
            if (n > before[kind] && on_one) new_kinds[stretch].insert(kind);
        before = count;
        for (const marks::RingEntry& e : turn.entries) {
            const std::uint32_t kind = e[rw::kind];
            cells[kind].insert(e[rw::cell]);
            if (kind != 5 && kind != 11) continue;
            const std::int64_t elapsed = (kind == 5 ? 5000 : 2000) - static_cast<std::int64_t>(e[rw::life]);
            EXPECT_EQ(e[rw::alpha], packed_colour_after(elapsed)) << "kind " << kind << " after " << elapsed << " ms";
            ++packed_checked;
            if (kind != 5 || elapsed > 40) continue;
            // Young spray still lies on the side of the car whose wheel threw it.
            const double across = word_f32(e, rw::pos_x) * turn.car.at(0, 0) + word_f32(e, rw::pos_y) * turn.car.at(0, 1) +
                                  word_f32(e, rw::pos_z) * turn.car.at(0, 2);
            const double thrown = word_f32(e, rw::vel_x) * turn.car.at(0, 0) + word_f32(e, rw::vel_y) * turn.car.at(0, 1) +
                                  word_f32(e, rw::vel_z) * turn.car.at(0, 2);
            const std::size_t side = across < 0 ? 0 : 1;
            outward[side] += thrown;
            ++sprays[side];
        }
    }
    EXPECT_TRUE(new_kinds[0].contains(1)) << "rolling dust on the dust";
    EXPECT_TRUE(new_kinds[1].contains(5)) << "spray on the wet road";
    EXPECT_TRUE(new_kinds[2].contains(11)) << "the snow cloud on the snow";
    constexpr std::array<std::uint32_t, 3> stretch_kinds{1, 5, 11};
    for (const auto& [stretch, kinds] : new_kinds) {
        EXPECT_FALSE(kinds.contains(21)) << "no rated rolling particle without rain";
        for (std::uint32_t kind : stretch_kinds)
            if (kinds.contains(kind)) {
                EXPECT_EQ(kind, stretch_kinds[stretch]) << "stretch " << stretch;
            }
    }
    EXPECT_EQ(cells[1], std::set<std::uint32_t>{loose_stretches[0].dust_word & 0x3Fu});
    EXPECT_EQ(cells[5], std::set<std::uint32_t>{loose_stretches[1].dust_word & 0x3Fu});
    EXPECT_EQ(cells[11], std::set<std::uint32_t>{loose_stretches[2].dust_word & 0x3Fu});
    EXPECT_GT(packed_checked, 1000u);
    ASSERT_GT(sprays[0], 10u);
    ASSERT_GT(sprays[1], 10u);
    EXPECT_LT(outward[0] / sprays[0], outward[1] / sprays[1]) << "each side's spray thrown away from the other";
}

// The race on the loose stage is the same at 30, 60 and 144 frames a second and on one or eight
// workers of the pool, and its play-back checks every second the same.
TEST_F(LooseStage, TheRaceIsTheSameAtEveryFrameRateAndPoolSizeAndPlaysBackTheSame) {
    const RaceRunResult first = run_race(race_of(60, 1, 14));
    ASSERT_GE(first.second_hashes.size(), 13u);
    EXPECT_GT(first.end_place[0] - first.start_place[0], 40 * 65536) << "the car reached the snow";
    for (const auto& [fps, workers] : {std::pair{30.0, 1}, std::pair{144.0, 8}}) {
        const RaceRunResult other = run_race(race_of(fps, static_cast<std::size_t>(workers), 14));
        EXPECT_EQ(other.second_hashes, first.second_hashes) << fps << " fps, " << workers << " workers";
    }
    for (const auto& [fps, workers] : {std::pair{30.0, 8}, std::pair{144.0, 1}}) {
        SCOPED_TRACE(testing::Message() << fps << " fps, " << workers << " workers");
        RaceRunSettings playback = race_of(fps, static_cast<std::size_t>(workers), 14);
        playback.tape = {};
        playback.replay_mode = 2;
        playback.recording = &first.recording;
        const RaceRunResult played = run_race(playback);
        EXPECT_GE(played.compared, 10u);
        EXPECT_EQ(played.same, played.compared);
        EXPECT_EQ(played.check_lines, first.check_lines);
    }
}

// A race drawn at 320 x 240 from the trackside camera beside the start line, with the marks or
// without them: each frame's pixels, the stretch under the car's wheels (or none between two) and
// the kinds the ring held.
struct DrawnLoose {
    std::vector<std::vector<std::uint32_t>> frames;
    std::vector<std::optional<std::size_t>> stretches;
    std::vector<std::set<std::uint32_t>> kinds;
};

DrawnLoose draw_loose_race(RaceRunSettings settings, bool marked) {
    settings.screen_width = 320;
    settings.screen_height = 240;
    Owners* raced = nullptr;
    watch_from_trackside(settings, raced, ready_loose_race, marked);
    DrawnLoose seen;
    settings.each_frame = [&](std::span<const std::uint32_t> pixels) {
        seen.frames.emplace_back(pixels.begin(), pixels.end());
        const double x = race::blocks_store::car_blocks_ref(*raced->session)->i32(drive::car::position) / 65536.0;
        const std::size_t stretch = loose_stretch_at(x);
        const bool on_one = loose_stretch_at(x - 2) == stretch && loose_stretch_at(x + 2) == stretch;
        seen.stretches.push_back(on_one ? std::optional{stretch} : std::nullopt);
        seen.kinds.push_back(ring_kinds(raced->session->marks.ring));
    };
    run_race(settings);
    return seen;
}

// What each stretch throws is drawn: a frame drawn while the car is on a stretch and the ring holds
// that stretch's kind differs from the same race's frame drawn without the marks (the race itself
// is the same, so only the effects tell the two apart), in pixels of colours that no frame of the
// race without the marks shows: the dust as the car spins away from the grid, the spray and the
// snow cloud all the way down their stretches.
TEST_F(LooseStage, EachStretchsParticlesAreDrawn) {
    const DrawnLoose marked = draw_loose_race(race_of(30, 1, 14), true), plain = draw_loose_race(race_of(30, 1, 14), false);
    ASSERT_EQ(marked.frames.size(), plain.frames.size());
    std::vector<bool> unmarked_colours(1u << 24);
    for (const auto& frame : plain.frames)
        for (const std::uint32_t p : frame) unmarked_colours[p & 0xFFFFFF] = true;
    constexpr std::array<std::uint32_t, 3> stretch_kinds{1, 5, 11};
    std::array<std::uint32_t, 3> throwing{}, shown{};
    for (std::size_t f = 0; f < marked.frames.size(); ++f) {
        if (!marked.stretches[f] || !marked.kinds[f].contains(stretch_kinds[*marked.stretches[f]])) continue;
        ++throwing[*marked.stretches[f]];
        std::uint32_t sprite_pixels = 0;
        for (std::size_t i = 0; i < marked.frames[f].size(); ++i)
            if (marked.frames[f][i] != plain.frames[f][i] && !unmarked_colours[marked.frames[f][i] & 0xFFFFFF]) ++sprite_pixels;
        if (sprite_pixels > 20) ++shown[*marked.stretches[f]];
    }
    for (std::size_t s = 0; s < 3; ++s) {
        SCOPED_TRACE(testing::Message() << "stretch " << s);
        EXPECT_GE(throwing[s], 3u);
        EXPECT_EQ(shown[s], throwing[s]) << "every such frame shows them";
    }
}

// The frame dump of a frame on the wet road and on the snow (ZELK_DUMP=1, in a program of its
// own). The dump takes only frames of 1,000 fans or more, and a frame of the loose race alone holds
// a few dozen, so the test makes the frame it wants large: the mark slots' bursts, whose sparks
// round the trackside camera add fans frame by frame while they are asked for, begin 15 m before
// the stretch, and the snowflakes, some 700 fans, fall from the frame in which the car on the
// stretch throws the stretch's kind. The frame dumped is on the stretch, and its sprite fans lie
// in the marks texture's square of the stretch's cell (10 for the spray, 11 for the snow cloud),
// drawn over the scene with source alpha blending; the snow's square is empty while the car is on
// the wet road. (The dust lives for a second after the start only, too short for the sparks'
// uneven build-up to land a large frame in it; EachStretchsParticlesAreDrawn shows it drawn.)
TEST_F(LooseStage, ADumpOfAFrameOnTheWetRoadAndOnTheSnowHoldsTheirSpritesInTheirCells) {
    constexpr std::array<std::uint32_t, 3> stretch_kinds{1, 5, 11};
    const std::filesystem::path dump = dir.path() / render::dump_file;
    for (std::size_t stretch = 1; stretch < 3; ++stretch) {
        SCOPED_TRACE(testing::Message() << "stretch " << stretch);
        std::filesystem::remove(dump);
        in_fresh_program([&] {
            ::setenv("ZELK_DUMP", "1", 1);  // read once, at the program's first drawing
            ASSERT_TRUE(logfile::open_program_log((dir.path() / "zelk.log").string()));
            RaceRunSettings settings = race_of(30, 1, 14);
            settings.screen_width = 320;
            settings.screen_height = 240;
            Owners* raced = nullptr;
            watch_from_trackside(settings, raced, ready_loose_race, true);
            const auto car_x = [&raced] {
                return race::blocks_store::car_blocks_ref(*raced->session)->i32(drive::car::position) / 65536.0;
            };
            const auto on_stretch = [&]() -> std::optional<std::size_t> {
                const double x = car_x();
                const std::size_t at = loose_stretch_at(x);
                if (loose_stretch_at(x - 2) != at || loose_stretch_at(x + 2) != at) return std::nullopt;
                return at;
            };
            const auto thrown = [&raced, kind = stretch_kinds[stretch]] {
                std::size_t n = 0;
                for (const marks::RingEntry& e : live_ring_entries(raced->session->marks.ring)) n += e[marks::ring_word::kind] == kind;
                return n;
            };
            std::size_t thrown_before = 0;
            bool flakes = false;
            settings.each_turn = [&, watch = settings.each_turn](std::uint32_t ms) {
                watch(ms);
                if (!raced) return;
                const bool sparks = car_x() >= loose_stretch_start_x(stretch) - 15;
                const std::size_t now = thrown();
                flakes = flakes || (on_stretch() == stretch && now > thrown_before);
                thrown_before = now;
                auto record = raced->session->car_records.write();
                record->set_u32(ms::car_part(0) + ms::slot_request, 1);
                record->set_i32(ms::particles_switch, sparks ? 1 : 0);
                record->set_i32(ms::snowflake_count, flakes ? 2048 : 0);
            };
            // When the dump is written: the stretch under the car and each stretch's square.
            std::optional<std::size_t> dumped_on;
            std::array<std::uint32_t, 3> squares{};
            bool seen = false;
            settings.each_frame = [&](std::span<const std::uint32_t>) {
                if (seen || !std::filesystem::exists(dump)) return;
                seen = true;
                dumped_on = on_stretch();
                const auto places = *raced->session->marks.places.read();
                for (std::size_t s = 0; s < 3; ++s) {
                    const marks::Place& p = places[loose_stretches[s].dust_word & 0x3Fu];
                    squares[s] = marks_square_of(std::min(p[0], p[2]), std::min(p[1], p[3]));
                }
            };
            run_race(settings);
            ASSERT_TRUE(seen) << "a frame of 1,000 fans was dumped";
            EXPECT_EQ(dumped_on, stretch);
            std::ifstream in(dump, std::ios::binary);
            const DumpedFrame frame = read_frame_dump({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
            ASSERT_TRUE(frame.whole);
            namespace st = draw_calls::state;
            std::array<std::size_t, 3> in_square{};
            for (const DumpedDraw& d : frame.draws) {
                if (d.clear) continue;
                for (std::size_t s = 0; s < 3; ++s) {
                    if (marks_cell_of(d) != squares[s]) continue;
                    ++in_square[s];
                    EXPECT_EQ(d.states[st::source_blend], 5u);
                    EXPECT_EQ(d.states[st::destination_blend], 6u);
                    EXPECT_EQ(d.states[st::blending], 1u);
                }
            }
            EXPECT_GT(in_square[stretch], 0u) << "the stretch's own sprites";
            for (std::size_t later = stretch + 1; later < 3; ++later)
                EXPECT_EQ(in_square[later], 0u) << "no sprite of stretch " << later << ", not reached yet";
        });
    }
}

}  // namespace
}  // namespace zelk::test

