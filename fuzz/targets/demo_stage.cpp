// Any bytes as one file of the smallest complete game folder's stage and car, the others whole:
// the first two bytes pick the file among those a race's start reads (the front end's font
// sheets, the course, the stage's preferences, info, kind and error files, lights and mud data,
// the stage map, the objects, the textures, the car's plates and the race's font pictures), the
// rest are its bytes. The race is then readied over fresh owners as a race start readies it (the
// fonts built, the level loaded, car 0 started on the course) and, once readied, raced for a
// short while: the drive steps of half a second of game time with the recorded driving, and one
// frame drawn and rasterised onto a small screen. Readied or refused, raced or stopped by a
// step's error, never a fault.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "../support/demo_files.hpp"
#include "../support/work_folder.hpp"
#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "drive/due_steps.hpp"
#include "zelk/demo/input_tape.hpp"
#include "drive/owned_race.hpp"
#include "error_dialog/notices.hpp"
#include "files/paths/directories.hpp"
#include "owners/owners.hpp"
#include "scene/engine_tables_fill.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/demo/folder_race.hpp"
#include "zelk/demo/game_folder.hpp"

namespace {

constexpr std::uint32_t race_ms = 500, step_ms = 100;
constexpr std::uint32_t screen_width = 64, screen_height = 48;

struct DemoStage {
    zelk::fuzz::WorkFolder work;
    zelk::test::DemoFolder demo = zelk::test::demo_folder();
    std::vector<const zelk::test::FolderFile*> read = zelk::fuzz::race_start_files(demo);

    DemoStage() {
        zelk::test::write_folder(work.path(), demo);
        // Surface kinds the wheels read, as the race tests race on; an input's file is put back
        // to these bytes after it.
        zelk::test::zero_texture_infos(work.path(), demo);
        for (zelk::test::FolderFile& file : demo.files) {
            std::ifstream in(work.path() / file.path, std::ios::binary);
            file.bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
    }
};

// The readied race raced over the owners with no window on a frozen clock, as the race loop runs it.
void race_a_little(zelk::Owners& owners) {
    using namespace zelk;
    const gfx::SharedPixels screen = test::use_software_screen(owners, screen_width, screen_height);
    test::view_car_0(owners);
    std::unique_ptr<drive::OwnedRace> owned = drive::owned_race(owners, [] {});
    owned->hooks.follow_window = [](drive::RaceContext&) {};
    owned->hooks.show_frame = [](drive::RaceContext&) { return true; };
    test::use_input_tape(owned->hooks, *owners.input, test::scripted_tape(1));
    std::uint32_t now = 100000;
    system::freeze_clock(owners.system->clock, now);
    drive::reset_draw_records(owned->context);
    owned->race.race_time = now;
    owned->race.stepped_time = now;
    for (std::uint32_t ms = 0; ms < race_ms; ms += step_ms) {
        now += step_ms;
        system::freeze_clock(owners.system->clock, now);
        if (!drive::run_due_steps(owned->context).ok()) return;
    }
    if (owned->hooks.draw_race_frame(owned->context).ok()) draw_calls::fans::draw_noted_frame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static DemoStage stage;
    if (size < 2) return 0;
    const zelk::test::FolderFile& file = *stage.read[(data[0] | data[1] << 8) % stage.read.size()];
    stage.work.write(file.path, std::span<const std::uint8_t>(data + 2, size - 2));
    zelk::install::reset_directories();
    zelk::error_dialog::forget_notices();
    {
        zelk::race::OwnedLevel level;  // outlives the owners, as a race's level does
        zelk::Owners owners = zelk::owners::construct_owners();
        zelk::draw_calls::handles::set_platform_handles(owners.picture->gfx, owners.scene->recorders);
        // The game thread's recorder, which the frame's drawing is noted on and rasterised from.
        zelk::draw_calls::fans::set_thread_recorder(&owners.scene->recorders.slots[0]);
        // The arithmetic tables the front end fills before any race, which the car dynamics read.
        zelk::scene::build_engine_tables(*owners.session);
        if (zelk::test::ready_folder_race(owners, level, stage.demo).ok()) race_a_little(owners);
        zelk::test::tidy_folder_race(owners);
        zelk::draw_calls::fans::set_thread_recorder(nullptr);
    }
    stage.work.write(file.path, file.bytes);
    return 0;
}
