// The first player's details, controller and buttons pages run through their function lists over
// the menus' owners, with SDL's virtual gamepad as the player's controller: the details lists
// draw their panel with their item, the controller page enables its device items and draws with
// no lock held, the buttons page draws its rows, and a button pressed on the pad while a row's
// control is learned is given to that control in the player's profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <utility>

#include "game_data/players_store.hpp"
#include "gfx/typefaces/typefaces_game_text.hpp"
#include "input/controller_table.hpp"
#include "input/device_backend.hpp"
#include "input/profiles.hpp"
#include "menu/actions/perform_action.hpp"
#include "menu_state/menu_action.hpp"
#include "menu_state/menus_store.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/access.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "screens/steps/player_steps.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/platform/ffi/sdl_pads.hpp"
#include "zelk/platform/input/sdl_pads.hpp"
#include "zelk/test/drawing_sink.hpp"
#include "zelk/test/lexicon_room.hpp"
#include "zelk/test/locked_screen.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/action_words.hpp"

namespace zelk::screens {
namespace controller_pages_run_test {

constexpr std::uint16_t controller_entry_list = 293, controller_list = 56, buttons_list = 57;
constexpr std::uint32_t controller_menu = 12, buttons_menu = 13;
constexpr std::uint32_t screen_width = 800, screen_height = 600;

// Polling also lets SDL take in what was set on the virtual pad, so this is called after each
// change to the pad as well as to empty the queue.
void drain_events() {
    while (sdl::poll_event()) {
    }
}

// The list's number stands from bit 16 of the key up: list 56 is 56 << 16 = 3,670,016.
FnListKey list_key(std::uint16_t list) {
    return std::uint64_t{list} << 16;
}

// Sets up one virtual pad, one player who uses it and a blank locked screen. The input store, the
// player's record and the surface's lock and clip are put aside and given back, since they belong
// to owners that the steps under test read and write.
class ControllerPagesRun : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sdl::init_video());
        ASSERT_TRUE(sdl::start_pads());
        drain_events();
        const std::optional<std::int32_t> id = sdl::attach_virtual_pad("zelk pages pad", true);
        ASSERT_TRUE(id);
        pad = *id;
        drain_events();
        // The backend goes in after the pad is attached and before the devices are listed, so that
        // the list has the pad in it.
        input::install_backend(std::make_unique<input::SdlPads>());
        // This test's input store and player record go back when it ends.
        kept_input = std::exchange(owners.input, std::make_unique<input::InputStore>());
        kept_record = players_store::record(owners, 0);
        const std::vector<input::DeviceInfo> devices = input::store::list_devices();
        // Exactly one device, so devices[0] is the virtual pad. A real pad connected to the
        // machine stops the test here.
        ASSERT_EQ(devices.size(), 1u);
        ASSERT_TRUE(input::store::add_controller(*owners.input, devices[0]).value());
        owners.input->profile_list[0].store(0);
        // The record counts controllers from 1: this 1 is the entry at 0 of the controller table,
        // the one just added.
        system::owner::write(owners.players->players[0],
                             [](PlayerRecord& r) { r.set_u32(player_field::controller, 1); });

