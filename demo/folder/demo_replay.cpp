#include "zelk/demo/demo_replay.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "draw_calls/handles/platform_handles.hpp"
#include "drive/owned_race.hpp"
#include "drive/race_loop.hpp"
#include "drive/recording_step.hpp"
#include "fatal/local_time.hpp"
#include "physics/course/camera_records.hpp"
#include "files/paths/host_path.hpp"
#include "race/replay/owned_recording.hpp"
#include "race/replay/recording.hpp"
#include "race/replay/replay_steps.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/replay_v2/header.hpp"
#include "zelk/platform/pool/data_parallel.hpp"
#include "zelk/demo/built_once.hpp"
#include "zelk/demo/demo_saves.hpp"
#include "zelk/demo/folder_race.hpp"
#include "zelk/demo/input_tape.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

// The date the recording is stamped with: the saves' own (2026-01-01 12:00).
constexpr os::LocalTime recorded_at{2026, 1, 1, 12, 0, 0};
// The race's turns come at this rate on the frozen race clock.
constexpr std::uint32_t turns_per_second = 60;
// The file the child leaves the failing step's words in.
constexpr std::string_view failure_file = "recording.failure";

// Held at full throttle through the countdown (the start comes 9 s in), first gear at the start
// and a gear up every two seconds after it, straight along the sprint. Every key word says "no
// gear chosen" (14 in bits 8..11), so the gearbox takes the gear keys.
InputTape sprint_tape() {
    constexpr std::uint32_t no_gear_choice = 14u << 8, gear_up = 0x1;
    constexpr std::int32_t full = 0x1FF;
    InputTape tape{{0, 0, full, no_gear_choice, 0, 0}};
    for (std::uint32_t shift = 0; shift < 4; ++shift) {
        const std::uint32_t at = 900 + 200 * shift;
        tape.push_back({at, 0, full, no_gear_choice | gear_up, 0, 0});
        tape.push_back({at + 10, 0, full, no_gear_choice, 0, 0});
    }
    return tape;
}

struct WindowClosed {};

// In the folder, the current one: the sprint raced and recorded to the recording file, its tail
// written. The first failing step's words.
Status record_sprint(const DemoFolder& demo) {
    os::set_local_clock([] { return std::optional(recorded_at); });
    pool::set_worker_count(1);
    Owners owners = owners::construct_owners();
    draw_calls::handles::set_platform_handles(owners.picture->gfx, owners.scene->recorders);
    Session& session = *owners.session;
    DemoFolder sprint = demo;
    sprint.track = demo_replay_course;
    auto level = std::make_unique<race::OwnedLevel>();
    ZELK_TRY(ready_folder_race(owners, *level, sprint));
    view_car_0(owners);
    // The player watches from the nearest chase view (behind and over the car), as the folder's
    // options have it: the replay carries that wish and plays back from it.
    session::car_blocks_mut(session)->set_u32(physics::camera_car::camera_view, 4);
    session.replay_mode.write()->set_u32(sections::replay_mode::mode, 1);

    auto owned = drive::owned_race(owners, [] { throw WindowClosed{}; });
    owned->hooks.follow_window = [](drive::RaceContext&) {};
    owned->hooks.show_frame = [](drive::RaceContext&) { return true; };
    use_input_tape(owned->hooks, *owners.input, sprint_tape());

    race::replay_v2::ReplayCell& cell = *owners.saves->replay_cell;
    fs::create_directories(files::host_path("savedata\\replay"));
    race::replay::replay_header_kind(cell, race::replay::header_kind(session));
    ZELK_TRY(race::replay::save_replay(cell, race::replay::recording_start(owners, owned->split_ranking)));
    drive::take_replay_cars(owned->race, cell);

    constexpr std::uint32_t start = 100000;
    std::uint32_t turns = 0;
    system::freeze_clock(owners.system->clock, start);
    owned->hooks.key_step = [&](drive::RaceContext&) {
        ++turns;
        const std::uint32_t now = start + turns * 1000 / turns_per_second;
        system::freeze_clock(owners.system->clock, now);
        if (now - start > demo_replay_seconds * 1000) owners.system->window_record.closed = 1;
        return ok();
    };
    owned->hooks.window_closed = [&owners](drive::RaceContext&) { return owners.system->window_record.closed != 0; };
    try {
        ZELK_TRY(drive::race_loop(owned->context));
    } catch (const WindowClosed&) {
    }
    ZELK_TRY(race::replay::finish_recording(cell, drive::first_car_result(session)));
    tidy_folder_race(owners);
    return ok();
}

std::vector<std::uint8_t> recorded_file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own under the system's temporary folder, removed with everything in it.
struct RecordingFolder {
    fs::path path;
    RecordingFolder() {
        std::string name = (fs::temp_directory_path() / "zelk-demo-replay-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("the demo replay: no temporary folder");
        path = name;
    }
    ~RecordingFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

}  // namespace

std::vector<std::uint8_t> record_demo_replay() {
    const RecordingFolder folder;
    const DemoFolder demo = demo_folder();
    write_folder(folder.path, demo);
    // The race's own files: its infos as the folder races read them.
    zero_texture_infos(folder.path, demo);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("the demo replay: the recording's process could not be started");
    if (child == 0) {
        std::error_code moved;
        fs::current_path(folder.path, moved);
        const Status recorded = moved ? Status(Error::bad_input("the folder could not be entered")) : record_sprint(demo);
        if (!recorded.ok()) std::ofstream(folder.path / failure_file) << recorded.error().text;
        std::_Exit(recorded.ok() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::vector<std::uint8_t> why = recorded_file_bytes(folder.path / failure_file);
        throw std::runtime_error("the demo replay could not be recorded: " +
                                 (why.empty() ? std::string("its race ended abnormally") : std::string(why.begin(), why.end())));
    }
    std::vector<std::uint8_t> bytes = recorded_file_bytes(folder.path / "savedata/replay/tmpreplay");
    namespace head = race::replay_v2::head;
    if (bytes.size() < race::replay_v2::head_size) throw std::runtime_error("the demo replay: the race left no recording");
    std::fill_n(bytes.begin() + head::name, head::name_size, std::uint8_t{0});
    std::copy_n(demo_replay_name.begin(), std::min(demo_replay_name.size(), head::name_size - 1), bytes.begin() + head::name);
    return bytes;
}

const std::vector<std::uint8_t>& recorded_demo_replay() {
    static const std::vector<std::uint8_t> recording = built_once("demo-replay", demo_folder_inputs(), record_demo_replay);
    return recording;
}

}  // namespace zelk::test
