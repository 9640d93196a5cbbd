// The main menu's carousel in real runs of the built game: the demo folder with its menu models
// 601 to 640 put by crossed cards (each kind as tall as its number says), the main menu's frame
// holding its models left, in the middle and right, and Right turning the next model into the
// middle; and the car carousel's step run directly over the demo folder's front-end scene on a
// screen of SDL's offscreen driver, its frame holding the demo folder's figures car in three
// places at rest and in a fourth while it turns, the view given the plain slot's camera words; the
// cars' pictures read again when the launch loads the front end's scene after a race. The demo
// folder's own menu models: every menu that draws models shows each in its badge (the carousels'
// middle model, the option screens' model of the lit item), and in the played game the main menu
// and the start-rally page hold their first model in the middle, Right turning the next one in.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <array>
#include <bit>
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "drive/owned_launch.hpp"
#include "game_data/cars_store.hpp"
#include "gfx/owner.hpp"
#include "gfx/screen/screen.hpp"
#include "gfx/screen_modes/list_primary_modes.hpp"
#include "gfx/screen_modes/try_screen_mode.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "program_run.hpp"
#include "render/quads/switches.hpp"
#include "scene/engine_tables_fill.hpp"
#include "scene/loading/car_list_reader.hpp"
#include "scene/loading/carousel.hpp"
#include "scene/loading/load_scene_objects.hpp"
#include "screens/steps/model_steps.hpp"
#include "shell/frame/frame_dump.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/core/race/car_model_table.hpp"
#include "zelk/demo/car_pictures.hpp"
#include "zelk/demo/menu_model_pictures.hpp"
#include "gfx/textures/upload_texture_picture.hpp"
#include "zelk/core/scene/menu_view.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/demo/menu_models.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/demo/files/object_file.hpp"
#include "zelk/test/open_menu_screen.hpp"
#include "zelk/test/pcx_colours.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/scoped_env.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace menu_carousel_test {

constexpr std::int32_t card_half_width = 26214;  // 0.4 m

// The models' half heights grow with the last digit of their number, so that the main menu's
// entries (615, 617, 629, 610 and 621) each show a height of their own.
constexpr std::int32_t card_half_height(std::uint32_t number) {
    return 8000 + static_cast<std::int32_t>(number % 10) * 6000;
}

DemoFolder carousel_folder() {
    DemoFolder demo = demo_folder();
    for (std::uint32_t number = 601; number <= 640; ++number) {
        FolderFile cards{fmt::format("files/g/frnt/obj{:04}.ro3", number),
                         crossed_cards_object(card_half_width, card_half_height(number)), FolderReader::front_end_object};
        const auto own = std::ranges::find(demo.files, cards.path, &FolderFile::path);
        if (own != demo.files.end())
            *own = std::move(cards);
        else
            demo.files.push_back(std::move(cards));
    }
    return demo;
}

// The models stand between the menu's title band and the row of its items along the bottom.
constexpr int models_top = 100, models_bottom = 500;

// The rows of picture column x whose pixel is lit, in a picture read by `lit`, where the models stand.
template <typename Lit>
std::set<int> lit_rows(int x, const Lit& lit) {
    std::set<int> rows;
    for (int y = models_top; y < models_bottom; ++y)
        if (lit(x, y)) rows.insert(y);
    return rows;
}

// The main menu's three places at rest: the entry before the current one on the left, the current
// one nearer in the middle, the next on the right (the placement's spacing over its depth through
// the menu's lens); a gap between each.
struct CarouselColumn {
    int x;
    const char* place;
};
constexpr CarouselColumn carousel_columns[] = {{158, "left"}, {400, "middle"}, {642, "right"}};
constexpr CarouselColumn carousel_gaps[] = {{60, "left of the left model"}, {740, "right of the right model"}};

