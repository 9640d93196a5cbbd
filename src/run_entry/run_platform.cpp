#include "run_entry/run_platform.hpp"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "debug/imgui_sdl.hpp"
#include "dev_window/dev_window.hpp"
#include "error_dialog/dialog_port.hpp"
#include "fatal/platform_hook_bodies.hpp"
#include "fatal/refuse.hpp"
#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "install/import/import.hpp"
#include "menu/actions/save_code_action.hpp"
#include "menu/net_screens/owned_port.hpp"
#include "menu/screen/dev_requests.hpp"
#include "menu/screen/screen_neighbours.hpp"
#include "menu/screen/screen_world.hpp"
#include "owners/loop_handles.hpp"
#include "owners/owners.hpp"
#include "render/quads/switches.hpp"
#include "render/remake_renderer.hpp"
#include "render/renderer_start.hpp"
#include "run_entry/run_steps.hpp"
#include "save_code/save_code_page.hpp"
#include "saves/delete_saved_data.hpp"
#include "shell/dialog/game_dialog_port.hpp"
#include "shell/renderer_swap/swap_renderer.hpp"
#include "shell/window/game_clock.hpp"
#include "standalone/crash.hpp"
#include "standalone/end.hpp"
#include "standalone/panic_hook.hpp"
#include "system/command_line/command_line.hpp"
#include "system/launch/dev_tools.hpp"
#include "system/loop_keys.hpp"
#include "system/main_loop.hpp"
#include "system/start/start_up.hpp"
#include "video/capture/capture.hpp"
#include "video/capture/render_clock.hpp"
#include "video/finish_video.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/main_thread.hpp"
#include "zelk/base/program_log.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/core/audio/audio_queue.hpp"
#include "zelk/platform/platform_hooks.hpp"
#include "zelk/platform/pool/data_parallel.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/run_entry/instance_folder.hpp"
#include "zelk/platform/run_entry/picker.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"
#include "zelk/platform/run_entry/sdl_calls.hpp"
#include "zelk/platform/run_entry/single_copy_lock.hpp"

