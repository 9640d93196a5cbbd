// The visual options screen's step over the owners: the chosen mode's text as the window's size
// or its ratio label, both pages' value columns from the settings in force, item 2 dimmed on
// every run, and the refusals that change nothing.
#include "screens/steps/visual_options_step.hpp"

#include <gtest/gtest.h>

#include <map>

#include "gfx/screen_modes/screen_sizes.hpp"
#include "menu_state/menus_store.hpp"
#include "menu_state/process_values.hpp"
#include "menu_state/static_menus.hpp"
#include "page_drawing_rig.hpp"
#include "render/display_options.hpp"
#include "render/frame_flags.hpp"
#include "render/reduced_frame.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "strings/language_text.hpp"
#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::test {
namespace visual_options_step_test {

// Counted from 0, whereas the loop store's current_menu counts from 1 and keeps 0 for no menu;
// hence the + 1 wherever a test makes a menu current.
constexpr std::uint16_t visual_menu = 90;

// Looks the wording up without a language owner, so the expectations follow the built-in texts
// instead of repeating them.
std::string added(strings::TextId id) {
    return language::added_text_of(nullptr, id);
}

// The process-wide settings the page reads, set for a test and put back after it.
struct PageSettings {
    // The member initialisers below have already saved the plain settings when this body runs. The
    // two sizes are saved here, in the same access that replaces them, so that the tests start
    // from an 800 x 600 window and no custom size.
    PageSettings() {
        gfx::with_screen_sizes([&](gfx::ScreenSizes& s) {
            kept_sizes = {s.kept_window_size, s.custom_size};
            s.kept_window_size = {1, 800, 600};
            s.custom_size = {};
        });
    }
    // Runs also when an ASSERT leaves a test early, so a changed setting does not reach the next
    // test in the process.
    ~PageSettings() {
        menu::graphics_page().store(page);
        render::render_scale_setting().store(scale);
        render::display_options().hud_box.store(hud_box);
        render::sharp_scaling_setting().store(sharp);
        sdl::window_mode().store(window_mode);
        gfx::with_screen_sizes([&](gfx::ScreenSizes& s) {
            s.kept_window_size = kept_sizes[0];
            s.custom_size = kept_sizes[1];
        });
    }
    std::uint8_t page = menu::graphics_page().load();
    std::uint32_t scale = render::render_scale_setting().load(), hud_box = render::display_options().hud_box.load();
    std::uint8_t sharp = render::sharp_scaling_setting().load(), window_mode = sdl::window_mode().load();
    std::array<gfx::SizeFlagged, 2> kept_sizes;
};

struct VisualRig {
    // Two modes with the second chosen, 800 x 600, which equals the window size PageSettings sets;
    // the mode's text therefore starts out as the window's. The other choices differ from each
    // other (window 1, kind 0) so that their texts can be told apart.
    VisualRig() {
        gfx::ScreenModes& modes = rig.owners->picture->gfx.modes;
        gfx::set_choice_record(modes, 0, {640, 480, 32, 0x321801});
        gfx::set_choice_record(modes, 1, {800, 600, 32, 0x321802});
        modes.choice_count = 2;
        modes.size_choice = 1;
        modes.window_choice = 1;
        modes.kind_choice = 0;
        modes.mipmapping = 1;
        rig.owners->screens->loop_store.write()->current_menu = visual_menu + 1;
    }
    // Item numbers count from 1. The item is returned as a copy, so one taken before a run can be
    // compared with the state after it.
    menu::MenuItem item(std::uint32_t number) {
        return *(*menu::menus_store::menu_item(rig.owners->screens->menus_store, visual_menu, number))->read();
    }
    // The glyphs are emptied first so that a test can tell what this run alone drew, such as
    // nothing at all after a refusal.
    Status run() {
        rig.sink.glyphs.clear();
        return screens::steps::draw_visual_options_on(*rig.owners, rig.context);
    }
    // The column's texts by their line (0 at y 139, 27 apart); a dimmed filter row draws none.
    std::map<int, std::string> column() {
        std::map<int, std::string> out;
        for (const TextRecord& t : rig.sink.texts()) {
            EXPECT_EQ(t.x, 465) << t.text;
            EXPECT_EQ((t.y - 139) % 27, 0) << t.text;
            out[(t.y - 139) / 27] = t.text;
        }
        return out;
    }

