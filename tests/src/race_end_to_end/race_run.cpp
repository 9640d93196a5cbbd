/*
 * Runs one race from start to finish with the outside world replaced: input comes from a tape,
 * time from a frozen clock moved on by hand, and frames go to a memory screen or nowhere. The
 * control path is a set of hooks on the owned race, which the race loop calls back into; they
 * advance the clock, count turns, hash pixels and raise the closed flag. The recording travels
 * through a file on disk, written before a play-back and read back after a recording. Set-up order
 * matters, since owners, view cell, replay mode, hooks and replay cell are all filled before the
 * loop starts.
 */
#include "race_run.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "drive/car_fields.hpp"
#include "drive/race_loop.hpp"
#include "drive/recording_step.hpp"
#include "drive/replay_tape.hpp"
#include "files/paths/host_path.hpp"
#include "race/replay/open_slot.hpp"
#include "race/replay/owned_recording.hpp"
#include "race/replay/recording.hpp"
#include "race/replay/replay_steps.hpp"
#include "zelk/test/program_lines.hpp"
#include "physics/contact_layout.hpp"
#include "physics/race_fields.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/platform/pool/data_parallel.hpp"
#include "zelk/demo/folder_race.hpp"
#include "zelk/test/race_cars.hpp"

namespace zelk::test {
namespace {

// 64-bit FNV-1a over the words, taking the low byte first by shifts, so the hash does not depend
// on the host's byte order. Word 0x0102 feeds 02, 01, 00, 00; an empty span gives the starting
// constant.
std::uint64_t fnv(std::span<const std::uint32_t> words) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint32_t w : words)
        for (int b = 0; b < 4; ++b) h = (h ^ ((w >> (8 * b)) & 0xFF)) * 0x100000001b3ull;
    return h;
}

// Thrown out of the race loop by the callback given to owned_race and caught in run_race, which
// tells a closed window from a race that returned by itself.
struct WindowClosed {};

std::string recording_host_path(Session& session) {
    return files::host_path(race::replay::recording_path(session));
}