        // Text n reads as "T" and its number, so a drawn T1390 names the text id that was used.
        // The texts are written first and published afterwards.
        ASSERT_TRUE(string_table::write_lexicon_room(owners.language->strings, test::numbered_lexicon(1500, {})));
        string_table::publish_lexicon(owners.language->strings);
        gfx::GfxOwner& gfx = owners.picture->gfx;
        // The lock and clip are kept before the test's screen takes their place.
        kept_lock = gfx.surface.lock;
        kept_clip = gfx.surface.clip;
        // The typefaces that these pages draw with have to exist in the glyph store before a list
        // is run.
        ASSERT_TRUE(test::make_sink_typefaces(gfx.glyph_store, {36, 41, 42, 43, 51}).ok());
        // The screen is filled with 0, so a colour byte other than 0 is something a step drew.
        screen = test::lock_filled_screen(gfx, screen_width, screen_height, 32, 0);
        gfx.surface.locked = 1;
    }
    void TearDown() override {
        gfx::GfxOwner& gfx = owners.picture->gfx;
        gfx::register_locked_pixels(gfx::screen_pixels_handle, nullptr);
        gfx.surface.locked = 0;
        gfx.surface.lock = kept_lock;
        gfx.surface.clip = kept_clip;
        // The backend goes before the pad it reads is detached.
        input::install_backend(nullptr);
        // The kept store is null when SetUp stopped before the exchange. Moving it back then would
        // leave the owners without an input store.
        if (kept_input) owners.input = std::move(kept_input);
        players_store::set_record(owners, 0, kept_record);
        // pad is still -1 when SetUp failed before attaching. The check inside is an EXPECT, so a
        // failed detach does not skip the last drain.
        if (pad >= 0) {
            EXPECT_TRUE(sdl::detach_virtual_pad(pad));
        }
        drain_events();
    }

    Status run_list(std::uint16_t list, std::uint32_t menu) {
        // The loop store counts menus from 1, so menu 12 is written as 13.
        harness.menu.loop_store.write()->current_menu = menu + 1;
        return run_fn_list(owners, list_key(list));
    }
    std::uint8_t item_typeface(std::uint32_t menu, std::uint32_t n) {
        return menu::menus_store::menu_item(harness.menu.menus_store, static_cast<std::uint16_t>(menu), n)
            .value()
            ->read()
            ->typeface;
    }
    // Whether any pixel of the rectangle is drawn, and the screen cleared afterwards.
    bool inked(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
        // The read copies the bytes, so the screen can be replaced before the answer is returned.
        const std::vector<std::uint8_t> bytes = pool::read_lent_bytes(*screen, 0, screen->length, "the screen").value();
        bool any = false;
        // The right and bottom edges are left out. A pixel has four bytes and a row 800 pixels, so
        // (444, 213) starts at 4 * (213 * 800 + 444) = 683,376. The fourth byte of a pixel is not
        // looked at.
        for (std::uint32_t y = y0; y < y1; ++y)
            for (std::uint32_t x = x0; x < x1; ++x)
                for (std::uint32_t c = 0; c < 3; ++c) any = any || bytes[4 * (std::size_t{y} * screen_width + x) + c] != 0;
        // The clearing covers the whole screen, not just the rectangle: a second question about
        // the same drawing would find nothing.
        screen = test::lock_filled_screen(owners.picture->gfx, screen_width, screen_height, 32, 0);
        return any;
    }
    std::optional<options::document::Digital> accelerate_binding() {
        // The guard lives until the return, so the binding is copied under the profiles' lock. It
        // comes from the last profile of the first list, and is empty when the control is unbound.
        auto lists = owners.input->profiles.lock();
        return (*lists)[0].back().bindings.digital[2];
    }

    test::MenuScreenHarness harness;
    // Refers into the harness, so the harness has to be declared before it.
    Owners& owners = harness.owners;
    std::int32_t pad = -1;
    gfx::SharedPixels screen;
    std::unique_ptr<input::InputStore> kept_input;
    PlayerRecord kept_record;
    gfx::SurfaceLock kept_lock;
    gfx::ClipRect kept_clip{};
};