TEST(MenuCarousel, TheMainMenuFrameShowsItsModelsInThreePlaces) {
    TempDir folder;
    write_folder(folder.path(), carousel_folder());
    RunOptions options;
    options.environment = {"ZELK_NO_ERROR_DIALOG=1", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                           "ZELK_FRAME_MS=33"};
    options.frames = 300;
    const ProgramRun run = run_program(folder.path(), {}, options);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string log = read_text(folder.path() / "zelk.log");
    ASSERT_NE(log.find("menu::play_films: done"), std::string::npos) << log;
    const std::string raw = read_text(folder.path() / "zelk_frame.raw");
    ASSERT_EQ(raw.size(), 800u * 600u * 4u) << log;
    // Lit: other than the backdrop's calm body, taken at the picture's left edge on its middle row.
    const auto pixel = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x)) * 4;
        return raw.substr(at, 3);
    };
    const std::string body = pixel(0, 300);
    const auto lit = [&](int x, int y) { return pixel(x, y) != body; };
    for (const CarouselColumn& c : carousel_columns) {
        const std::set<int> rows = lit_rows(c.x, lit);
        ASSERT_FALSE(rows.empty()) << "no model " << c.place;
        EXPECT_LT(*rows.begin(), 300) << c.place << ": the models stand about the screen's middle row";
        EXPECT_GT(*rows.rbegin(), 300) << c.place;
    }
    // Entry 0 (615) in the middle, nearer than its neighbours 621 and 617: the tallest.
    const std::size_t middle = lit_rows(400, lit).size();
    EXPECT_GT(middle, lit_rows(158, lit).size());
    EXPECT_GT(middle, lit_rows(642, lit).size());
    for (const CarouselColumn& gap : carousel_gaps) EXPECT_TRUE(lit_rows(gap.x, lit).empty()) << gap.place;
}

// The middle model's height on the screen: the span of lit rows of the picture's middle column
// where the models stand (the picture stands in the middle of the display).
std::size_t middle_height(const ScreenGrab& grab) {
    const std::uint32_t x = grab.width / 2, top = (grab.height - 600) / 2;
    // Lit: other than the backdrop's calm body, taken at the picture's left edge on its middle row.
    const std::uint32_t body = grab.at((grab.width - 800) / 2, top + 300) & 0xFFFFFF;
    std::set<int> rows;
    for (std::uint32_t y = top + models_top; y < top + models_bottom; ++y)
        if ((grab.at(x, y) & 0xFFFFFF) != body) rows.insert(static_cast<int>(y));
    return rows.empty() ? 0 : static_cast<std::size_t>(*rows.rbegin() - *rows.begin() + 1);
}

TEST(MenuCarousel, RightTurnsTheNextModelIntoTheMiddle) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), carousel_folder());
    PlayedGame game(display, folder.path(), {});
    MenuWalk walk(game);
    WALK(walk.wait("menu::main_menu_loop: takes keys"));
    // At rest, entry 0 (615) in the middle; then 617, 2 x 6,000 units taller, turned in once the
    // menu took Right.
    const ScreenGrab first = game.grab_until([](const ScreenGrab& g) { return middle_height(g) > 0; });
    ASSERT_TRUE(first.present()) << game.log();
    const std::size_t before = middle_height(first);
    WALK(walk.move("Right"));
    const ScreenGrab turned = game.grab_until([&](const ScreenGrab& g) { return middle_height(g) > before + 20; });
    EXPECT_TRUE(turned.present()) << "the middle model stayed " << before << " rows tall\n" << game.log();
}

