// The installer's pages over the game's own window on SDL's dummy screen: keys and typed text
// go through SDL's event queue and the window pump, the texts come from a published lexicon and
// are drawn and measured with the fonts built from synthetic sheets.
#include "system/installer/installer_window_host.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

#include "gfx/screen/screen.hpp"
#include "gfx/screen_modes/list_primary_modes.hpp"
#include "gfx/screen_modes/try_screen_mode.hpp"
#include "in_folder.hpp"
#include "install/pages/installer.hpp"
#include "shell/window/window_follow.hpp"
#include "system/font_setup.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/core/gfx/frame_limit.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/test/font_sheets.hpp"
#include "zelk/demo/files/glyph_records.hpp"
#include "zelk/test/lexicon_room.hpp"
#include "zelk/test/sdl_event_makers.hpp"

namespace zelk::install {
namespace {

namespace fs = std::filesystem;

// SDL scancodes of the keys the pages answer to.
constexpr std::int32_t sdl_return = 40, sdl_escape = 41, sdl_delete = 76, sdl_down = 81, sdl_up = 82, sdl_keypad_0 = 98;

sdl::Event key(std::int32_t scancode) {
    return test::key_event(scancode, true);
}
using test::typed_event;

// Plain lexicon entries "T0", "T1", ... for every id up to `count`.
void no_watch() {}

// Each time the pages wait for a key, the next scripted event goes into SDL's queue; once the
// script is done the window is closed, which ends the pages.
class ScriptedWindowHost : public WindowHost {
  public:
    using WindowHost::WindowHost;
    std::deque<sdl::Event> script;
    bool closed = false;

    void sleep_ms(unsigned) override {
        if (!script.empty()) {
            ASSERT_TRUE(sdl::push_event(script.front()));
            script.pop_front();
        } else if (!closed) {
            closed = true;
            sdl::Event close;
            close.kind = sdl::Event::Kind::WindowClosed;
            ASSERT_TRUE(sdl::push_event(close));
        }
    }
};

class InstallerWindow : public test::InFolder {
  protected:
    void SetUp() override {
        InFolder::SetUp();
        ASSERT_TRUE(sdl::init_video());
        shell::set_close_watch(no_watch);
        pacing::inputs().frame_limit = gfx::frame_limit_off;
        while (sdl::poll_event()) {
        }
        Owners& all = owners();
        all.system->window.quit.store(0);
        shell::WindowRecord& window = all.system->window_record;
        window.closed = 0;
        gfx::GfxOwner& gfx = all.picture->gfx;
        if (shell::screen_slot().record.state == shell::no_screen_yet) {
            window.processor_flag = 1;
            ASSERT_TRUE(gfx::list_primary_modes(gfx, window));
            ASSERT_TRUE(gfx::choose_screen_modes(gfx, window));
            gfx::reopen_screen(gfx, window);
            ASSERT_NE(shell::screen_slot().record.state, shell::no_screen_yet) << "the screen did not open";
        }
        // The palette sheet and the front end's fonts.
        test::write_front_end_fonts(dir);
        if (!gfx::read_picture_buffer(gfx, 1, 0, 1).ok()) {
            ASSERT_TRUE(gfx::allocate_picture_buffer(gfx).ok());
        }
        const Status fonts = system::build_fonts(*all.picture, window);
        ASSERT_TRUE(fonts) << debug_form(fonts.error());
        all.picture->install_palette.fill(0xFFFFFF);
        host = std::make_unique<ScriptedWindowHost>(all);
        ASSERT_TRUE(string_table::write_lexicon_room(host->strings(), test::numbered_lexicon(200)));
        string_table::publish_lexicon(host->strings());
    }
    void TearDown() override {
        (void)system::release_glyph_store(owners().picture->gfx.glyph_store);
        owners().system->window.quit.store(0);
        owners().system->window_record.closed = 0;
        InFolder::TearDown();
    }
    static Owners& owners() {
        static Owners& all = build_owners();
        return all;
    }
    InstallVars& vars() { return *owners().install_vars; }
    // The installer's bar glyphs, as the pages hold them from files\d\gfx\install.bun: two
    // halves of the bar, 200 pixels wide.
    void hold_bar_glyphs() {
        gfx::GlyphStore& store = owners().picture->gfx.glyph_store;
        const std::vector<std::int64_t> row(200, 0x00808080);
        const auto table = test::glyph_table({test::long_glyph(0, 0, {row}), test::long_glyph(0, 0, {row})});
        vars().glyph_table = gfx::hold_glyph_table(store, vars().glyph_slot).value();
        ASSERT_TRUE(gfx::write_glyph_source(store, vars().glyph_table, 0, table));
    }

