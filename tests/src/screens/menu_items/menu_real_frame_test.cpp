// A synthetic menu run as a screen over a window the window system opened (SDL's offscreen
// driver, SDL's software renderer), with the program's own frame drawer, item drawing, window pump,
// keys and screenshot: the frame dumped to zelk_frame.raw holds each item's text at its place in
// its typeface and the highlighted item in the sink's own typeface, and the screenshot key on
// the screen writes a file that holds the same pixels (while the settings switch screenshots on).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "gfx/screen/screen.hpp"
#include "gfx/screen_modes/list_primary_modes.hpp"
#include "gfx/screen_modes/try_screen_mode.hpp"
#include "input/store.hpp"
#include "menu_state/menus_store.hpp"
#include "menu_state/static_menus.hpp"
#include "render/quads/switches.hpp"
#include "screens/menu_items/draw_menu_items.hpp"
#include "shell/frame/frame_dump.hpp"
#include "shell/frame/frame_stats.hpp"
#include "strings/language_owner.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/core/gfx/png_write.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"
#include "zelk/test/drawing_sink.hpp"
#include "zelk/test/fresh_program.hpp"
#include "zelk/test/lexicon_room.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/open_menu_screen.hpp"
#include "zelk/test/scoped_env.hpp"
#include "zelk/test/sdl_event_makers.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::screens {
namespace {

constexpr std::uint16_t options_menu = 49;  // a column of nine plain items
constexpr std::uint32_t plain_face = 42, lit_face = 45;
constexpr std::uint32_t first_text = 1000;  // item k shows "T{1000 + k}"
constexpr std::uint64_t frames_to_dump = 4;

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A dumped frame of 32-bit pixels, read through the screen's channel masks.
struct DumpedFrame {
    std::string bytes;
    std::uint32_t width = 0, height = 0;
    std::array<std::uint32_t, 4> masks{};  // blue, green, red, alpha

