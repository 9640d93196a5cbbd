/*
 * Carries the program from its opened window to its exit. The main loop waits for the window,
 * reopens screen and sound, prepares what depends on them, then runs either the installer or the
 * front end. The closing path is the other way out: it saves, sets the quit flag, starts the
 * shutdown worker and ends the program with a code. That flag ties the parts together, since the
 * waits here watch it and the closing path sets it. The shutdown steps run in a fixed order with
 * bounded waits, so that a stuck worker does not hold up the exit.
 */
#include "system/main_loop.hpp"

#include <algorithm>
#include <thread>

#include <fmt/format.h>

#include "discord/writer.hpp"
#include "draw_calls/frame_record/locked_pixels.hpp"
#include "fatal/report.hpp"
#include "files/open/open_files.hpp"
#include "gfx/screen_modes/try_screen_mode.hpp"
#include "install/installed/after_exit.hpp"
#include "install/installed/installed_folder.hpp"
#include "install/steps/config_files.hpp"
#include "logfile/game_log.hpp"
#include "menu/front_end.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "net/destroy.hpp"
#include "net/store.hpp"
#include "owners/loop_handles.hpp"
#include "owners/owners.hpp"
#include "race/credits/credits_race.hpp"
#include "saves/save_game_data.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/menu_items/draw_menu_items.hpp"
#include "screens/service_area/service_frames.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/window_follow.hpp"
#include "sound/requests.hpp"
#include "standalone/end.hpp"
#include "system/font_setup.hpp"
#include "system/installer/installer_road.hpp"
#include "system/launch/launch_road.hpp"
#include "system/locale_text.hpp"
#include "system/start/start_up.hpp"
#include "threading/workers.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/report_buffer.hpp"
#include "zelk/platform/ffi/sdl_message_box.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/sync/signal.hpp"
#include "zelk/platform/sync/workers.hpp"