TEST_F(ControllerPagesRun, TheControllerAndButtonsPagesShowThePadAndLearnItsButton) {
    // Starts at another player, so the 0 read afterwards can be seen to come from the entry list.
    system::owner::write(harness.menu.events, [](EventStore& e) { e.current_player = 3; });
    ASSERT_TRUE(run_fn_list(owners, list_key(controller_entry_list)));
    EXPECT_EQ(system::owner::read(harness.menu.events, [](const EventStore& e) { return e.current_player; }), 0u);

    const Status controller = run_list(controller_list, controller_menu);
    ASSERT_TRUE(controller) << controller.error().text;
    // Typeface 42 is an enabled item's and 51 a dimmed one's.
    for (const std::uint32_t n : {3, 5, 6, 7}) EXPECT_EQ(item_typeface(controller_menu, n), 42) << n;
    EXPECT_EQ(item_typeface(controller_menu, 4), 51) << "a pad without rumble motors has no strength";
    // One row's height, 213 to 240. The call clears the screen too, so the buttons page below is
    // judged by its own drawing.
    EXPECT_TRUE(inked(444, 213, 800, 240)) << "the pad's name";

    const Status buttons = run_list(buttons_list, buttons_menu);
    ASSERT_TRUE(buttons) << buttons.error().text;
    EXPECT_TRUE(inked(440, 213, 800, 213 + 27 * 8)) << "the rows' bindings";

    // Row 5 of the first page is the accelerate control: learned from the pad's button 4.
    ASSERT_TRUE(menu::perform_action(harness.context, test::action_word(menu::ActionId::LearnRow, 5)));
    EXPECT_FALSE(accelerate_binding()) << "unbound while it is learned";
    // One run with the pad at rest comes between the start of the learning and the press, so the
    // button changes from up to down between two runs.
    ASSERT_TRUE(run_list(buttons_list, buttons_menu));
    ASSERT_TRUE(sdl::set_virtual_button(pad, 4, true));
    drain_events();
    // The expected button is taken from what the backend reports, because its bits need not follow
    // the pad's own numbering. With 0x10 the lowest set bit is 4, so the binding would be button
    // 4.
    const std::uint32_t pressed = input::backend_read(0).buttons;
    // With no bit set the count of trailing zeros would be 32, which is no button.
    ASSERT_NE(pressed, 0u);
    ASSERT_TRUE(run_list(buttons_list, buttons_menu));
    // 0 means that no control is being learned: the run that saw the press also ended the
    // learning.
    EXPECT_EQ(harness.menu.loop_store.read()->learning_control, 0u);
    EXPECT_EQ(accelerate_binding(), (options::document::Digital{options::document::Digital::Button,
                                                                static_cast<std::uint8_t>(std::countr_zero(pressed))}));
    ASSERT_TRUE(sdl::set_virtual_button(pad, 4, false));
    drain_events();
}

TEST_F(ControllerPagesRun, TheLearnedControlsPromptBlinksOnItsRow) {
    system::owner::write(harness.menu.events, [](EventStore& e) { e.current_player = 0; });
    // The action starts the learning of row 2, whose strip runs from 213 + 27 * 2 = 267 to 294.
    ASSERT_TRUE(menu::perform_action(harness.context, test::action_word(menu::ActionId::LearnRow, 2)));
    const std::uint32_t row_y = 213 + 27 * 2;
    // On, off and on again: the last round shows that the off round did not end the prompt. Each
    // check clears the screen, so a prompt from the round before cannot be taken for a new one.
    for (const std::uint8_t blink : {1, 0, 1}) {
        harness.menu.draw_work_store.write()->blink_slow = blink;
        ASSERT_TRUE(draw_learned_control_step(owners));
        EXPECT_EQ(inked(440, row_y, 800, row_y + 27), blink == 1) << int{blink};
    }
}

// A recording sink that, at each glyph, tries the controller table's lock and looks at the
// profiles' lock: a step that drew while holding either would be seen.
class LockWatchingSink final : public gfx::TextSink {
  public:
    LockWatchingSink(gfx::GlyphStore& store, input::InputStore& input) : recording_(store), input_(input) {}
    // These calls go on to the recording sink, so the step under test sees an ordinary text sink.
    gfx::GlyphStore& glyph_store() override { return recording_.glyph_store(); }
    gfx::GlyphStore& glyph_store_mut() override { return recording_.glyph_store_mut(); }
    bool keeps_typefaces() const override { return recording_.keeps_typefaces(); }
    gfx::KerningProfile kerning_profile() override { return recording_.kerning_profile(); }
    void set_kerning_profile(const gfx::KerningProfile& profile) override { recording_.set_kerning_profile(profile); }
    std::int32_t clip_right() override { return recording_.clip_right(); }
    Status draw_glyph(const gfx::GlyphRequest& request) override {
        // A lock that was free is given back at once. Kept, it would be counted as held at the
        // next glyph and would block the step when it next needs the table.
        if (input_.table_lock.try_lock()) input_.table_lock.unlock();
        else ++held_;
        // The profiles' lock is asked about and not taken. One glyph can add two to the count, so
        // the figure is good for comparing with 0 and not for counting glyphs.
        if (input_.profiles.held()) ++held_;
        return recording_.draw_glyph(request);
    }
    test::DrawingSink recording_;
    std::size_t held_ = 0;