    std::uint32_t pixel(std::uint32_t x, std::uint32_t y) const {
        std::uint32_t word = 0;
        std::memcpy(&word, bytes.data() + (std::size_t{y} * width + x) * 4, 4);
        return word;
    }
    std::uint8_t channel(std::uint32_t word, std::size_t c) const {
        const std::uint32_t mask = masks[c];
        return mask == 0 ? 0 : static_cast<std::uint8_t>((word & mask) >> std::countr_zero(mask));
    }
    // The red channel of a pixel: the typefaces' colours are greys.
    std::uint8_t grey(std::uint32_t x, std::uint32_t y) const { return channel(pixel(x, y), 2); }
    std::vector<std::uint8_t> rgb_rows() const {
        std::vector<std::uint8_t> rows;
        rows.reserve(std::size_t{width} * height * 3);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                for (const std::size_t c : {2, 1, 0}) rows.push_back(channel(pixel(x, y), c));
        return rows;
    }
};

// The x of each lit pixel of row y from x0 on, up to 40 pixels.
std::vector<std::uint32_t> lit_from(const DumpedFrame& frame, std::uint32_t x0, std::uint32_t y) {
    std::vector<std::uint32_t> xs;
    for (std::uint32_t x = x0; x < std::min(frame.width, x0 + 40); ++x)
        if (frame.grey(x, y) != 0) xs.push_back(x);
    return xs;
}

// A temporary working folder for the frame dump and the screenshots, and the run's frame count
// and the thread's recorder put back, however the test ends.
struct FrameRun {
    test::TempDir dir;
    std::filesystem::path kept_path = std::filesystem::current_path();
    std::uint32_t kept_frame_count = run_entry::frame_count();
    FrameRun() { std::filesystem::current_path(dir.path()); }
    ~FrameRun() {
        run_entry::set_frame_count(kept_frame_count);
        draw_calls::fans::set_thread_recorder(nullptr);
        std::filesystem::current_path(kept_path);
    }
    FrameRun(const FrameRun&) = delete;
    FrameRun& operator=(const FrameRun&) = delete;
};

// The menu screen's owners on SDL's offscreen driver with the software renderer, in a frame run
// of its own (the drivers chosen before anything opens).
struct OffscreenMenu {
    struct SoftwareOffscreen {
        test::ScopedEnv env{"SDL_VIDEODRIVER", "offscreen"};
        SoftwareOffscreen() { env.set("SDL_RENDER_DRIVER", "software"); }
    } video;
    const FrameRun run;
    test::MenuScreenHarness h;
};

// The screen these tests open stays the process's (the game opens one for its run and keeps it),
// and its unfocused window would make SDL drop the virtual pads' events of the tests after them:
// each runs in a fresh program of its own.
void dumped_frame_and_screenshot() {
    OffscreenMenu menu;
    test::MenuScreenHarness& h = menu.h;
    Owners& owners = h.owners;
    gfx::GfxOwner& gfx = owners.picture->gfx;
    shell::WindowRecord& window = owners.system->window_record;
    ASSERT_TRUE(test::open_menu_screen(owners));
    gfx.screenshot_switch = 1;

    // The program's own frame, items, wash, lock, keys and screenshot; the rest the harness's.
    const menu::ScreenWorld program = menu::default_screen_world();
    menu::ScreenWorld& world = menu::screen_world();
    world.draw_screen_frame = program.draw_screen_frame;
    world.draw_menu_items = [](Owners& o, std::uint16_t menu) { return draw_menu_items(o, menu); };
    world.wash = program.wash;
    world.lock_screen = program.lock_screen;
    world.clear_screen_lock = program.clear_screen_lock;
    world.take_last_key = program.take_last_key;
    world.screen_screenshot = program.screen_screenshot;

    // The synthetic menu: its drawn items' records given plain texts in typefaces of the sink's.
    ASSERT_TRUE(test::make_sink_typefaces(gfx.glyph_store, {plain_face, lit_face}));
    ASSERT_TRUE(string_table::write_lexicon_room(owners.language->strings, test::numbered_lexicon(1100, {{0, ""}})));
    string_table::publish_lexicon(owners.language->strings);
    const menu::StaticMenu& shape = menu::static_menu(options_menu);
    const auto items = menu::menus_store::menu_items(h.menu.menus_store, options_menu);
    std::size_t drawn = 0;
    while (drawn < shape.items.size() && (drawn == 0 || shape.items[drawn].box_x != -1)) {
        auto item = items[drawn].write();
        item->look = 0;
        item->decoration = {2, 0, 0, 0};
        item->typeface = plain_face;
        item->lit_typeface = lit_face;
        item->text = first_text + static_cast<std::uint32_t>(drawn);
        ++drawn;
    }
    ASSERT_GE(drawn, 2u);
    // Its title label without a text: the sink has the items' two typefaces only.
    const std::uint32_t title_text_word = shape.first_label * menu::label_size + 12;
    ASSERT_TRUE(menu::menus_store::write_label_word(h.menu.menus_store, title_text_word, 0).ok());
    h.menu.menu_numbers[0] = options_menu;
    h.menu.entry_store.write()->no_blink = 1;  // the highlight steady at its phase 0
    h.menu.flow_store.write()->programs.fill(0xFFFFFFFFu);

    // The screenshot key waits in the window's events; the frames asked for end the run.
    ASSERT_TRUE(sdl::push_event(test::key_event(SDL_SCANCODE_KP_0, true)));
    ASSERT_TRUE(sdl::push_event(test::key_event(SDL_SCANCODE_KP_0, false)));
    run_entry::set_frame_count(
        static_cast<std::uint32_t>(shell::frame_counters().frames_shown.load() + frames_to_dump));
    test::TestLoop loop;
    loop.bindings.clear();
    const Result<menu::ScreenEnd> ran = h.run(loop.ready());
    const std::string raw = file_bytes(shell::frame_dump_name);
    const std::string shot = file_bytes("savedata/snapshot/001.png");

    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.error().text, "the window was closed") << "the dumped frame sets the quit switch";
    DumpedFrame frame{raw, window.screen.width, window.screen.height, window.screen.masks};
    ASSERT_EQ(raw.size(), std::size_t{frame.width} * frame.height * 4);
    const std::uint32_t current = h.menu.loop_store.read()->current_value;
    ASSERT_GE(current, 1u);
    ASSERT_LE(current, drawn);
    // The sink's own typeface: the highlight's palette blended at phase 0 (the lit face's colours).
    const std::uint8_t own_grey = frame.channel(gfx.glyph_store.blended_palette[1], 2);
    EXPECT_EQ(own_grey, lit_face + 1);
    for (std::size_t k = 0; k < drawn; ++k) {
        const menu::ItemDef& def = shape.items[k];
        SCOPED_TRACE(def.value);
        ASSERT_GE(def.text_x, 0);
        ASSERT_GE(def.text_y, 0);
        const auto x = static_cast<std::uint32_t>(def.text_x), y = static_cast<std::uint32_t>(def.text_y);
        // "T10kk": five one-pixel glyphs a pixel apart from the text's place, on its row.
        EXPECT_EQ(lit_from(frame, x, y), (std::vector<std::uint32_t>{x, x + 2, x + 4, x + 6, x + 8}));
        const bool lit = def.value == current;
        EXPECT_EQ(frame.grey(x, y), lit ? own_grey : plain_face + 1) << (lit ? "highlighted" : "plain");
        if (y > 0) {
            EXPECT_TRUE(lit_from(frame, x, y - 1).empty());
        }
    }
    // The screenshot: the same pixels as the dumped frame, written as the next file.
    ASSERT_FALSE(shot.empty()) << "no screenshot was written";
    const std::vector<std::uint8_t> expected = gfx::png_write(frame.width, frame.height, frame.rgb_rows());
    EXPECT_TRUE(shot == std::string(expected.begin(), expected.end()));
}

TEST(MenuRealFrame, TheDumpedFrameAndTheScreenshotHoldTheItemsTexts) {
    test::in_fresh_program(dumped_frame_and_screenshot);
}

// The settings' screenshot switch: off, the key on a menu screen writes no file; on, the next one.
void screenshot_key_by_the_switch() {
    OffscreenMenu menu;
    Owners& owners = menu.h.owners;
    ASSERT_TRUE(test::open_menu_screen(owners));
    const menu::ScreenWorld program = menu::default_screen_world();
    owners.picture->gfx.screenshot_switch = 0;
    ASSERT_TRUE(program.screen_screenshot(owners));
    EXPECT_FALSE(std::filesystem::exists("savedata/snapshot")) << "a screenshot with screenshots off";
    owners.picture->gfx.screenshot_switch = 1;
    ASSERT_TRUE(program.screen_screenshot(owners));
    EXPECT_TRUE(std::filesystem::exists("savedata/snapshot/001.png"));
}

TEST(MenuRealFrame, TheScreenshotKeyWritesAFileOnlyWhileScreenshotsAreOn) {
    test::in_fresh_program(screenshot_key_by_the_switch);
}

}  // namespace
}  // namespace zelk::screens
