// The stage steps over the owners: the stage choices' titles, items, label word and second
// heading (opcodes 4 and 5), and the rally's stage list (opcode 42, list 48) on an 800 x 600
// screen of the graphics owner.
#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/screen/screen.hpp"
#include "menu_state/static_menus.hpp"
#include "owners/access.hpp"
#include "render/quads/switches.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/stages/stage_line.hpp"
#include "screens/stages/stage_reads.hpp"
#include "screens/steps/stage_steps.hpp"
#include "zelk/platform/pool/pool_bytes.hpp"
#include "zelk/test/drawing_sink.hpp"
#include "zelk/test/menu_screen.hpp"

namespace zelk::screens {
namespace stage_steps_test {

namespace rf = records::record_field;

// The built-in stage tables, each table's first record titled 700 + its slot.
void use_built_in_tables(Owners& owners) {
    system::owner::write(owners.system->stage_tables, [](records::StagesStore& store) {
        store = records::StagesStore{};
        records::build_stage_tables(store);
        for (std::uint32_t slot = 0; slot < records::stage_table_count; ++slot)
            records::stages_store::set_field(*records::stages_store::record_mut(store, {1, slot, 0}), rf::name_string,
                                             700 + slot);
    });
}

void choose(Owners& owners, std::uint32_t group, std::uint32_t stage, std::uint32_t entry) {
    system::owner::write(owners.screens->events, [&](EventStore& e) {
        e.stage_group = group;
        e.stage = stage;
        e.entry = entry;
    });
}

std::string second_heading(Owners& owners) {
    return *owners.screens->text_buffers.second_heading.read_text();
}
std::uint32_t first_item(Owners& owners, std::size_t field) {
    return menu::menus_store::menu_items(owners.screens->menus_store, owners.screens->menu_numbers[field])[0].read()->text;
}
std::uint32_t choice_label(Owners& owners, std::size_t field) {
    const std::uint16_t menu = owners.screens->menu_numbers[field];
    return *menu::menus_store::read_label_word(owners.screens->menus_store,
                                               (menu::static_menu(menu).first_label + 5u) * 20 + 16);
}
std::string error_text(const Status& status) {
    EXPECT_FALSE(status);
    return status ? std::string() : status.error().text;
}

TEST(StageChoiceSteps, TheStageChoicesTitles) {
    test::MenuScreenHarness h;
    Owners& owners = h.owners;
    use_built_in_tables(owners);
    // Group 0's first entry is rally table 6.
    choose(owners, 0, 0, 3);
    ASSERT_TRUE(set_stage_choice_titles(owners));
    EXPECT_NE(second_heading(owners).find(" 3/6: "), std::string::npos);
    EXPECT_EQ(first_item(owners, stage_choice_field), 832u);
    EXPECT_EQ(choice_label(owners, stage_choice_field), 706u);
    // The heading is written before the group is checked.
    choose(owners, 2, 0, 2);
    EXPECT_EQ(error_text(set_stage_choice_titles(owners)), group_past_title);
    EXPECT_NE(second_heading(owners).find(" 2/6: "), std::string::npos);
    EXPECT_EQ(first_item(owners, stage_choice_field), 832u);
    // The end mark of group 0's first list names no tables.
    choose(owners, 0, 6, 1);
    EXPECT_EQ(error_text(set_stage_choice_titles(owners)), no_choice_tables);
    choose(owners, 1, 0, 7);
    EXPECT_EQ(error_text(set_stage_choice_titles(owners)), end_mark_as_record);
}

TEST(StageChoiceSteps, TheCourseViewersTitles) {
    test::MenuScreenHarness h;
    Owners& owners = h.owners;
    use_built_in_tables(owners);
    // Group 1's first entry is rally table 5.
    choose(owners, 1, 0, 4);
    ASSERT_TRUE(set_course_choice_titles(owners));
    EXPECT_EQ(first_item(owners, course_choice_field), 833u);
    EXPECT_EQ(choice_label(owners, course_choice_field), 705u);
    EXPECT_NE(second_heading(owners).find(" 4/6: "), std::string::npos);
    choose(owners, 2, 0, 4);
    EXPECT_EQ(error_text(set_course_choice_titles(owners)), group_past_title);
    EXPECT_EQ(first_item(owners, course_choice_field), 833u);
    choose(owners, 0, 0, 8);
    EXPECT_EQ(error_text(set_course_choice_titles(owners)), record_index_past_end);
    EXPECT_EQ(first_item(owners, course_choice_field), 832u);
}

TEST(StageChoiceSteps, TheBestTimesChoicesTexts) {
    test::MenuScreenHarness h;
    Owners& owners = h.owners;
    use_built_in_tables(owners);
    const auto choose_best = [&](std::uint32_t group, std::uint32_t stage, std::uint32_t number, std::uint8_t second) {
        owners.screens->champ_store.write()->best_times_choice = {group, stage, number, second};
    };
    const auto items = [&] {
        return menu::menus_store::menu_items(owners.screens->menus_store,
                                             owners.screens->menu_numbers[best_times_choice_field]);
    };
    // Group 1's first entry is rally table 5; the caption is text 1276 with the caption choice.
    choose_best(1, 0, 2, 1);
    owners.screens->state_store.write()->seal_codes = 1;
    ASSERT_TRUE(set_best_times_choice_texts(owners));
    EXPECT_EQ(items()[1].read()->text, 412u);
    EXPECT_EQ(items()[2].read()->text, 414u);
    EXPECT_EQ(items()[3].read()->text, 705u);
    EXPECT_NE(second_heading(owners).find(" 2/6: "), std::string::npos);
    const std::string caption = *owners.screens->text_buffers.caption.read_text();
    EXPECT_EQ(caption, label_text(string_table::TextContext{owners.language->strings}, 1277));
    // Stage number 7 passes the index check; the stage line then reads the end word.
    choose_best(0, 0, 7, 0);
    EXPECT_EQ(error_text(set_best_times_choice_texts(owners)), end_mark_as_record);
    EXPECT_EQ(items()[1].read()->text, 411u);
    EXPECT_EQ(items()[2].read()->text, 413u);
    choose_best(0, 0, 8, 0);
    EXPECT_EQ(error_text(set_best_times_choice_texts(owners)), record_index_past_end);
    // A menu of three items: items 2 and 3 are set, then the fourth is past its end before the
    // stage line is built.
    owners.screens->menu_numbers[best_times_choice_field] = 1;
    ASSERT_TRUE(owners.screens->text_buffers.second_heading.write_at(0, std::string_view("kept", 5), "a test"));
    choose_best(1, 0, 3, 1);
    EXPECT_EQ(error_text(set_best_times_choice_texts(owners)), menu::menus_store::item_past_end);
    EXPECT_EQ(items()[1].read()->text, 412u);
    EXPECT_EQ(items()[2].read()->text, 414u);
    EXPECT_EQ(second_heading(owners), "kept");
}

TEST(RallyStagesStep, TheListedTitlesModeRefusesASectionPastItsTitleBeforeDrawing) {
    test::MenuScreenHarness h;
    Owners& owners = h.owners;
    // Seven section headers, so that section 7 exists in the table.
    system::owner::write(owners.system->stage_tables, [](records::StagesStore& store) {
        store = records::StagesStore{};
        for (std::int32_t s = 1; s <= 7; ++s)
            records::stages_store::set_field(*records::stages_store::record_mut(store, {0, 0, 2 * s}), rf::tag, 4);
        store.championship_end.set_u32(0, 0xFFFFFFFFu);
    });
    system::owner::write(owners.screens->events, [](EventStore& e) {
        e.section = 7;
        e.champ.record = 1;
    });
    owners.screens->champ_store.write()->event_mode = 19;
    owners.screens->draw_work_store.write()->screen_result = 77;
    EXPECT_EQ(error_text(draw_rally_stages(owners)), "a section past its title");
    EXPECT_EQ(owners.screens->draw_work_store.read()->screen_result, 77u);
    // Past the table's sections.
    owners.screens->champ_store.write()->event_mode = 2;
    system::owner::write(owners.screens->events, [](EventStore& e) { e.section = 8; });
    EXPECT_EQ(error_text(draw_rally_stages(owners)), "a section past the record table");
}

// The x of every lit pixel of rows y .. y + 24 of an 800-wide 32-bit screen.
std::vector<std::int32_t> lit_in_band(const std::vector<std::uint8_t>& bytes, std::int32_t y) {
    std::vector<std::int32_t> xs;
    for (std::int32_t row = y; row < y + 25; ++row)
        for (std::int32_t x = 0; x < 800; ++x) {
            const std::size_t at = (static_cast<std::size_t>(row) * 800 + static_cast<std::size_t>(x)) * 4;
            if (bytes[at] != 0 || bytes[at + 1] != 0 || bytes[at + 2] != 0) xs.push_back(x);
        }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs;
}

TEST(RallyStagesStep, TheSectionsRowsOnAnEightHundredBySixHundredScreen) {
    constexpr std::uint32_t width = 800, height = 600;
    test::MenuScreenHarness h;
    Owners& owners = h.owners;
    use_built_in_tables(owners);
    gfx::GfxOwner& gfx = owners.picture->gfx;
    const gfx::SurfaceLock kept_lock = gfx.surface.lock;
    const auto kept_clip = gfx.surface.clip;
    gfx::draw2d::set_switches({false, false, false});
    ASSERT_TRUE(test::make_sink_typefaces(gfx.glyph_store, {11, 12, 14, 15, 48}));
    auto pixels = std::make_shared<gfx::LockedPixels>(pool::zero_pool_bytes(width * height * 4, width * 4));
    gfx::register_locked_pixels(gfx::screen_pixels_handle, pixels);
    gfx::SurfaceLock& lock = gfx.surface.lock;
    lock.width = width, lock.height = height, lock.bits = 32, lock.bytes_per_pixel = 4;
    lock.pitch = lock.stride = width * 4;
    lock.pixels_handle = gfx::screen_pixels_handle;
    gfx::clip_to_whole_surface(gfx.surface);
    gfx.surface.locked = 1;

    // Section 0 of the built-in table: six stages in pairs, each pair followed by a service area
    // (a heading row: no number and no length); the first row, the first stage, is the current one.
    system::owner::write(owners.screens->events, [](EventStore& e) {
        e.section = 0;
        e.champ.record = 1;
    });
    const Status drawn = run_fn_list(owners, FnListKey{48} << 16);
    EXPECT_TRUE(drawn) << (drawn ? "" : drawn.error().text);
    EXPECT_EQ(owners.screens->draw_work_store.read()->screen_result, 10u);
    EXPECT_EQ(owners.screens->draw_work_store.read()->second_result, 7u);
    const std::vector<std::uint8_t> screen = *pool::read_lent_bytes(*pixels, 0, width * height * 4, "the screen");
    const auto lit = [&](std::int32_t y, std::int32_t x) {
        const std::vector<std::int32_t> xs = lit_in_band(screen, y);
        return std::find(xs.begin(), xs.end(), x) != xs.end();
    };
    for (std::int32_t row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        const std::int32_t y = 232 + 25 * row;
        for (const std::int32_t x : {606, 619, 629, 639, 652}) EXPECT_TRUE(lit(y, x)) << x;
        const bool stage = row % 3 != 2;
        EXPECT_EQ(lit(y, 186), stage);
        EXPECT_EQ(lit(y, 497), stage);
    }
    EXPECT_TRUE(lit_in_band(screen, 232 + 25 * 9).empty());

    gfx::register_locked_pixels(gfx::screen_pixels_handle, nullptr);
    gfx.surface.locked = 0;
    gfx.surface.lock = kept_lock;
    gfx.surface.clip = kept_clip;
}

}  // namespace stage_steps_test
}  // namespace zelk::screens
