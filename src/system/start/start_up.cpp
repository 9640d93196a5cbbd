/*
 * Takes the game thread from ready owners through start-up, the main loop and shut-down.
 * run_start_up drives everything: it announces a step in the program log, runs it and passes a
 * failed Status to check_step, and the steps communicate through fields of the owners rather than
 * through return values. The order matters, because the start date feeds the seed and the game
 * log, the processor and version records feed the log's head, the loaded language bounds the
 * player count, and the network's signal has to exist before the workers start.
 */
#include "system/start/start_up.hpp"

#include <cpuid.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "fatal/refuse.hpp"
#include "game_data/controller_hooks.hpp"
#include "game_data/cars_store.hpp"
#include "game_data/starting_car_lists.hpp"
#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "gfx/screen_modes/list_primary_modes.hpp"
#include "install/installed/installed_folder.hpp"
#include "install/steps/config_files.hpp"
#include "logfile/game_log.hpp"
#include "net/steam/invitations.hpp"
#include "net/store.hpp"
#include "zelk/platform/sync/signal.hpp"
#include "owners/access.hpp"
#include "system/start/settings_step.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/game_proper.hpp"
#include "sound/requests.hpp"
#include "menu_state/recovery.hpp"
#include "drive/owned_launch.hpp"
#include "owners/owners.hpp"
#include "strings/language_text.hpp"
#include "standalone/end.hpp"
#include "standalone/process_arguments.hpp"
#include "system/command_line/command_line.hpp"
#include "system/main_loop.hpp"
#include "system/start/language_step.hpp"
#include "system/start/load_game_data.hpp"
#include "system/start/start_steps.hpp"
#include "threading/workers.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/report_buffer.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/platform/ffi/sdl_message_box.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk {
namespace {

// The random words' seed on a fixed game clock, in place of the start date's.
constexpr std::uint32_t fixed_clock_seed = 0x2A5F3C19u;

// When instance_path gives no value, the game path itself is translated to a host path.
std::string host_of(std::string_view game_path) {
    return files::host_path(shell::instance_path(game_path).value_or(std::string(game_path)));
}

// Without a NUL the view covers the whole array. It points into the array, so it must not outlive
// it.
template <std::size_t N>
std::string_view up_to_nul(const std::array<char, N>& room) {
    return {room.data(), static_cast<std::size_t>(std::find(room.begin(), room.end(), '\0') - room.begin())};
}

// Does nothing while the game still needs installing. Otherwise each missing folder is made
// together with its parents, and a failure is only logged, so start-up goes on without that
// folder.
void make_savedata_folders() {
    if (install::needs_installing()) return;
    for (std::string_view game_path :
         {"savedata\\savegame", "savedata\\carsetup", "savedata\\snapshot", "savedata\\replay"}) {
        const std::string host = host_of(game_path);
        std::error_code error;
        // The error_code overloads report failure without throwing. A path that cannot be examined
        // counts as missing here, and create_directories then sets the error that is logged.
        if (std::filesystem::is_directory(host, error)) continue;
        std::filesystem::create_directories(host, error);
        if (error) {
            logfile::write_program_line(
                fmt::format("standalone: the folder {} cannot be made: {}", game_path, error.message()));
        } else {
            logfile::write_program_line(fmt::format("standalone: made the folder {}", game_path));
        }
    }
}

// The three sizes have to keep their order: the picture's 1,920,000 bytes fit in the 1,923,200
// given to take_block, and those fit in the 1,925,056-byte block. Changing one means checking the
// other two.
Status allocate_picture_buffer(PictureOwner& picture) {
    picture.picture_size = 1'920'000;
    memory::Block block(1'925'056, 0);
    picture.picture_generation.fetch_add(1);
    // Ownership of the block moves into the picture owner's second buffer slot; picture_present is
    // raised only after that.
    memory::take_block(picture.counted_bytes, picture.buffers[1], 1'923'200, std::move(block));
    picture.picture_present = 1;
    return ok();
}

void set_component_format(Owners& owners) {
    PictureOwner& picture = *owners.picture;
    // One byte per component, the first in the lowest byte; together the four masks cover all 32
    // bits without overlap.
    picture.masks = {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u};
    picture.layout = {0, 8};
    // The window the main loop opens is the active one and has the focus until its focus events
    // say otherwise (the window's follow step keeps the focus from then on); "the key thread
    // runs" is the input thread's own, set as it starts.
    WindowFlags& window = owners.system->window;
    window.active.store(1);
    window.focus.store(1);
}

// Ends the program with code 0 after showing the text, so nothing placed after a call to it runs.
// A version text without a NUL is refused rather than read past its array.
[[noreturn]] void show_version(SystemOwner& system) {
    const auto& text = system.version_text;
    const auto end = std::find(text.begin(), text.end(), '\0');
    if (end == text.end())
        fatal::refuse("system::read_command_line", "the version without its end in its block");
    std::string shown(text.begin(), end);
    shown += "\t\r\n";
    // The text is written out, with its closing NUL, before the message box opens; a failed write
    // refuses and the box is not shown.
    if (Status kept = standalone::write_report_bytes(0, shown + '\0', "the version's text"); !kept.ok()) {
        fatal::refuse("system::read_command_line", kept.error().text);
    }
    sdl::show_message_box(false, "Rally", shown);
    standalone::end_with_text("the version was shown", 0);
}

}  // namespace