  private:
    input::InputStore& input_;
};

TEST_F(ControllerPagesRun, TheControllerPanelDrawsWithNoLockHeld) {
    system::owner::write(harness.menu.events, [](EventStore& e) { e.current_player = 0; });
    harness.menu.loop_store.write()->current_menu = controller_menu + 1;
    // The sink watches the same input store that the step reads, otherwise its count would say
    // nothing about the step.
    LockWatchingSink sink(owners.picture->gfx.glyph_store, *owners.input);
    menu::MenuTexts places{harness.menu};
    const string_table::TextContext texts{owners.language->strings, &places};
    auto game_text = std::make_unique<gfx::GameTextBuffer>();
    // The context is put together by hand and the step called directly, which lets the watching
    // sink stand where the screen's own sink would be.
    DrawContext context{texts, *game_text, harness.menu.text_buffers.text, sink, 0};
    const Status drawn = draw_player_controller(owners, context);
    ASSERT_TRUE(drawn) << drawn.error().text;
    const auto texts_drawn = sink.recording_.texts();
    // Without any text drawn the count of held locks would be 0 for no reason.
    ASSERT_FALSE(texts_drawn.empty());
    const input::ControllerEntry entry = input::store::controller_table(*owners.input).at(0);
    // The name is a fixed run of bytes that ends at the first zero, or fills the whole field when
    // there is none.
    const std::string name(entry.name.begin(), std::find(entry.name.begin(), entry.name.end(), std::uint8_t{0}));
    ASSERT_GE(texts_drawn.size(), 4u);
    EXPECT_EQ(texts_drawn[0], (test::TextRecord{name, 444, 213, 41})) << "the controller's name";
    EXPECT_EQ(texts_drawn[1], (test::TextRecord{"T1390", 444, 240, 41})) << "a gamepad's kind";
    // Rows are 27 apart, so 348 is five rows below the name: 213 + 27 * 5.
    EXPECT_EQ(texts_drawn[3], (test::TextRecord{"T1395", 444, 348, 41})) << "the profile's button pictures: automatic";
    EXPECT_EQ(sink.held_, 0u) << "every lock was given back before the drawing";
}