namespace zelk::system {
namespace {

// White in the open screen's pixel layout, as the screen's opening described it.
std::uint32_t screen_white(const Owners& owners) {
    const shell::WindowRecord& window = owners.system->window_record;
    session::borrow_for_reading(window.screen_flag);
    session::ReadHold hold(window.screen_flag);
    // The masks are those of the screen open now, so the main loop asks for white only after it
    // has reopened the screen; a value packed for another layout could show as a different colour.
    const gfx::LayoutOfMasks layout = gfx::layout_of_masks(window.screen.masks, owners.picture->gfx.surface.known_layouts);
    return gfx::pack_colour(layout.layout, 0xFFFFFF);
}

void sleep_ms(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

constexpr std::string_view steps_name = "system::main_loop";

// The front end's road: the front end, the tune stopped, the game's data saved.
Status run_game(Owners& owners) {
    install::InstallVars& vars = *owners.install_vars;
    // Only a status of 0 is read in; a value set earlier stays.
    if (vars.status == 0) install::config_files::read_status(vars);
    vars.uninstall_requested = 0;
    // The slots are filled before the front end runs, because it calls back into this layer
    // through them.
    menu::FrontEndServices& services = menu::front_end_services();
    services.build_fonts = [](Owners& o) { return build_front_end_fonts(*o.picture, o.system->window_record); };
    services.release_fonts = [](Owners& o) { return release_glyph_store(o.picture->gfx.glyph_store); };
    services.command_line_launch = &launch::launch_from_command_line;
    services.run_fn_list = &screens::run_fn_list;
    services.event_race = &launch::event_race;
    services.draw_menu_items = &screens::draw_menu_items;
    services.service_frame = &screens::draw_service_screen_frame;
    services.fade_frame = &screens::draw_fade_frame;
    services.credits_race = [](Owners& o) {
        // Made anew for each credits race and gone when it returns, so nothing of the context is
        // kept between runs.
        race::LaunchContext context = launch::launch_context(o);
        return race::credits_race(context);
    };
    // The options and best times are written on every way out of the front end, a failed one too,
    // before its failure ends the program.
    const Status ran = menu::run_front_end(owners);
    menu::stop_tune_and_wait(owners);
    const Status saved = saves::save_game_data(owners);
    if (!ran.ok()) standalone::check_step(steps_name, ran.error());
    // A failed save returns here, so the best times' tables are removed only after they have been
    // saved.
    ZELK_TRY(saved);
    ZELK_TRY(saves::remove_tables(*owners.saves->best_times_store));
    return ok();
}

void free_picture_buffer(PictureOwner& picture) {
    // Asked twice: on entry, before anything is changed, and again after the buffer is reset,
    // before its bytes are counted out. A held block ends the program with code 1.
    auto refuse_held = [&] {
        if (picture.holding_block != 0) {
            standalone::end_with_text("gfx::free_picture_buffer refused: a memory list holding a block", 1);
        }
    };
    refuse_held();
    picture.picture_mode = 0;
    picture.picture_present = 0;
    picture.buffers[1].lock()->reset();
    refuse_held();
    auto counted = picture.counted_bytes.write();
    memory::count_out(*counted, &*counted);
}

void show_report_at_exit() {
    if (fatal::report_made()) {
        const auto& buffer = standalone::report_buffer();
        // The text ends at the first zero byte, or at the buffer's end if there is none.
        const auto end = std::find(buffer.begin(), buffer.end(), std::uint8_t{0});
        const std::string text(buffer.begin(), end);
        const bool short_report = (fatal::last_fatal_code() & fatal::short_report_bit) != 0;
        sdl::show_message_box(true, short_report ? "Rally" : "Rally: Guru Meditation", text);
    }
    // Written with or without a report, as the last step of the shutdown.
    logfile::write_line("END PROCESS", true, 2);
}

}  // namespace

Status load_jade_block(PictureOwner& picture) {
    auto& font = picture.gfx.glyph_store.jade.font;
    // Loaded into a copy, so that a file that cannot be opened or read, or is too long, leaves the
    // font as it was. The copy replaces it only after both checks.
    auto copy = font;
    files::LoadResult loaded = ZELK_TRY(files::load_into(picture.font_bundle, copy));
    if (!loaded.opened || !loaded.ok) return Error::fatal(jade_unreadable, "");
    // A count equal to the size is refused too: with a size of n, the largest count accepted is n
    // - 1.
    if (loaded.count >= copy.size()) return Error::fatal(jade_too_long, "");
    font = copy;
    return ok();
}

Status main_loop(Owners& owners) {
    SystemOwner& system = *owners.system;
    logfile::write_program_line("system::main_loop: runs");
    logfile::write_line("", true, 1);
    logfile::write_line("Entering main loop...", true, 1);
    auto leave = [] {
        logfile::write_line("Leaving main loop...", true, 1);
        logfile::write_program_line("system::main_loop: has come back");
        return ok();
    };
    // Hands a failure to the step check and tells the caller whether the step went well. Most
    // callers ignore the answer and go on to the next step; the sound requests use it to stop
    // early.
    auto hand_over = [](Status result) {
        if (!result.ok()) standalone::check_step(steps_name, result.error());
        return result.ok();
    };
    while (true) {
        // Quit is tested before readiness, so a window closed during the start leaves at once,
        // with neither screen nor sound reopened. Otherwise both flags must be set in the same
        // pass, and they are looked at again after 10 ms.
        if (system.window.quit.load() != 0) return leave();
        if (system.window.active.load() != 0 && system.window.key_thread.load() != 0) break;
        sleep_ms(10);
    }
    // The screen's own opening logs a failure and leaves the old screen (or none) in place.
    gfx::reopen_screen(owners.picture->gfx, owners.system->window_record);
    AudioOwner& audio = *owners.audio;
    // The whole list is built before the first request is sent, so the sound mode and the volume
    // are the values read at this point. The order counts: the tune is stopped before the sound is
    // reopened, the volume follows the reopening, and the wait for completion comes last.
    const sound::SoundRequest requests[] = {
        sound::request_of(sound::stop_tune_and_wait),
        audio::reopen_sound(audio.device.menu_sound_mode.load()),
        audio::sound_set(audio::ListKind::TenEntryList, 0, 0, 0),
        audio::master_volume(static_cast<std::int32_t>(audio.device.master_volume.load())),
        sound::request_of(sound::sync_and_wait),
    };
    for (const sound::SoundRequest& request : requests) {
        // The first failure drops the remaining requests, but not the steps after the loop.
        if (!hand_over(sound::sound_request(owners, request))) break;
    }
    audio.sounds_stopped = 0;
    hand_over(load_jade_block(*owners.picture));
    owners.picture->white = screen_white(owners);
    rebuild_locale_text(owners);

    install::InstallVars& vars = *owners.install_vars;
    // The uninstall request is read here because the front end's road clears it.
    if (install::needs_installing() || vars.uninstall_requested != 0) {
        hand_over(run_installer_road(owners));
    } else {
        Status played = run_game(owners);
        if (!played.ok()) standalone::check_step(steps_name, played.error());
        // With the quit flag already set only the log lines are left to write. The quit is
        // requested below when the installer's road was taken, or when the front end failed or
        // came back by itself.
        if (played.ok() && system.window.quit.load() != 0) return leave();
    }
    hand_over(threading::request_quit(owners));
    logfile::write_program_line("system::main_loop: has come back");
    return ok();
}

// The workers are waited for before the network session and the picture buffer are released, and
// the report box comes last.
void shut_down(Owners& owners) {
    standalone::announce_step("net::shut_down");
    net::NetStore& network = *owners.network;
    // The net receive worker stops handing messages over.
    network.race_networked.store(0);
    // Woken, a worker that sees the quit flag ends now rather than at its wait's deadline.
    if (const auto signal = network.receive_signal.read()) signal->set();
    // Bounded like the shutdown worker's own wait, so that a stuck worker cannot hang the exit.
    const std::uint32_t start = milliseconds(owners.system->clock);
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x100 it gives
    // 512 ms.
    while (sync::worker_busy(sync::WorkerKind::NetReceive) &&
           static_cast<std::uint32_t>(milliseconds(owners.system->clock) - start) < 3000) {
        sleep_ms(1);
        wait_slept(1);  // a fixed game clock runs out this bound too
    }
    // The shutdown worker ends the other workers and logs it; it gives up on them after 3 s, so
    // this wait is bounded too.
    sync::wait_for_shutdown_worker(4000);
    if (Status closed = net::destroy_dplay(network); closed.ok()) {
        // Released with its last holder, outside the session's lock.
        std::shared_ptr<net::SessionLayer> old;
        std::swap(old, *network.session.lock());
        // Dropped only once the session is destroyed; if that fails, the signal stays in the
        // store.
        network.receive_signal.write(nullptr);
    } else {
        standalone::check_step("net::shut_down", closed.error());
    }
    standalone::announce_step("gfx::free_picture_buffer");
    free_picture_buffer(*owners.picture);
    standalone::announce_step("install::run_after_exit");
    install::AfterExit after_exit;
    after_exit.report_made = fatal::report_made();
    Result<bool> started = install::run_after_exit(*owners.install_vars, after_exit);
    if (!started.ok()) {
        standalone::check_step("install::run_after_exit", started.error());
    } else if (started.value()) {
        // A started installed game ends the program here, ahead of the report step.
        standalone::end_with_text("the installed game was started.", 0);
    }
    standalone::announce_step("fatal::show_report_at_exit");
    show_report_at_exit();
}

void leave_on_close(Owners& owners) { leave_with(owners, "the game was closed", 0); }

void leave_with(Owners& owners, std::string_view why, int exit_code) {
    // A failed save is logged and does not stop the exit. When the saved data was deleted, the
    // failure is not logged either.
    if (Status saved = saves::save_game_data(owners); !saved.ok() && !standalone::saved_data_deleted()) {
        logfile::write_program_line(
            fmt::format("standalone: the game's data was not saved on closing: {}", saved.error().text));
    }
    // The exchange picks one starter: the caller that finds a value other than 1 starts the
    // shutdown worker, and a later one finds 1 and skips it. If the worker does not start, the
    // former value goes back, so the flag does not announce a shutdown that never began.
    const std::uint32_t was = owners.system->window.quit.exchange(1);
    if (was != 1) {
        Status started = sync::start_worker(sync::WorkerKind::Shutdown, &threading::start_record(owners));
        if (!started.ok()) {
            owners.system->window.quit.store(was);
            logfile::write_program_line(
                fmt::format("standalone: the shutdown thread did not start ({})", hex(started.error().code)));
        }
    }
    // The Discord writer ends first, so that its lines come before the last ones.
    discord::stop();
    logfile::write_program_line(fmt::format("system::main_loop: leaving ({})", why));
    standalone::end_with_text(why, exit_code);
}

// Gives the clock's time at the end of the wait, whether a key, the deadline or a quit ended it. A
// wait of 0 still takes the window's events and looks for a key once.
std::uint32_t wait_a_while(Owners& owners, std::uint32_t n) {
    ClockRecord& clock = owners.system->clock;
    shell::LoopHandles handles = owners::loop_handles(owners);
    const std::uint32_t start = milliseconds(clock);
    while (true) {
        // Each pass takes the window's events: a close during the wait sets the quit flag.
        shell::follow_window(handles);
        const bool key = input::take_last_key(handles.store) != 0;
        const std::uint32_t now = milliseconds(clock);
        if (key) return now;
        const std::uint32_t deadline = start + n;
        // The signed difference works across a clock wrap, as long as n is below 2^31. With start
        // 0xFFFFFFF0 and n 0x20 the deadline is 0x10: at 0xFFFFFFFA the difference is -22 and the
        // wait goes on, at 0x10 it is 0 and the wait ends.
        if (static_cast<std::int32_t>(now - deadline) >= 0 || owners.system->window.quit.load() != 0)
            return now;
        // The deadline is still ahead here, so the remainder is above 0; sleeping 10 ms at most
        // keeps keys and a close answered quickly.
        sleep_ms(std::min<std::uint32_t>(deadline - now, 10));
    }
}

}  // namespace zelk::system