// run_start_up calls this before the step's work begins, so when a run stops early the last such
// line names the step it was in.
void standalone::announce_step(std::string_view step) {
    logfile::write_program_line(fmt::format("standalone: start calls {}", step));
}

void standalone::check_step(std::string_view what, const Error& error) {
    // A recoverable failure goes to the recovery notice, which goes back to the main menu when one
    // waits for it and otherwise ends the program with code 1: a failed step never ends as a run
    // that came to its end.
    if (error.kind == ErrorKind::Recoverable) menu::report_recovery(error.text);
    fatal::treat_error(what, error);
}

// Has to run after the language is loaded, because it reads language_number, and before the
// workers start, because the net receive worker sleeps on the signal made here.
void system::set_up_network(Owners& owners) {
    net::NetStore& network = *owners.network;
    // The signal the session layer sets when messages for this machine's player arrive, which the
    // net receive worker sleeps on.
    network.receive_signal.write(std::make_shared<sync::Signal>(true));
    // An invitation the player follows in the Steam client reaches the menus' screen loop.
    net::steam::hand_invitations_to_front_end();
    // The locale record's code byte (its ninth) of the loaded language.
    if (owners.language->language_number == 2)
        net::store::set_most_players(network, std::min<std::uint32_t>(net::store::most_players(network), 4));
}

// Takes one reading of the clock and splits it into local date fields. seed_from_date and
// format_start_date both work from this record, so the seed and the log describe the same moment.
void system::keep_start_time(SystemOwner& system) {
    timespec now{};
    tm local{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || localtime_r(&now.tv_sec, &local) == nullptr) {
        process::refuse("os::local_time", "the system gave no local time");
    }
    StartDate& date = system.start_date;
    date.weekday = static_cast<std::uint8_t>(local.tm_wday);
    date.day = static_cast<std::uint8_t>(local.tm_mday);
    // tm counts months from 0 and years from 1900, while the record holds the calendar's own
    // numbers, as the month table expects.
    date.month = static_cast<std::uint8_t>(local.tm_mon + 1);
    date.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    date.hour = static_cast<std::uint8_t>(local.tm_hour);
    date.minute = static_cast<std::uint8_t>(local.tm_min);
    // A leap second may arrive as 60; it is held at 59 to stay within an ordinary minute.
    date.second = static_cast<std::uint8_t>(std::min(local.tm_sec, 59));
    // Whole milliseconds, then tenths of those: 987,654,321 ns gives 987 and then 98, so the range
    // is 0 to 99.
    date.hundredths = static_cast<std::uint8_t>(now.tv_nsec / 1'000'000 / 10);
}