// The details pages' lists: 31 (opcode 34) and 32 (opcode 1) draw the same panel and set item 9,
// 33 (opcode 2) item 8 without the level line; a refusal of the panel ends each list.
TEST_F(ControllerPagesRun, TheDetailsListsDrawThePanelWithTheirItem) {
    constexpr std::uint32_t details_menu = 52;
    system::owner::write(harness.menu.events, [](EventStore& e) { e.current_player = 0; });
    // The name slot must not be 0, which the panel refuses, as the end of this test shows.
    system::owner::write(owners.players->players[0], [](PlayerRecord& r) {
        r.set_u32(player_field::name_slot, 1);
        r.set_u32(player_field::nationality, 2);
        r.set_u32(player_field::team, 1);
        r.set_u32(player_field::level, 3);
    });
    owners.input->learning.lock()->panel_switch = 0;
    // Unlike inked, this copies the screen without clearing it, so the test clears it by hand
    // between the lists.
    const auto screen_bytes = [&] { return pool::read_lent_bytes(*screen, 0, screen->length, "the screen").value(); };

    // Read before the first list runs, to show that list 31 leaves item 8 as it was.
    const std::uint8_t item_8 = item_typeface(details_menu, 8);
    ASSERT_TRUE(run_list(31, details_menu));
    const std::vector<std::uint8_t> first = screen_bytes();
    EXPECT_EQ(item_typeface(details_menu, 9), 51) << "no controllers: the controller item dimmed";
    EXPECT_EQ(item_typeface(details_menu, 8), item_8) << "untouched";
    // Without a fresh screen the second panel would be drawn over the first, and the comparison
    // would hold even if list 32 drew nothing.
    screen = test::lock_filled_screen(owners.picture->gfx, screen_width, screen_height, 32, 0);
    ASSERT_TRUE(run_list(32, details_menu));
    EXPECT_EQ(screen_bytes(), first) << "player2_details draws player1_details' panel";

    screen = test::lock_filled_screen(owners.picture->gfx, screen_width, screen_height, 32, 0);
    ASSERT_TRUE(run_list(33, details_menu));
    EXPECT_EQ(item_typeface(details_menu, 8), 51);
    EXPECT_NE(screen_bytes(), first) << "without the level line";

    system::owner::write(owners.players->players[0], [](PlayerRecord& r) { r.set_u32(player_field::name_slot, 0); });
    // The same error from all three shows that each list hands on the panel's refusal.
    for (const std::uint16_t list : {31, 32, 33})
        EXPECT_EQ(run_list(list, details_menu).error().text, "a player without its name") << list;
}

// The axes page's list (301) and one axis's list (302) on the pad's six axes: every axis item
// enabled and its row drawn; the axis page's rows and its graph drawn onto the screen.
TEST_F(ControllerPagesRun, TheAxesPagesDrawThePadsAxes) {
    constexpr std::uint32_t axes_menu = 96, axis_menu = 97;
    system::owner::write(harness.menu.events, [](EventStore& e) { e.current_player = 0; });
    const Status axes = run_list(301, axes_menu);
    ASSERT_TRUE(axes) << axes.error().text;
    for (std::uint32_t n = 2; n <= 8; ++n) EXPECT_EQ(item_typeface(axes_menu, n), 42) << n;
    // The sixth row runs from 213 + 27 * 5 = 348 to 375.
    EXPECT_TRUE(inked(444, 213 + 27 * 5, 800, 213 + 27 * 6)) << "the sixth axis's row";

    harness.menu.loop_store.write()->axis_number = 3;
    const std::uint32_t kept_colour = owners.picture->gfx.palette[10];
    // White makes the bytes of a graph pixel 0xFF, which the two pixel checks below rely on.
    owners.picture->gfx.palette[10] = 0xFFFFFF;  // the graph's colour
    const Status axis = run_list(302, axis_menu);
    // The colour goes back before the assertion, which would leave the test on a failure and keep
    // the changed palette.
    owners.picture->gfx.palette[10] = kept_colour;
    ASSERT_TRUE(axis) << axis.error().text;
    // Taken before inked is called, since that clears the screen.
    const std::vector<std::uint8_t> bytes = pool::read_lent_bytes(*screen, 0, screen->length, "the screen").value();
    // The pixel is (250, 334), inside the top edge. Its first byte is at 4 * (334 * 800 + 250) =
    // 1,069,800.
    EXPECT_EQ(bytes[4 * (std::size_t{334} * screen_width + 250)], 0xFF) << "the graph's frame, top edge";
    EXPECT_EQ(bytes[4 * (std::size_t{434} * screen_width + 200)], 0xFF) << "the curve's start, bottom left";
    EXPECT_TRUE(inked(444, 183, 800, 330)) << "the axis's rows";
    // Player 4 has no record, and both lists have to refuse with the same words.
    system::owner::write(harness.menu.events, [](EventStore& e) { e.current_player = 4; });
    EXPECT_EQ(run_list(301, axes_menu).error().text, "no current player record");
    EXPECT_EQ(run_list(302, axis_menu).error().text, "no current player record");
}

}  // namespace controller_pages_run_test
}  // namespace zelk::screens