// The car carousel drawn by its step on a screen the window system opened, in the demo folder as
// the working folder: the front end's scene loaded from it, the carousel holding five of the
// figures car (a box about its middle), placed as the car screens place it.
struct CarouselFrame {
    // The screen of SDL's offscreen driver, drawn by its software renderer.
    ScopedEnv env{"SDL_VIDEODRIVER", "offscreen"};
    TempDir folder;
    std::filesystem::path kept = std::filesystem::current_path();
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());

    CarouselFrame() {
        env.set("SDL_RENDER_DRIVER", "software");
        write_folder(folder.path(), demo_folder());
        std::filesystem::current_path(folder.path());
    }
    ~CarouselFrame() {
        gfx::free_picture_buffer(owners->picture->gfx);
        draw_calls::fans::set_thread_recorder(nullptr);
        std::filesystem::current_path(kept);
    }
    CarouselFrame(const CarouselFrame&) = delete;
    CarouselFrame& operator=(const CarouselFrame&) = delete;

    // The menu's screen opened and the front end's scene loaded over the folder, as the main menu
    // loads it.
    ::testing::AssertionResult load_front_end() {
        if (auto opened = open_menu_screen(*owners); !opened) return opened;
        if (const Status tables = scene::fill_engine_tables(*owners->session); !tables)
            return ::testing::AssertionFailure() << tables.error().text;
        if (const Status loaded = scene::load_owned_scene_objects(*owners, nullptr); !loaded)
            return ::testing::AssertionFailure() << loaded.error().text;
        return ::testing::AssertionSuccess();
    }

    // The lit rows of screen column x, read from the screen picture.
    // The screen's pixels from column x0 to x1 within `step` of each channel of a colour
    // (0xRRGGBB), and those lit at all.
    std::pair<std::size_t, std::size_t> painted(std::uint32_t colour, int step, int x0, int x1) const {
        shell::ScreenSlot& slot = shell::screen_slot();
        PoisonGuard hold(slot.lock);
        const std::span<const std::uint8_t> bytes = shell::screen_picture_bytes(slot.record);
        const std::size_t pitch = bytes.size() / slot.record.frame_height;
        std::size_t near = 0, lit = 0;
        for (std::uint32_t y = 0; y < slot.record.frame_height; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, bytes.data() + y * pitch + static_cast<std::size_t>(x) * 4, 4);
                pixel &= 0xFFFFFF;
                lit += pixel != 0 ? 1 : 0;
                bool close = true;
                for (int shift : {0, 8, 16})
                    close = close && std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) <= step;
                near += close ? 1 : 0;
            }
        return {near, lit};
    }

    std::set<int> lit_rows(int x) const {
        shell::ScreenSlot& slot = shell::screen_slot();
        PoisonGuard hold(slot.lock);
        const std::span<const std::uint8_t> bytes = shell::screen_picture_bytes(slot.record);
        const std::size_t pitch = bytes.size() / slot.record.frame_height;
        std::set<int> rows;
        for (std::uint32_t y = 0; y < slot.record.frame_height; ++y) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, bytes.data() + y * pitch + static_cast<std::size_t>(x) * 4, 4);
            if ((pixel & 0xFFFFFF) != 0) rows.insert(static_cast<int>(y));
        }
        return rows;
    }
};

constexpr std::uint32_t figures_car = 570;
constexpr std::array<std::int32_t, 4> car_screens_place{224192, -49152, 389120, 131072};