// Fills the processor record that system_report prints, and the window record's flag that the
// later screen-mode steps receive.
void system::detect_processor(SystemOwner& system) {
    ProcessorRecord& cpu = system.processor;
    // Stands as the family when CPUID offers no leaf beyond 0, since the function then returns
    // before reading leaf 1.
    cpu.family = 4;
    // Every x86-64 processor passes the check: the screen modes may be marked for 3D.
    system.window_record.processor_flag = 1;
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Leaf 0 returns the highest basic leaf in a and the vendor's twelve letters in b, d and c.
    __cpuid(0, a, b, c, d);
    if (a == 0) {
        auto scratch = system.scratch.write();
        scratch.bytes()[0] = 0x7F;
        scratch.bytes()[1] = 0x03;
        cpu.fpu_present = 1;
        return;
    }
    // The letters run through EBX, EDX, ECX, so d is copied before c; register order would
    // scramble the name.
    std::memcpy(cpu.vendor.data(), &b, 4);
    std::memcpy(cpu.vendor.data() + 4, &d, 4);
    std::memcpy(cpu.vendor.data() + 8, &c, 4);
    __cpuid(1, a, b, c, d);
    cpu.signature = a;
    // Bits 8 to 11 hold the base family: a signature of 0x000306A9 gives 6. The extended family
    // bits are not added.
    cpu.family = (a >> 8) & 15;
    cpu.fpu_present = 1;
    cpu.after_version = 0;
    // Set without testing leaf 1's feature bits. Entries 2 and 3 appear in the log as mmx= and
    // katmai=.
    cpu.features = {1, 1, 1, 1};
}

// The record describes the running kernel as uname names it. If uname fails, both strings stay
// empty, which gives three zero numbers and a text of a single blank.
void system::read_windows_version(SystemOwner& system) {
    utsname names{};
    std::string name, release;
    if (uname(&names) == 0) {
        name.assign(names.sysname, strnlen(names.sysname, sizeof names.sysname));
        release.assign(names.release, strnlen(names.release, sizeof names.release));
    }
    system.version = version_from_uname(name, release);
}

// Log level 0 skips the whole step, so the start-date text is then left unwritten. The date is
// formatted before the log is opened, so a date outside the name tables fails without starting a
// log.
Status system::start_game_log(SystemOwner& system) {
    if (logfile::log_level() == 0) return ok();
    std::string date = ZELK_TRY(format_start_date(system.start_date));
    logfile::start_log();
    system.start_date_text.fill('\0');
    // The text carries its own line end and NUL. "Wednesday 31st September 2026 23:59:59.99" is 41
    // characters, 44 with these three, which fits the 80-byte room.
    ZELK_TRY(write_log_buffer(system.start_date_text, 0, date + "\r\n" + '\0'));
    system_report(system);
    return ok();
}

