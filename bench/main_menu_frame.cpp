// The whole main-menu frame as the game draws it: the demo folder (with the front end's menu
// models) read as the start-up reads it, the screen opened on SDL's offscreen driver with the
// software renderer at 800 x 600, the main menu's loop run by the screen loop over the program's
// own services, and its frame (the window's events, the wash, the carousel turning its models,
// the caption step, which draws its box once the captions' ids are written, the items, the side
// panel, the frame shown) drawn again and again, reported as `frame_copies`: one frame in copies
// of the frame's 800 x 600 x 4 bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <span>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "frame_copies.hpp"
#include "draw_calls/fans/draw_noted_frame.hpp"
#include "game_data/cars_store.hpp"
#include "game_data/controllers.hpp"
#include "game_data/starting_car_lists.hpp"
#include "gfx/owner.hpp"
#include "gfx/screen/screen.hpp"
#include "install/steps/config_files.hpp"
#include "menu/front_end.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/screen/screen_loop.hpp"
#include "menu/screen/screen_world.hpp"
#include "owners/owners.hpp"
#include "shell/frame/frame_dump.hpp"
#include "shell/frame/frame_stats.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/menu_items/draw_menu_items.hpp"
#include "strings/language_text.hpp"
#include "system/font_setup.hpp"
#include "system/launch/launch_road.hpp"
#include "system/start/language_step.hpp"
#include "system/start/load_game_data.hpp"
#include "system/start/settings_step.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/demo/files/object_file.hpp"
#include "zelk/test/open_menu_screen.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::menu {
namespace {

constexpr std::string_view frames_drawn = "the benchmark's frames are drawn";

// The demo folder with the front end's menu models: crossed cards, each a height of its own.
test::DemoFolder menu_models_folder() {
    test::DemoFolder demo = test::demo_folder();
    for (std::uint32_t number = 601; number <= 640; ++number)
        demo.files.push_back({fmt::format("files/g/frnt/obj{:04}.ro3", number),
                              test::crossed_cards_object(26214, 8000 + static_cast<std::int32_t>(number % 10) * 6000),
                              test::FolderReader::object});
    return demo;
}

// Whether the screen picture's middle column holds lit pixels: the carousel's current model.
bool middle_model_shown() {
    shell::ScreenSlot& slot = shell::screen_slot();
    PoisonGuard hold(slot.lock);
    const std::span<const std::uint8_t> bytes = shell::screen_picture_bytes(slot.record);
    if (slot.record.frame_height == 0 || bytes.empty()) return false;
    const std::size_t pitch = bytes.size() / slot.record.frame_height;
    const std::size_t x = static_cast<std::size_t>(slot.record.frame_width) / 2;
    for (std::uint32_t y = 0; y < slot.record.frame_height; ++y) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, bytes.data() + y * pitch + x * 4, 4);
        if ((pixel & 0xFFFFFF) != 0) return true;
    }
    return false;
}

// What the start-up reads before the front end, in its order, and the screen it opens.
std::optional<std::string> start_up(Owners& owners) {
    auto refused = [](std::string_view step, const Status& status) -> std::optional<std::string> {
        if (status.ok()) return std::nullopt;
        return fmt::format("{}: {}", step, status.error().text);
    };
    language::set_thread_language(owners.language.get());
    game_data::place_starting_car_lists(*owners.players->car_lists);
    cars_store::give_cars_their_default_descriptions(owners);
    if (auto no = refused("the settings", settings::read_settings(owners))) return no;
    if (auto no = refused("the languages", install::config_files::load_languages(*owners.install_vars,
                                                                                  owners.system->scratch)))
        return no;
    if (auto no = refused("the installation", install::config_files::load_record(owners.system->scratch))) return no;
    if (auto no = refused("the language", language::load_language(owners))) return no;
    if (auto no = refused("the game data", system::load_game_data(owners))) return no;
    if (const ::testing::AssertionResult opened = test::open_menu_screen(owners); !opened) return opened.message();
    players_store::rebind_controllers(owners, *owners.input);
    return refused("the fonts", system::build_fonts(*owners.picture, owners.system->window_record));
}

void BM_MainMenuFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("ZELK_NO_ERROR_DIALOG", "1", 1);
    const test::TempDir folder;
    test::write_folder(folder.path(), menu_models_folder());
    const std::filesystem::path kept_path = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    Owners owners = owners::construct_owners();
    if (const std::optional<std::string> refused = start_up(owners)) {
        std::filesystem::current_path(kept_path);
        state.SkipWithError(refused->c_str());
        return;
    }
    FrontEndServices& services = front_end_services();
    const FrontEndServices kept_services = services;
    services.command_line_launch = &system::launch::launch_from_command_line;
    services.run_fn_list = &screens::run_fn_list;
    services.draw_menu_items = &screens::draw_menu_items;
    // Frames as fast as they are drawn: the pacing's sleep is not the frame's cost.
    const bool kept_headless = pacing::inputs().headless.exchange(true);

    // The main menu's loop as the front end runs it; its first frame after the opening one
    // draws the benchmark's frames, then ends the loop.
    ScreenWorld& world = screen_world();
    const ScreenWorld kept_world = world;
    world = default_screen_world();
    const ScreenWorld program = world;
    std::size_t drawn = 0;
    double drawing = 0;
    Status frames = ok();
    world.draw_screen_frame = [&](ScreenState& screen, bool first) -> Status {
        // The in-process opening leaves a quit in the offscreen window's events, which no run of
        // the game meets: the window is kept open for the frames.
        owners.system->window.quit.store(0);
        owners.system->window_record.closed = 0;
        if (first) return program.draw_screen_frame(screen, true);
        const std::uint64_t shown_before = shell::frame_counters().frames_shown.load();
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            frames = program.draw_screen_frame(screen, false);
            if (!frames) break;
            ++drawn;
        }
        drawing = bench::seconds_since(start);
        if (frames && shell::frame_counters().frames_shown.load() - shown_before != drawn)
            frames = Error::bad_input("a frame drawn but not shown");
        if (frames && !middle_model_shown()) frames = Error::bad_input("no carousel model in the frame's middle");
        return Error::recoverable(std::string(frames_drawn));
    };
    // A window closed ends the loop as an error, not the process.
    world.close_from_screen = [](LoopContext&) { throw std::runtime_error("the window was closed"); };
    LoopContext context = loop_context(owners, *owners.plain);
    std::optional<Result<std::pair<std::uint32_t, std::uint32_t>>> ran;
    std::string closed;
    try {
        ran = run_loop(main_menu_loop, context);
    } catch (const std::runtime_error& close) {
        closed = close.what();
    }
    world = kept_world;
    services = kept_services;
    pacing::inputs().headless.store(kept_headless);
    gfx::free_picture_buffer(owners.picture->gfx);
    draw_calls::fans::set_thread_recorder(nullptr);
    std::filesystem::current_path(kept_path);
    if (!closed.empty()) return state.SkipWithError(closed.c_str());
    if (!frames) return state.SkipWithError(frames.error().text.c_str());
    if (*ran || ran->error().text != frames_drawn)
        return state.SkipWithError(*ran ? "the main menu ended before its frames" : ran->error().text.c_str());
    state.counters["frame_copies"] = drawing / static_cast<double>(std::max<std::size_t>(drawn, 1)) /
                                     bench::frame_copy_seconds();
}
// One run of the main menu: its opening loads the folder's pictures and models once.
BENCHMARK(BM_MainMenuFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk::menu