TEST(MenuCarousel, TheCarCarouselsStepDrawsTheCarInThreePlacesAndAFourthWhileTurning) {
    CarouselFrame frame;
    Owners& owners = *frame.owners;
    ASSERT_TRUE(frame.load_front_end());
    {
        auto carousel = owners.screens->carousel_store.write();
        carousel->record.count = 5;
        for (std::size_t e = 0; e < 5; ++e) carousel->record.entries[e] = figures_car;
        for (std::size_t w = 0; w < 4; ++w) carousel->record.placement[w] = car_screens_place[w];
        carousel->record.further[scene::carousel_position] = 2;
        carousel->record.further[scene::carousel_motion] = 0;
    }
    // The menu's view as a screen's opening resets it: square on at the origin.
    scene::reset_menu_view(*owners.session, *owners.plain);
    // At rest: the car before the current one on the left, the current one nearer in the middle,
    // the next on the right (the spacing over the depth through the menu's lens), none further.
    ASSERT_TRUE(screens::draw_car_carousel_step(owners));
    // The view record took the live plain slot's camera words: the fourth column of the view's
    // rotation, square on, is (0, 0, 0, 1); the composed matrix's first three rows end in 0.
    const std::array<std::uint32_t, 12> camera = owners.scene->menu_models.view.read()->camera;
    EXPECT_EQ(camera, scene::view_camera_words(*owners.plain));
    for (const std::size_t row : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(camera[row], 0u) << row;
    EXPECT_EQ(camera[7], std::bit_cast<std::uint32_t>(1.0f));
    draw_calls::fans::draw_noted_frame();
    // The tallest lit column between x0 and x1 (the car's box stands a little left of its place).
    const auto tallest = [&frame](int x0, int x1) {
        std::size_t most = 0;
        for (int x = x0; x < x1; x += 4) most = std::max(most, frame.lit_rows(x).size());
        return most;
    };
    const std::size_t middle = tallest(300, 500);
    ASSERT_GT(middle, 0u) << "no car in the middle";
    for (const auto& [x0, x1] : {std::pair{80, 260}, std::pair{540, 700}}) {
        const std::size_t side = tallest(x0, x1);
        EXPECT_GT(side, 0u) << "no car from x " << x0;
        EXPECT_LT(side, middle) << "the side cars stand further off, from x " << x0;
    }
    EXPECT_TRUE(frame.lit_rows(760).empty()) << "a fourth car at rest";
    // Half a turn on: the fourth car slides in at the right.
    owners.screens->carousel_store.write()->record.further[scene::carousel_motion] = static_cast<std::int32_t>(0x80000000u);
    ASSERT_TRUE(screens::draw_car_carousel_step(owners));
    draw_calls::fans::draw_noted_frame();
    EXPECT_FALSE(frame.lit_rows(760).empty()) << "no fourth car while turning";
}

// Every car model of the folder drawn once by the car screen's carousel step (five of the model's
// car in the carousel, the middle one looked at, at one turn of the clock): each shows its body in
// its own first paint, the colour of the roof of its first plate, over an eighth of what it lights
// (the wide bodies of models 32 and 33 take half their faces from plates another model wrote
// first, and show their own paint over some 18 %, the others over 35 %); a black or empty body (a
// model whose first plate held another model's mask, or whose faces the front end leaves out)
// fails.
TEST(DemoCarModels, EveryModelOfTheFolderDrawsItsBodyInItsOwnPaint) {
    namespace cm = race::car_models;
    CarouselFrame frame;
    Owners& owners = *frame.owners;
    ASSERT_TRUE(frame.load_front_end());
    const DemoFolder& demo = demo_folder();
    const demo::PlateCell roof = demo::car_plate_cell(demo::CarSide::roof);
    // The car screen's carousel (mode 13) over a list of five of the model's car: car n is model n
    // by the built-in descriptions, and the carousel shows the pictures of the cars in view.
    cars_store::give_cars_their_default_descriptions(owners);
    system::owner::write(owners.screens->events, [](EventStore& e) { e.carousel.list_kind = 0; });
    // The middle car turns with the clock: held still, every run draws each body at one turn.
    system::freeze_clock(owners.system->clock, system::clock_base);
    for (std::int32_t model = 0; model < static_cast<std::int32_t>(cm::model_count); ++model) {
        // The front end loads no pictures for model 30 (it shares model 31's object and plates).
        if (model == 30) continue;
        SCOPED_TRACE(fmt::format("model {}", model));
        std::string path = gfx::texture_picture_paths(static_cast<std::uint32_t>(cm::value(cm::first_plate, model)), false).picture;
        std::ranges::replace(path, '\\', '/');
        for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto plate = colour_rows(demo.file(path).bytes);
        const std::uint32_t paint = plate[roof.y0 + 4][roof.x0 + 4] & 0xFFFFFF;
        {
            auto carousel = owners.screens->carousel_store.write();
            carousel->record.kind = 13;
            carousel->record.count = 5;
            for (std::size_t e = 0; e < 5; ++e) carousel->record.entries[e] = static_cast<std::uint32_t>(cm::value(1, model));
            for (std::size_t w = 0; w < 4; ++w) carousel->record.placement[w] = car_screens_place[w];
            carousel->record.further[scene::carousel_position] = 2;
            carousel->record.further[scene::carousel_motion] = 0;
        }
        for (auto& list : owners.players->car_lists->store_lists) {
            auto entries = list.write();
            for (std::size_t e = 0; e < 5; ++e) (*entries)[e] = saves::car_lists::handle_base | static_cast<std::uint32_t>(model);
            (*entries)[5] = saves::car_lists::end_mark;
        }
        scene::reset_menu_view(*owners.session, *owners.plain);
        const Status drawn = screens::draw_car_carousel_step(owners);
        ASSERT_TRUE(drawn) << drawn.error().text;
        draw_calls::fans::draw_noted_frame();
        const auto [near, lit] = frame.painted(paint, 24, 300, 500);
        EXPECT_GT(lit, 2000u) << "no body in the middle";
        EXPECT_GT(near * 8, lit) << "the body is not in its paint " << std::hex << paint << std::dec << ": " << near << " of " << lit;
    }
}

// The launch's way back to the front end after a race (every texture released, then the front
// end's scene loaded again) reads the front end's pictures again: each car picture slot's system
// place holds the picture it held before the race. A screen drawn straight after it, such as the
// arcade's won car, shows its cars painted rather than blank.
TEST(MenuCarousel, TheFrontEndSceneLoadedAgainAfterARaceReadsTheCarsPicturesAgain) {
    CarouselFrame frame;
    Owners& owners = *frame.owners;
    ASSERT_TRUE(frame.load_front_end());
    const scene::TextureSlots& slots = owners.scene->texture_slots;
    const auto car_pictures = [&] {
        std::vector<std::int32_t> loaded;
        for (std::size_t s = scene::first_car_picture_slot; s < scene::first_car_picture_slot + 32; ++s) {
            const std::int32_t place = slots.system_places[s];
            loaded.push_back(place < 0 ? scene::no_texture : slots.loaded_pictures[static_cast<std::size_t>(place)]);
        }
        return loaded;
    };
    const std::vector<std::int32_t> before = car_pictures();
    ASSERT_NE(std::ranges::count(before, scene::no_texture), static_cast<std::ptrdiff_t>(before.size()))
        << "no car picture read at the front end's first load";
    const race::LaunchOps ops = drive::launch_ops(owners);
    ASSERT_TRUE(ops.release_textures());
    const Status again = ops.set_up_front_end_scene();
    ASSERT_TRUE(again) << again.error().text;
    EXPECT_EQ(owners.session->level.read()->front_end_loaded, 1u);
    EXPECT_EQ(car_pictures(), before);
}

// The badge colour of a menu model of the demo folder.
std::uint32_t badge_of(std::uint32_t model) {
    for (const demo::MenuModelLook& look : demo::menu_model_looks())
        if (look.model == model) return look.badge;
    ADD_FAILURE() << "no look for model " << model;
    return 0;
}

// Whether the pixel is within a few steps of the colour on each channel (both 0xRRGGBB).
bool near_colour(std::uint32_t pixel, std::uint32_t colour) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) > 6) return false;
    return true;
}