    // Declared before the rig, so the settings are saved before the rig is built and put back only
    // after it is destroyed.
    PageSettings settings;
    PageDrawingRig rig;
};

TEST(VisualOptionsStep, TheDetailPageShowsTheSwitchesTheModeAndTheWindowMode) {
    VisualRig v;
    sdl::window_mode().store(5);
    menu::graphics_page().store(0);
    {
        // The inner block ends this write access before run() works on the same owners.
        auto words = v.rig.owners->screens->options_store.write();
        (*words)[4] = 1, (*words)[7] = 0, (*words)[8] = 1, (*words)[9] = 2, (*words)[10] = 0;
    }
    {
        // Values unlike the ones the step leaves, so the 51 and 1 checked below can only come from
        // the run itself.
        auto card = (*menu::menus_store::menu_item(v.rig.owners->screens->menus_store, visual_menu, 2))->write();
        card->typeface = 42;
        card->passed_over = 0;
    }
    const Status drawn = v.run();
    ASSERT_TRUE(drawn) << drawn.error().text;
    // The card 911 + the window choice, the mode, the buffering 913 + the kind choice, the
    // mipmapping, then the options' five: lens flare, reflections, shadows, texture, headlights.
    EXPECT_EQ(v.column(), (std::map<int, std::string>{{0, "T912"},
                                                      {1, "800 x 600 (window)"},
                                                      {2, "T913"},
                                                      {3, "T1390"},
                                                      {4, "T1390"},
                                                      {5, "T1389"},
                                                      {6, "T919"},
                                                      {7, "T917"},
                                                      {8, "T916"},
                                                      {9, added(0x20E4)}}));
    // The step writes the dimming into the stored menu item, not just into the drawing.
    EXPECT_EQ(v.item(2).typeface, 51u);
    EXPECT_EQ(v.item(2).passed_over, 1);
    // The text id of item 19 tells which page's items the step put into the shared menu: 8668
    // here, 8381 on the further page.
    EXPECT_EQ(v.item(19).text, 8668u) << "the first page's items";

    // Another size than the window's: its ratio, or the custom text for the custom size.
    gfx::with_screen_sizes([](gfx::ScreenSizes& s) { s.kept_window_size = {1, 1024, 768}; });
    // 1024 x 768 has the same 4:3 shape as the chosen 800 x 600, so it is the size and not the
    // ratio that decides whether the window text is used.
    ASSERT_TRUE(v.run());
    EXPECT_EQ(v.column().at(1), "800 x 600 (4:3)");
    // The custom size now equals the chosen mode and the window still does not; the custom text
    // then takes the place of the ratio label.
    gfx::with_screen_sizes([](gfx::ScreenSizes& s) { s.custom_size = {1, 800, 600}; });
    ASSERT_TRUE(v.run());
    EXPECT_EQ(v.column().at(1), added(0x20E5) + " 800 x 600");
}

TEST(VisualOptionsStep, TheFurtherPageShowsTheGraphicsSettings) {
    VisualRig v;
    menu::graphics_page().store(1);
    render::render_scale_setting().store(100);
    render::display_options().hud_box.store(7);
    render::sharp_scaling_setting().store(1);
    ASSERT_TRUE(v.run());
    // A copy that is not const, because operator[] adds an empty text for a line that was not
    // drawn. A missing line thus fails the comparisons below, and the frame limit's check for a
    // text that is not empty as well.
    std::map<int, std::string> shown = v.column();
    EXPECT_EQ(shown[0], added(0x202A)) << "rain and snow on without a settings text";
    EXPECT_FALSE(shown[1].empty()) << "the frame limit";
    EXPECT_EQ(shown[2], "100 %");
    EXPECT_EQ(shown[3], "21:9");
    EXPECT_EQ(shown[6], added(0x202A)) << "sharp scaling";
    EXPECT_EQ(v.item(19).text, 8381u) << "the further page's items";
    EXPECT_EQ(v.item(2).passed_over, 1);

    render::display_options().hud_box.store(0);
    render::sharp_scaling_setting().store(0);
    ASSERT_TRUE(v.run());
    shown = v.column();
    EXPECT_EQ(shown[3], added(0x20E3));
    EXPECT_EQ(shown[6], added(0x202B));
}

TEST(VisualOptionsStep, NoMenuOrAOneItemMenuIsRefusedWithNothingChanged) {
    VisualRig v;
    menu::MenuOwner& menus = *v.rig.owners->screens;
    // menu_count serves as "none found": the search stops at the first menu with a single item,
    // and the ASSERT_LT below ends the test if there is none.
    std::uint16_t one_item = menu::menu_count;
    for (std::uint16_t m = 0; m < menu::menu_count && one_item == menu::menu_count; ++m)
        if (menu::menus_store::menu_items(menus.menus_store, m).size() == 1) one_item = m;
    ASSERT_LT(one_item, menu::menu_count);
    const menu::MenuItem before = v.item(2);
    // Reads the store anew at each call, so the same lambda gives the value before and after the
    // refused runs.
    const auto sole_item = [&] { return (*menu::menus_store::menu_item(menus.menus_store, one_item, 1))->read()->typeface; };
    const std::uint32_t sole_before = sole_item();
    // The step needs a current menu and, in it, an item 2 to dim. Current menu 0 breaks the first
    // need; one_item + 1 makes the one-item menu current and breaks the second.
    for (const auto& [current, refusal] : {std::pair<std::uint32_t, std::string_view>{0, screens::no_current_menu},
                                           {one_item + 1u, menu::menus_store::item_past_end}}) {
        menus.loop_store.write()->current_menu = current;
        const Status refused = v.run();
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, refusal);
        // The refusal has to come before the first draw, or part of a page would be left on the
        // sink.
        EXPECT_TRUE(v.rig.sink.glyphs.empty());
    }
    // Both menus are checked, since a step that dimmed before it had made its checks could have
    // written to either.
    EXPECT_EQ(v.item(2).typeface, before.typeface);
    EXPECT_EQ(v.item(2).passed_over, before.passed_over);
    EXPECT_EQ(sole_item(), sole_before);
}

}  // namespace visual_options_step_test
}  // namespace zelk::test