// Reads records that earlier steps filled: the start-date text, the processor and the version.
// Pieces written with end_line false are continued by the next item, so one printed line is often
// built from several calls.
void system::system_report(SystemOwner& system) {
    auto item = [](std::string_view text, bool end_line) { logfile::write_line(text, end_line, 1); };
    const ProcessorRecord& cpu = system.processor;
    const VersionRecord& version = system.version;
    item("Log started", false);
    item(up_to_nul(system.start_date_text), true);
    item(up_to_nul(system.version_tag), true);
    item("cpu=", false);
    item(fmt::format("{}", cpu.family), false);
    item(fmt::format("{:08X}", cpu.signature), false);
    item(up_to_nul(cpu.vendor), true);
    const std::pair<std::string_view, std::uint32_t> words[] = {
        {"fpu=", cpu.fpu_present},    {"mmx=", cpu.features[2]},          {"amdk3d=", cpu.amdk3d},
        {"katmai=", cpu.features[3]}, {"machinetype=", cpu.machine_type},
    };
    for (auto [name, value] : words) {
        item(name, false);
        item(fmt::format("{}", value), true);
    }
    item("platform=", false);
    // Only the low 16 bits of the build number are printed: 70000 would show as 4464.
    for (std::uint32_t value : {version.platform, version.major, version.minor, version.build & 0xFFFF}) {
        item(fmt::format("{}", value), false);
    }
    item(up_to_nul(version.text), true);
    // Zeroed first, so a failing sysinfo call prints zeros rather than leftover stack contents.
    struct sysinfo memory {};
    sysinfo(&memory);
    // Sizes come in units of mem_unit, so the product is formed in 128 bits and capped just below
    // 4 GiB before the shift: 2 GiB prints 2097152, and 16 GiB prints the ceiling, 4194303.
    auto kib = [&](unsigned long size) {
        const unsigned __int128 bytes = static_cast<unsigned __int128>(size) * memory.mem_unit;
        return static_cast<std::uint32_t>(std::min<unsigned __int128>(bytes, 0xFFFFFFFFu)) >> 10;
    };
    const std::pair<std::string_view, std::pair<unsigned long, unsigned long>> sizes[] = {
        {"ram avail/total:", {memory.freeram, memory.totalram}},
        {"swp avail/total:", {memory.freeswap, memory.totalswap}},
    };
    for (auto [name, pair] : sizes) {
        item(name, false);
        item(fmt::format("{}", kib(pair.first)), false);
        item(fmt::format("{}", kib(pair.second)), false);
        item("Kb", true);
    }
    struct statvfs disk {};
    // Stays -1 when statvfs fails or when the free space in KiB does not fit below 0xFFFFFFFF.
    std::int64_t free_space = -1;
    if (statvfs(".", &disk) == 0) {
        // The shift applies to the finished product, so bytes already holds KiB: 1,000,000 free
        // blocks of 4096 bytes give 4,000,000.
        const unsigned __int128 bytes = static_cast<unsigned __int128>(disk.f_bavail) * disk.f_frsize >> 10;
        if (bytes < 0xFFFFFFFFu) free_space = static_cast<std::int64_t>(bytes);
    }
    item("free space on partition=", false);
    item(fmt::format("{}", free_space), false);
    item("Kb", true);
    item("", true);
    item("", true);
}

// Rebuilds one command line from the program's path and the process arguments, then stores what
// its switches ask for in the owners that act on them.
Status system::read_command_line(Owners& owners) {
    std::vector<std::string> arguments;
    std::error_code error;
    // The link gives the executable's real path; if it cannot be read, the plain name takes its
    // place so the line still begins with a program token.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    arguments.push_back(error ? std::string("zelk") : program.string());
    for (const std::string& argument : process_arguments()) arguments.push_back(argument);
    const std::string line = eight_bit_command_line(arguments);
    LetterSwitches switches = ZELK_TRY(read_letter_switches(line));
    // Counted in the 8-bit text and without quotes: /opt/my game/zelk is quoted for its blank but
    // has length 17.
    owners.system->program_length = static_cast<std::uint32_t>(switches.program_length);
    if (switches.audio_off) owners.audio->device.audio_off.store(1);
    if (switches.uninstall) owners.install_vars->uninstall_requested = 1;
    // Comes last because it does not return; the switches before -v are already stored by then.
    if (switches.show_version) show_version(*owners.system);
    return ok();
}