// Of the badges of `models`, the colour that covers most of the pixels `pixel_at` gives in the
// rectangle, when it covers at least `least` of every second pixel of every second row; none when
// no badge does.
constexpr std::uint32_t no_badge = 0xFFFFFFFF;
template <typename PixelAt>
std::uint32_t main_badge(std::span<const std::uint32_t> models, std::size_t least, int x0, int y0, int x1, int y1,
                         const PixelAt& pixel_at) {
    std::uint32_t best = no_badge;
    std::size_t most = least;
    for (const std::uint32_t model : models) {
        const std::uint32_t colour = badge_of(model);
        std::size_t covered = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) covered += near_colour(pixel_at(x, y), colour) ? 1 : 0;
        if (covered > most) best = colour, most = covered;
    }
    return best;
}

// The carousel of a menu's own models set up as the menu's opening sets it (its mode's
// programme), in the carousel store.
::testing::AssertionResult set_up_models(Owners& owners, std::uint8_t mode) {
    InlineSection<scene::CarouselRecord> record{owners.screens->carousel_store.read()->record};
    record.write()->kind = mode;
    scene::CarListReader cars = scene::car_list_reader(*owners.players);
    std::int32_t last_index = 0;
    scene::CarouselContext context{record, *owners.plain, cars, last_index};
    if (const Status set = scene::set_up_carousel(context, -1); !set) return ::testing::AssertionFailure() << set.error().text;
    owners.screens->carousel_store.write()->record = *record.read();
    return ::testing::AssertionSuccess();
}

// The menus that draw their own models, by carousel mode: the carousels (main menu, start rally,
// the players' count pages, the arcade's levels, network rally, the single rally's players) turn
// them, the option and review screens show the model of the lit item.
struct ModelMenu {
    std::uint8_t mode;
    bool carousel;
    const char* menus;
};
// The screen is not cleared between the draws: the lit items' models, which all stand in one place
// right of the middle, are drawn first, each over the one before, then the carousels, whose middle
// model stands clear of that place.
constexpr ModelMenu model_menus[] = {
    {7, false, "options"},       {8, false, "player details"},    {9, false, "information"},
    {10, false, "championship reviews"}, {15, false, "single rally review"}, {16, false, "arcade reviews"},
    {17, false, "in-game options"},      {19, false, "championship races review"}, {20, false, "championship end review"},
    {0, true, "main menu"},      {1, true, "start rally"},        {2, true, "players' count"},
    {5, true, "arcade levels"},  {6, true, "network rally"},      {21, true, "single rally's players"},
};