void write_recording(Session& session, const std::vector<std::uint8_t>& bytes) {
    // Truncating keeps the tail of a longer, older recording out of the file. The stream closes on
    // return, before the caller opens the recording.
    std::ofstream out(recording_host_path(session), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> read_recording(Session& session) {
    std::ifstream in(recording_host_path(session), std::ios::binary);
    // Stream-buffer iterators keep whitespace bytes, which formatted reading would skip. A file
    // that did not open yields an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The hash of each block's starting state, read back from the recording file.
std::vector<std::uint64_t> block_hashes(Session& session, race::replay_v2::ReplayCell& cell) {
    std::vector<std::uint64_t> hashes;
    const auto opened = files::io::copy_replay(session, cell, 222);
    if (!opened.ok() || *opened != race::replay::SlotOutcome::Opened) {
        ADD_FAILURE() << "the recording does not open";
        return hashes;
    }
    for (std::uint32_t block = 0; block < cell.tail_head[2]; ++block) {
        const auto read = race::replay::goto_replay_frame(cell, block, 0);
        // A failed read marks the test but does not stop the loop, so the hashes stay indexed by
        // block number.
        EXPECT_TRUE(read.ok() && !*read) << block;
        std::vector<std::uint32_t> words(starting_state_words);
        // Just the leading starting_state_words words are hashed, 4 bytes each; a difference
        // further into the block does not show.
        std::memcpy(words.data(), cell.block->data(), words.size() * 4);
        hashes.push_back(fnv(words));
    }
    race::replay::close_replay(session, cell);
    return hashes;
}

// The car step of these races: each car moves by its throttle and turns by its steering, and
// its heading word carries the brake, so that every input word shows in the car's state.
Status input_car_step(drive::RaceContext& context) {
    auto car = context.session.current_car.write();
    namespace c = drive::car;
    car->set_i32(c::position, car->i32(c::position) + car->i32(c::throttle));
    // The shift keeps the whole part of a 16.16 value: 0x00028000 adds 2, and -1 adds -1 because
    // the sign is carried down.
    car->set_i32(c::position + 8, car->i32(c::position + 8) + (car->i32(c::steering_a) >> 16));
    car->set_i32(c::position + 4, car->i32(c::position + 4) + car->i32(c::brake));
    return ok();
}

}  // namespace

RaceRunResult run_race(const RaceRunSettings& settings) {
    pool::set_worker_count(settings.pool_workers);
    std::optional<Owners> fresh;
    // Declared ahead of the race made from it, so fresh owners are destroyed after that race. Lent
    // owners are left to the caller.
    if (settings.owners == nullptr) fresh.emplace(owners::construct_owners());
    Owners& owners = settings.owners != nullptr ? *settings.owners : *fresh;
    draw_calls::handles::set_platform_handles(owners.picture->gfx, owners.scene->recorders);
    Session& session = *owners.session;
    // A prepared race starts from the blocks store as a level load finds it; the test's own
    // race from placed cars.
    if (settings.prepare) settings.prepare(owners);
    else place_race_cars(session, settings.cars);
    {
        namespace vc = race::view_cell;
        auto view = session.race.view.write();
        view->set_u32(vc::car_count, settings.cars);
        view->set_u32(vc::players, settings.players);
        view->set_u32(vc::views, 1);
        view->set_u32(vc::view1_car, race::blocks_store::car_handle(0));
        // With a single car both views name car 0, so the second handle never points at a car that
        // was not placed.
        view->set_u32(vc::view2_car, race::blocks_store::car_handle(settings.cars > 1 ? 1 : 0));
    }
    session.replay_mode.write()->set_u32(sections::replay_mode::mode, settings.replay_mode);

    // The race takes the screen's size as it starts.
    gfx::SharedPixels screen;
    // A width of 0 leaves `screen` empty, and the later tests of it skip the pixel hook and the
    // recorder reset.
    if (settings.screen_width != 0) {
        screen = use_software_screen(owners, settings.screen_width, settings.screen_height);
        draw_calls::fans::set_thread_recorder(&owners.scene->recorders.slots[0]);
    }
    auto owned = drive::owned_race(owners, [] { throw WindowClosed{}; });
    if (!settings.draw_pool) owned->frame.pool = nullptr;
    if (settings.race_made) settings.race_made(*owned);
    owned->frame.settings.car_part = settings.car_part;
    // No window is opened: the frame is drawn but not shown, and the test closes the race.
    owned->hooks.follow_window = [](drive::RaceContext&) {};
    owned->hooks.show_frame = [](drive::RaceContext&) { return true; };
    RaceRunResult result;
    if (screen) {
        owned->hooks.show_frame = [&](drive::RaceContext&) {
            // The noted frame has to be drawn before the pixels are read, or the hash would be of
            // what the screen held earlier.
            draw_calls::fans::draw_noted_frame();
            const std::span<const std::uint32_t> pixels(screen->words.data(),
                                                        std::size_t{settings.screen_width} * settings.screen_height);
            result.frame_hashes.push_back(fnv(pixels));
            // Overwritten each frame, like last_frame below, while frame_hashes grows by one entry
            // per frame.
            result.lit_pixels = static_cast<std::uint64_t>(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0; }));
            if (settings.each_frame) settings.each_frame(pixels);
            result.last_frame.assign(pixels.begin(), pixels.end());
            return true;
        };
    }
    if (!settings.prepare) owned->hooks.car_physics_step = input_car_step;
    // The frames drawn between two steps with the smooth-frame option taken at the start: the race
    // frame blends the cars into each of them.
    owned->hooks.draw_race_frame = [&result, &owned, draw = owned->hooks.draw_race_frame](drive::RaceContext& context) {
        if (owned->frame.smooth && context.race.step_blend < 1.0f) ++result.blended_frames;
        // `draw` was copied from the hook before this wrapper replaced it, so the call reaches the
        // earlier function and does not recurse.
        return draw(context);
    };
    test::use_input_tape(owned->hooks, *owners.input, settings.tape);
    // The race records into the recording file, or plays the recording it is given back from it.
    race::replay_v2::ReplayCell& cell = *owners.saves->replay_cell;
    // Opening a file for writing does not create its directories, so they must exist before either
    // branch below.
    std::filesystem::create_directories(files::host_path("savedata\\replay"));
    if (settings.replay_mode == 1) {
        race::replay::replay_header_kind(cell, race::replay::header_kind(session));
        const Status started = race::replay::save_replay(cell, race::replay::recording_start(owners, owned->split_ranking));
        EXPECT_TRUE(started.ok()) << started.error().text;
        drive::take_replay_cars(owned->race, cell);
    } else if (settings.recording != nullptr) {
        write_recording(session, *settings.recording);
        const auto opened = files::io::copy_replay(session, cell, 222);
        EXPECT_TRUE(opened.ok() && *opened == race::replay::SlotOutcome::Opened)
            << (opened.ok() ? "not opened" : opened.error().text);
        drive::take_replay_cars(owned->race, cell);
    }
    test::ProgramLines check_log;

    auto car0_place = [&session] {
        const auto cars = race::blocks_store::car_blocks_ref(session);
        return std::array<std::int32_t, 3>{cars->i32(drive::car::position), cars->i32(drive::car::position + 4),
                                           cars->i32(drive::car::position + 8)};
    };
    result.start_place = car0_place();
    const std::uint32_t start = 100000;
    // The clock is frozen before the first turn, so the first difference is measured from `start`
    // and not from real time.
    system::freeze_clock(owners.system->clock, start);
    owned->hooks.key_step = [&](drive::RaceContext&) {
        ++result.turns;
        // Computed from the turn count and not by adding a rounded step, so rounding does not
        // build up: at 60 frames a second turns 1, 2, 3 fall at 17, 33 and 50 ms.
        const auto now = start + static_cast<std::uint32_t>(std::lround(result.turns * 1000.0 / settings.frames_per_second));
        // Called before the clock is moved, while it still holds the last turn's time; afterwards
        // the difference would be 0.
        if (settings.each_turn) settings.each_turn(now - system::milliseconds(owners.system->clock));
        system::freeze_clock(owners.system->clock, now);
        // The comparison is strict: for 3 seconds at 60 frames, turn 180 stands at 3000 ms and
        // goes on, and turn 181 at 3017 ms sets the flag.
        if (now - start > settings.seconds * 1000) owners.system->window_record.closed = 1;
        return ok();
    };
    owned->hooks.window_closed = [&owners](drive::RaceContext&) { return owners.system->window_record.closed != 0; };

    auto& counters = drive::replay_check_counters();
    // Values from before the race are subtracted afterwards, so checks counted earlier are left
    // out: 4 before and 7 after gives 3.
    const std::uint32_t compared = counters.compared.load(), same = counters.same.load();
    try {
        const Status ran = drive::race_loop(owned->context);
        result.ended = true;
        // Reached when the loop returns without throwing. An error status fails the test even with
        // may_end set; a normal return fails it just when may_end is false.
        if (!ran.ok() || !settings.may_end)
            ADD_FAILURE() << "the race ended before its time: " << (ran.ok() ? "ok" : ran.error().text);
    } catch (const WindowClosed&) {
    }
    result.end_place = car0_place();
    if (owned->frame.scenes) result.car_jobs_drawn = owned->frame.scenes->runs.car_jobs_drawn;
    {
        const auto cars = race::blocks_store::car_blocks_ref(session);
        result.end_wheels_off = cars->u8(physics::car::all_wheels_off) != 0;
        result.end_crashed = cars->u8(physics::car::crashed) != 0;
        result.end_run_state = {cars->i32(drive::car::out_state), cars->i32(drive::car::out_state_2)};
        result.end_broken_down = cars->u8(physics::car::broken_down) != 0;
    }
    result.compared = counters.compared.load() - compared;
    result.same = counters.same.load() - same;
    // The mode prefix is cut from check lines, so those of a recording and its play-back can be
    // compared directly.
    for (const std::string& line : check_log.lines()) {
        result.log_lines.push_back(line);
        for (std::string_view mode : {"replay check: recording, ", "replay check: playing, "})
            if (line.starts_with(mode)) result.check_lines.push_back(line.substr(mode.size()));
    }
    if (settings.replay_mode == 1) {
        // The recording is finished before its file is read, and block_hashes then reopens it
        // through the same cell.
        const Status finished = race::replay::finish_recording(cell, drive::first_car_result(session));
        EXPECT_TRUE(finished.ok()) << finished.error().text;
        result.recording = read_recording(session);
        result.second_hashes = block_hashes(session, cell);
    } else {
        race::replay::close_replay(session, cell);
    }
    if (settings.tidy) settings.tidy(owners);
    // The recorder pointer leads into the owners, and fresh ones are destroyed on return, so it is
    // cleared first.
    if (screen) draw_calls::fans::set_thread_recorder(nullptr);
    pool::set_worker_count(0);
    return result;
}

void expect_seconds_apart_after(const RaceRunResult& first, const RaceRunResult& other, std::size_t last_same) {
    // Equal sizes let one index serve both lists below. With last_same 1 at least 3 hashes are
    // needed: 0 and 1 must match, 2 must differ.
    ASSERT_EQ(other.second_hashes.size(), first.second_hashes.size());
    ASSERT_GE(first.second_hashes.size(), last_same + 2);  // at least one second after the change
    for (std::size_t s = 0; s < first.second_hashes.size(); ++s) {
        if (s <= last_same) EXPECT_EQ(other.second_hashes[s], first.second_hashes[s]) << "second " << s;
        else EXPECT_NE(other.second_hashes[s], first.second_hashes[s]) << "second " << s;
    }
}

}  // namespace zelk::test