// Returns once shut_down has run. Several steps can end the process earlier: a refused settings
// text, the version switch, or a failure that check_step does not return from.
void standalone::run_start_up(Owners& owners) {
    SystemOwner& system = *owners.system;
    // This thread holds the language record: its added texts are read in the loaded language.
    language::set_thread_language(owners.language.get());
    for (auto& player : owners.players->players) {
        // The element's distance from the array's start plus one, so the first player gets number
        // 1.
        const std::uint32_t number = static_cast<std::uint32_t>(&player - owners.players->players.data()) + 1;
        system::owner::write(player, [&](PlayerRecord& record) { record.set_u32(24, number); });  // the name slot
    }
    game_data::place_starting_car_lists(*owners.players->car_lists);
    cars_store::give_cars_their_default_descriptions(owners);
    owners.picture->palette_sheet = 0x4800;
    owners.picture->screen_handle = 0xCD000000u;

    // A step's failure, handed over by its name.
    auto check = [](std::string_view what, Status result) {
        if (!result.ok()) check_step(what, result.error());
    };
    auto step = [&](std::string_view what, auto&& run) {
        // Announced before the work, so the log line exists even if the step does not come back.
        announce_step(what);
        // One wrapper serves both kinds of step: a void one is simply run, and one that returns a
        // Status has it checked.
        if constexpr (std::is_void_v<decltype(run())>) {
            run();
        } else {
            check(what, run());
        }
    };

    step("system::keep_start_time", [&] { system::keep_start_time(system); });
    // A run on a fixed game clock (ZELK_FRAME_MS) draws the same random words every time too.
    step("math::seed_random", [&] {
        std::array<std::uint32_t, 3>& random = owners.session->race.random_state;
        // All three words receive the same seed. random[0] is read as the current word before fill
        // overwrites it, and a nonzero fixed frame time replaces the date's seed with the
        // constant.
        random.fill(system::fixed_frame_time() != 0 ? fixed_clock_seed : math::seed_from_date(system.start_date, random[0]));
    });
    step("math::stir_random", [] {});
    step("system::detect_processor", [&] { system::detect_processor(system); });
    step("system::read_windows_version", [&] { system::read_windows_version(system); });
    announce_step("settings::read_settings");
    // Handled apart from step: any failure here ends the program with code 1, whatever its error
    // kind, instead of being sorted by check_step.
    if (Status read = settings::read_settings(owners); !read.ok()) {
        standalone::end_with_text(fmt::format("settings::read_settings refused: {}", read.error().text), 1);
    }
    // Placed after the processor and version steps, because the head of the log prints both
    // records.
    step("logfile::start_log", [&] { return system::start_game_log(system); });
    make_savedata_folders();
    step("system::read_command_line", [&] { return system::read_command_line(owners); });
    // From here on the game proper runs: a closed window is left through the loops' own paths.
    startup::mark_game_proper_started();
    step("install::config_files::load_languages",
         [&] { return install::config_files::load_languages(*owners.install_vars, owners.system->scratch); });
    step("install::config_files::load_record", [&] { return install::config_files::load_record(owners.system->scratch); });
    step("language::load_language", [&] { return language::load_language(owners); });
    step("system::load_game_data", [&] { return system::load_game_data(owners); });
    step("gfx::list_primary_modes",
         [&] { return gfx::list_primary_modes(owners.picture->gfx, system.window_record); });
    // Needs the language loaded above and has to precede start_workers, which starts the net
    // receive worker.
    step("net::set_up", [&] { system::set_up_network(owners); });
    game_data::install_controller_hooks();
    step("threading::start_workers", [&] { return threading::start_workers(owners); });
    step("sound::wait_for_commands", [&] { return sound::sound_request(owners, sound::request_of(sound::sync_and_wait)); });
    step("gfx::choose_screen_modes",
         [&] { return gfx::choose_screen_modes(owners.picture->gfx, system.window_record); });
    step("gfx::allocate_picture_buffer", [&] { return allocate_picture_buffer(*owners.picture); });
    step("gfx::set_component_format", [&] { set_component_format(owners); });
    step("system::main_loop", [&] { return system::main_loop(owners); });
    // Reached when the main loop has returned, and also after a failed one if check_step comes
    // back.
    system::shut_down(owners);
}

}  // namespace zelk