    std::unique_ptr<ScriptedWindowHost> host;
};

TEST_F(InstallerWindow, TheUninstallQuestionAnswersTheKeysOfTheWindow) {
    vars() = InstallVars{};
    // The question opens on Cancel, the answer that keeps everything: up from it to "keep my saved data".
    host->script = {key(sdl_up), key(sdl_return)};
    const Status ran = installer(vars(), *host, uninstall_page);
    ASSERT_TRUE(ran) << debug_form(ran.error());
    EXPECT_EQ(vars().keep_saved_data, 1);
    EXPECT_TRUE(host->script.empty());
    EXPECT_FALSE(host->closed);
}

TEST_F(InstallerWindow, KeypadZeroTakesAScreenshotOnlyWhenScreenshotsAreOn) {
    ASSERT_EQ(shell::key_code_of(sdl_keypad_0), 82);
    fs::create_directories(dir.path() / "savedata/snapshot");
    for (const std::uint32_t on : {0u, 1u}) {
        SCOPED_TRACE(on);
        vars() = InstallVars{};
        owners().picture->gfx.screenshot_switch = on;
        host->script = {key(sdl_keypad_0), key(sdl_escape)};
        const Status ran = installer(vars(), *host, first_page);
        ASSERT_TRUE(ran) << debug_form(ran.error());
        EXPECT_FALSE(host->closed);
        const auto shots = std::distance(fs::directory_iterator(dir.path() / "savedata/snapshot"),
                                         fs::directory_iterator());
        EXPECT_EQ(shots, on);
        // The shot leaves the screen unlocked for the next frame.
        EXPECT_EQ(owners().picture->gfx.surface.locked, 0u);
    }
    owners().picture->gfx.screenshot_switch = 0;
}

TEST_F(InstallerWindow, TextsComeFromTheLexiconAndTheLanguageList) {
    vars() = InstallVars{};
    vars::set_languages(vars(), {{"English", "english"},
                                 {"Fran\xE7"
                                  "ais",
                                  "french"}});
    EXPECT_EQ(host->id_text(150), "T150");
    EXPECT_EQ(host->id_text(0x102C),
              "Fran\xE7"
              "ais");                      // the second listed language
    EXPECT_EQ(host->id_text(0x1030), "");  // past the list: an empty text
    // Every drive row is empty: its letter byte 0 and ":".
    EXPECT_EQ(host->id_text(0x1011), std::string("\0:", 2));
    EXPECT_EQ(host->id_text(0x102A), std::string("\0:", 2));
    // The fixed texts: the first is an accented letter, the section sign third; none is empty.
    EXPECT_EQ(host->id_text(0x1034), "\xE9");
    EXPECT_EQ(host->id_text(0x1036), "\xA7");
    for (std::uint16_t id = 0x1034; id <= 0x103F; ++id) EXPECT_FALSE(host->id_text(id).empty()) << id;
    // The menus' made texts are the menu owner's, as the backdrop's bottom line shows them.
    ASSERT_TRUE(owners().screens->text_buffers.area.write_at(0, std::string_view("area\0", 5), "the area").ok());
    ASSERT_TRUE(owners().screens->text_buffers.text.write_at(54, std::string_view("left\0", 5), "the text").ok());
    EXPECT_EQ(host->id_text(0x1000), "area");
    EXPECT_EQ(host->id_text(0x1002), "left");
    // A made text with no end in its places stops the program.
    ASSERT_TRUE(owners().screens->text_buffers.page_numbers.write_at(36, "9999", "a page number").ok());
    EXPECT_EXIT(host->id_text(0x1010), ::testing::ExitedWithCode(1), "");
    // The shared owners' menu texts as they were.
    menu::TextBuffers& texts = owners().screens->text_buffers;
    ASSERT_TRUE(texts.area.write_at(0, std::string_view("\0", 1), "the area").ok());
    ASSERT_TRUE(texts.text.write_at(54, std::string_view("\0", 1), "the text").ok());
    ASSERT_TRUE(texts.page_numbers.write_at(36, std::string_view("\0\0\0\0", 4), "a page number").ok());
}

// A typed text's fit is measured in the measuring slot as its measure gives it; a slot whose
// typeface holds no glyphs measures nothing, which is width 0 (the typed byte then fits).
TEST_F(InstallerWindow, ATypedTextsWidthIsItsMeasureAndAFailedMeasureIsNoWidth) {
    const Result<TextSize> measured = host->measure_text(36, "ab");
    ASSERT_TRUE(measured.ok());
    EXPECT_GT(measured->width, 0u);
    EXPECT_EQ(host->text_width(36, "ab"), measured->width);
    EXPECT_EQ(host->text_width(36, "ab"), measured->width) << "the slot's kept state measures the same again";
    gfx::Typeface& face = gfx::typeface_slot(owners().picture->gfx.glyph_store.typefaces, 36);
    const gfx::Typeface kept = face;
    face.glyph_table = 0;
    EXPECT_FALSE(host->measure_text(36, "ab").ok());
    EXPECT_EQ(host->text_width(36, "ab"), 0u);
    face = kept;
}

TEST_F(InstallerWindow, EscapeLeavesAndAClosedWindowEndsThePages) {
    struct Case {
        const char* name;
        std::deque<sdl::Event> script;
        bool closes;
    };
    for (Case& c : std::vector<Case>{{"escape on the main page", {key(sdl_escape)}, false},
                                     {"the window closed on the main page", {}, true}}) {
        SCOPED_TRACE(c.name);
        vars() = InstallVars{};
        owners().system->window.quit.store(0);
        owners().system->window_record.closed = 0;
        host->closed = false;
        host->script = c.script;
        const Status ran = installer(vars(), *host, first_page);
        ASSERT_TRUE(ran) << debug_form(ran.error());
        EXPECT_EQ(host->closed, c.closes);
        EXPECT_EQ(owners().system->window_record.closed != 0, c.closes);
        EXPECT_EQ(vars().installed_now, 0);
    }
}

TEST_F(InstallerWindow, AFolderTypedIntoTheDestinationPageIsInstalledInto) {
    ASSERT_EQ(shell::key_code_of(sdl_delete), 110);
    dir.write("src/zelk", "program");
    dir.write("src/files/d/gfx/jade.bun", "jade");
    dir.write("src/var/tov.cfg", "cfg");
    vars() = InstallVars{};
    vars::set_text(vars().source_folder, (dir.path() / "src").string() + "/");
    vars::set_text(vars().destination, "/somewhere/else");
    hold_bar_glyphs();
    // Install, then on the folder page: empty the field, type the folder, confirm.
    host->script = {key(sdl_return), key(sdl_delete), typed_event("ab"), key(sdl_return)};
    StepSeams seams;
    seams.space = [](const std::string&) { return std::optional<std::uint64_t>(std::uint64_t{1} << 40); };
    const Status ran = installer(vars(), *host, first_page, seams);
    ASSERT_TRUE(ran) << debug_form(ran.error());
    const fs::path installed = dir.path() / "ab";
    EXPECT_EQ(vars::text(vars().destination), "ab");
    EXPECT_EQ(vars().installed_now, 1);
    EXPECT_EQ(vars().status, 1);
    EXPECT_EQ(read("ab/zelk"), "program");
    EXPECT_TRUE(fs::is_regular_file(installed / "var/tov.cfg"));
    {
        std::lock_guard hold(shell::text_entry().lock);
        EXPECT_TRUE(shell::text_entry().typed_text.empty());
    }
    EXPECT_EQ(shell::copy_running().load(), 0);
    gfx::release_glyph_tables_at(owners().picture->gfx.glyph_store, vars().glyph_slot);
}

}  // namespace
}  // namespace zelk::install