namespace zelk {
namespace {

constexpr const char* data_file = "files/d/gfx/jade.bun";
constexpr const char* nothing_picked = "no game data in this folder, and none was picked.";

// What the run entry says before the program log is open.
void say(std::string_view text) {
    std::fprintf(stderr, "zelk: %.*s\n", static_cast<int>(text.size()), text.data());
}

[[noreturn]] void say_and_exit(std::string_view text) {
    say(text);
    standalone::exit_with_code(1);
}

// The picker and the import, until the game folder is the current folder.
void find_game_data(const system::RunSwitches& switches) {
    if (files::find_data_file(".", data_file)) return;
    std::optional<std::string> path = switches.game_data;
    std::string message;
    while (true) {
        if (!path) {
            run_entry::PickOutcome pick = run_entry::run_picker(message, say);
            if (pick.kind != run_entry::PickOutcome::Kind::Picked) say_and_exit(nothing_picked);
            say(fmt::format("picked: {}", pick.path));
            path = std::move(pick.path);
        }
        auto imported = run_entry::run_import(*path, files::import_game_folder);
        std::optional<std::string> failure;
        if (imported.ok()) {
            say(fmt::format("the game's data ({}) is picked", *imported));
            failure = standalone::enter_data_folder(*imported);
            if (!failure) return;
        } else {
            failure = imported.error().text;
        }
        say(*failure);
        if (switches.game_data) standalone::exit_with_code(1);
        message = std::move(*failure);
        path.reset();
    }
}

// The game thread's stop dialog draws in the game's own window from the first start-up step on;
// until a screen is open it cannot lock one, so the end dialog falls back to SDL's message box and
// notices wait in their queue. Never freed: the fatal path may show it until the process ends.
void give_dialog_port(Owners& owners, const system::RunSwitches& switches) {
    error_dialog::set_thread_port(new shell::GameDialogPort(owners::loop_handles(owners), switches.pointer == 1));
}

std::uint32_t take_lock_and_instance(const system::RunSwitches& switches) {
    const run_entry::CopyLock lock = run_entry::take_copy_lock(switches.instance, switches.allow_another);
    if (lock.early_end) standalone::end_early(*lock.early_end);
    if (!switches.instance && lock.copy >= 2) run_entry::set_copy_number(lock.copy);
    if (switches.instance && *switches.instance >= 2) {
        const std::uint32_t n = *switches.instance;
        shell::set_instance_number(n);
        if (auto error = run_entry::make_instance_folder(n, files::host_path("var"))) {
            std::fprintf(stderr, "zelk: instance %u's folder cannot be made: %s\n", n, error->c_str());
        }
    }
    return lock.copy;
}

// The menus' frame hook over the developer window's requests.
Result<bool> menu_frame_hook(menu::LoopContext& context) {
    return menu::take_dev_requests(context, &dev::run_tool);
}

}  // namespace

void install_menu_hooks() {
    menu::set_frame_hook(&menu_frame_hook);
    menu::set_closing_path(&system::leave_on_close);
    menu::pages::set_save_code_page(&save_code::run_save_code_page);
    menu::net_screens::set_common_key_hook([](Owners& owners, std::uint32_t key) {
        return strings::owner::loop_keys(owners, key, owners.input.get());
    });
}

void run_platform(std::string log_name, std::uint32_t frame_count) {
    platform_hooks::install(fatal::platform_hook_bodies());
    session::set_main_thread();
    run_entry::set_frame_count(frame_count);
    // The one data-parallel pool is made now with its default threads, before any loop needs it.
    (void)pool::worker_count();
    if (run_entry::start_controllers()) {
        if (auto started = platform_hooks::get().controllers_started_hook) started();
    } else {
        logfile::write_program_line("platform: SDL's joysticks do not start: no joysticks");
    }
    const system::RunSwitches& switches = system::run_switches();
    render::set_renderer_switch(switches.renderer);
    draw_calls::handles::set_swap_renderer(shell::screen::swap_running_renderer);
    if (auto early = run_entry::check_video_switches(switches)) standalone::end_early(*early);
    run_entry::set_up_headless(switches);
    video::find_encoders_early();
    // While a render runs, the game clock follows the frames drawn, the frames are NV12 when the
    // SDL GPU device draws them, and the program's end finishes the video.
    system::set_clock_hook(&video::frame_clock);
    video::set_nv12_frames_test([] { return render::running_kind() == render::RendererKind::Gpu; });
    standalone::set_settings_saver(&debug::save_developer_settings);
    standalone::set_video_finisher([] { return video::finish_video() != 0; });

    find_game_data(switches);
    const std::uint32_t copy = take_lock_and_instance(switches);

    const std::string log_path = run_entry::program_log_name(log_name, copy);
    const bool log_open = logfile::open_program_log(log_path);
    host_hooks::install({logfile::write_program_line, fatal::refuse});
    program_log::install(logfile::write_program_line);
    // A deletion the player asked for runs on the way out, once nothing is saved any more.
    saves::install_saved_data_deleter();
    if (auto line = run_entry::sharing_line(switches.instance, copy)) logfile::write_program_line(*line);
    if (const std::uint32_t step = system::frame_time_from_environment()) {
        system::set_fixed_frame_time(step);
        logfile::write_program_line(
            fmt::format("platform: the game clock moves on by {} ms a frame shown (ZELK_FRAME_MS)", step));
    }
    // The 2D switches (ZELK_2D_CHECK, ZELK_QUAD_CHECK, ZELK_2D_QUADS) are read here, once for the run.
    (void)gfx::draw2d::switches();
    standalone::install_panic_hook();
    if (auto path = logfile::program_log_path(); log_open && path) standalone::open_crash_sink(path->c_str());
    standalone::install_fault_handler();

    Owners& owners = build_owners();
    video::set_sound_sync([&owners] {
        audio::send_audio_command(*owners.audio, audio::sync_mark());
        (void)audio::wait_audio_drained(*owners.audio, 250'000'000);
    });
    owners::fill_slots(owners);
    install_menu_hooks();
    dev_window::install_dev_frame(owners);
    give_dialog_port(owners, switches);
    standalone::run_start_up(owners);
    standalone::end_with_text("start came to its end", 0);
}

}  // namespace zelk