// Each model drawn as its menu draws it, over the demo folder's front-end scene: the middle of
// a carousel at each entry in turn, the lit item's model at each item; what is drawn is mostly the
// model's own badge (a model whose picture the menu does not show is drawn blank).
TEST(DemoMenuModels, EveryMenuThatDrawsModelsShowsEachInItsBadge) {
    CarouselFrame frame;
    Owners& owners = *frame.owners;
    ASSERT_TRUE(frame.load_front_end());
    system::freeze_clock(owners.system->clock, system::clock_base);
    const auto pixel_at = [](int x, int y) {
        shell::ScreenSlot& slot = shell::screen_slot();
        PoisonGuard hold(slot.lock);
        const std::span<const std::uint8_t> bytes = shell::screen_picture_bytes(slot.record);
        const std::size_t pitch = bytes.size() / slot.record.frame_height;
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, bytes.data() + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * 4, 4);
        return pixel & 0xFFFFFF;
    };
    for (const ModelMenu& menu : model_menus) {
        SCOPED_TRACE(menu.menus);
        ASSERT_TRUE(set_up_models(owners, menu.mode));
        const scene::CarouselRecord record = owners.screens->carousel_store.read()->record;
        const std::vector<std::uint32_t> models(record.entries.begin(), record.entries.begin() + record.count);
        for (std::uint32_t e = 0; e < record.count; ++e) {
            SCOPED_TRACE(fmt::format("entry {}: model {}", e, models[e]));
            scene::reset_menu_view(*owners.session, *owners.plain);
            Status drawn = ok();
            if (menu.carousel) {
                owners.screens->carousel_store.write()->record.further = {static_cast<std::int32_t>(e), 0};
                drawn = screens::draw_car_carousel_step(owners);
            } else {
                owners.screens->loop_store.write()->current_value = e + 1;
                drawn = screens::draw_kind_model_step(owners);
            }
            ASSERT_TRUE(drawn) << drawn.error().text;
            draw_calls::fans::draw_noted_frame();
            // The carousel's middle place, or the right half where the lit item's model stands.
            const std::uint32_t shown = menu.carousel ? main_badge(models, 1500, 330, 150, 470, 450, pixel_at)
                                                      : main_badge(models, 1500, 540, 150, 800, 450, pixel_at);
            EXPECT_EQ(shown, badge_of(models[e])) << std::hex << "shown: " << shown;
        }
    }
}

// The first model of the main menu and of the start-rally page, and the next: (entries 0 and 1 of
// carousel modes 0 and 1).
struct TurnedPage {
    const char* page;
    std::uint32_t first, next;
};
constexpr TurnedPage turned_pages[] = {{"main menu", 615, 617}, {"start rally", 609, 607}};

// The badge colour of `models` that covers most of the middle of the menu picture (in the middle
// of the display), none when no badge covers much of it.
std::uint32_t middle_badge(const ScreenGrab& grab, std::span<const std::uint32_t> models) {
    const int left = static_cast<int>(grab.width - 800) / 2, top = static_cast<int>(grab.height - 600) / 2;
    return main_badge(models, 1500, left + 330, top + 150, left + 470, top + 450, [&grab](int x, int y) {
        return grab.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) & 0xFFFFFF;
    });
}

TEST(DemoMenuModels, TheMainMenuAndTheStartRallyPageHoldTheirModelsAndRightTurnsTheNextIn) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    PlayedGame game(display, folder.path(), {});
    MenuWalk walk(game);
    WALK(walk.wait("menu::main_menu_loop: takes keys"));
    for (const TurnedPage& page : turned_pages) {
        SCOPED_TRACE(page.page);
        const std::array<std::uint32_t, 2> models{page.first, page.next};
        const ScreenGrab first = game.grab_until([&](const ScreenGrab& g) { return middle_badge(g, models) == badge_of(page.first); });
        ASSERT_TRUE(first.present()) << "no model " << page.first << " in the middle\n" << game.log();
        WALK(walk.move("Right"));
        const ScreenGrab turned = game.grab_until([&](const ScreenGrab& g) { return middle_badge(g, models) == badge_of(page.next); });
        ASSERT_TRUE(turned.present()) << "model " << page.next << " not turned into the middle\n" << game.log();
        // Back onto the first entry, and into the start-rally page from it.
        WALK(walk.move("Left"));
        if (&page == &turned_pages[0]) {
            WALK(walk.press("Return", "menu::start_rally_loop: takes keys"));
        }
    }
}

}  // namespace menu_carousel_test
}  // namespace zelk::test
