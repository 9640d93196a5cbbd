/*
 * Supplies the set-up, per-frame and leaving callbacks of the menu loops. Loops that differ only
 * in numbers share two tables looked up by loop number: one for the choice a loop starts on, one
 * for its carousel and view. The remembered choices in the menu's screen items tie them together,
 * since the start table writes a slot and the carousel set-up reads one. Frame callbacks answer
 * with a small code, and results that outlast a loop go through the menu's stores. The stage
 * view's keep and leave must run in pairs, as they share a stack.
 */
#include "menu/loops/loop_callbacks.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "game_data/cars_store.hpp"
#include "game_data/cheats_store.hpp"
#include "menu/films/play_films.hpp"
#include "logfile/game_log.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "menu/front_end.hpp"
#include "menu/loops/loop_neighbours.hpp"
#include "menu/names/entry_state.hpp"
#include "menu/screen/main_menu_catch.hpp"
#include "menu/screen/menu_words.hpp"
#include "menu_state/recovery.hpp"
#include "menu/screen/screen_loop.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "menu_state/menu_flags.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::cb {
namespace {

using Row = CarouselRow;
// Flags are held as bytes because the table rows keep them that way, with 255 for no flag to
// clear.
constexpr std::uint8_t escape = static_cast<std::uint8_t>(MenuFlag::EscapeFlag);
constexpr std::uint8_t event_over = static_cast<std::uint8_t>(MenuFlag::EventOver);
constexpr std::uint8_t ask_leave = static_cast<std::uint8_t>(MenuFlag::AskLeave);
constexpr std::uint8_t ask_before = static_cast<std::uint8_t>(MenuFlag::AskBeforeLeaving);

// Each row gives the loop, the slot of the remembered choice, the value put there, the flag to
// clear and whether it is cleared before the choice is written. Loop 36 puts 1 in slot 65, the
// slot its carousel row reads, so a set-up that follows lights index 0.
constexpr std::array<StartRow, 10> start_table{{
    {11, 26, 2},
    {26, 33, 1},
    {31, 8, 11, escape, true},
    {33, 10, 1, escape, false},
    {36, 65, 1, event_over, false},
    {37, 66, 1},
    {61, 9, 11, escape, true},
    {80, 38, 2},
    {81, 37, 2},
    {85, 46, 2},
}};

// The x shared by the rows whose view scale is 320.
constexpr std::int32_t far_x = -156;
// loop, mode, slot, order, view, flag cleared first, follows := 0 (after / before the view),
// index and shown car := 0, the loop's player byte, index := shown car, the carousel's entries
// placed on the current player's car.
constexpr std::array<Row, 23> carousel_table{{
    {77, 2, 5, Row::ViewThenCarousel, 7, 10, 256},
    {74, 1, 25, Row::CarouselThenView, 7, 10, 256},
    {69, 15, 93, Row::ViewThenCarousel, far_x, 39, 320, ask_leave, true},
    {67, 21, 4, Row::CarouselThenView, 7, 10, 256},
    {65, 13, 31, Row::CarouselThenView, 7, -50, 256, 255, false, true, true, true, false, true},
    {55, 8, 18, Row::ViewThenCarousel, far_x, 41, 320, 255, true},
    {38, 7, 17, Row::ViewThenCarousel, far_x, 39, 320, 255, true},
    {36, 2, 65, Row::CarouselOnly},
    {35, 6, 16, Row::CarouselOnly},
    {28, 9, 23, Row::ViewThenCarousel, far_x, 39, 320},
    {27, 17, 84, Row::ViewThenCarousel, far_x, 39, 320, 255, true},
    {26, 12, 33, Row::CarouselThenView, 7, -50, 256, 255, false, true, true},
    {22, 10, 80, Row::CarouselThenView, far_x, 39, 320, ask_leave, false, true},
    {20, 10, 79, Row::CarouselThenView, far_x, 39, 320, ask_leave, false, true},
    {19, 19, 81, Row::CarouselThenView, far_x, 39, 320, ask_leave, false, true},
    {18, 2, 64, Row::CarouselThenView, 7, 10, 256, ask_before},
    {17, 20, 82, Row::CarouselThenView, far_x, 39, 320, ask_leave, false, true},
    {16, 14, 32, Row::CarouselThenView, 7, -50, 256, 255, false, true, true, true, false, true},
    {15, 11, 29, Row::ViewThenCarousel, -160, -100, 256, 255, true, false, false, false, true},
    {10, 5, 13, Row::ViewThenCarousel, 7, 10, 256},
    {9, 15, 89, Row::ViewThenCarousel, far_x, 39, 320, ask_leave, true},
    {8, 16, 91, Row::ViewThenCarousel, far_x, 39, 320, ask_leave, true},
    {5, 16, 90, Row::ViewThenCarousel, far_x, 39, 320, ask_leave, true},
}};

// Start and end lines alternate: an even number starts a screen and the next odd one ends it.
constexpr std::array<std::string_view, 6> trace_lines{
    "InfoScr: Start", "InfoScr: End", "BScoresScr: Start", "BScoresScr: End", "VCoursesScr: Start", "VCoursesScr: End",
};

constexpr std::uint8_t information_loop = 28, select_car_loop = 65, options_loop = 38;

// The tables hold each loop once, so the first match is the only one. A loop without a row panics,
// so a callback must be given only to loops its table lists. The reference stays valid because the
// tables are static.
template <typename T, std::size_t N>
const T& row_of_loop(const std::array<T, N>& table, std::uint8_t loop, std::string_view family) {
    const auto found = std::find_if(table.begin(), table.end(), [loop](const T& row) { return row.loop == loop; });
    if (found == table.end()) panic(fmt::format("no {} row for loop {}", family, loop));
    return *found;
}

// The reference points into the store, so use it or copy it within the statement that holds the
// store's write access.
std::uint32_t& remembered(ScreenItemsStore& choices, std::size_t slot) {
    if (slot >= remembered_choices) panic(fmt::format("a remembered choice past the 103: {}", slot));
    return choices[slot];
}

// Words 0, 1 and 2 of the menu view, then the view reset.
void write_view(LoopContext& context, std::int32_t x, std::int32_t y, std::uint32_t scale) {
    set_plain_word(context.plain, 0, static_cast<std::uint32_t>(x));
    set_plain_word(context.plain, 1, static_cast<std::uint32_t>(y));
    set_plain_word(context.plain, 2, scale);
    reset_menu_view(context);
}

// The range words 3 and 4 and floats 0 and 1.
void write_range(LoopContext& context, std::int32_t low, std::int32_t high) {
    set_plain_word(context.plain, 3, static_cast<std::uint32_t>(low));
    set_plain_word(context.plain, 4, static_cast<std::uint32_t>(high));
    set_plain_float(context.plain, 0, static_cast<float>(low));
    set_plain_float(context.plain, 1, static_cast<float>(high));
}

void set_follows(MenuOwner& menu, std::uint8_t value) {
    menu.flow_store.write()->carousel_follows_choice = value;
}

// `carousel_follows_choice` := 1, the mode, the carousel; then `current_value` := the remembered
// choice and the carousel index := that value - 1.
Status carousel_part(LoopContext& context, std::uint8_t mode, std::uint8_t slot, std::uint8_t player) {
    MenuOwner& menu = context.menu;
    set_follows(menu, 1);
    ZELK_TRY(set_up_menu_carousel(context, mode, player));
    const std::uint32_t value = remembered(*menu.screen_items_store.write(), slot);
    menu.loop_store.write()->current_value = value;
    // Remembered choices count from 1 and the carousel from 0, so 11 lights index 10. The slot
    // must hold at least 1, as 0 would wrap to 4294967295.
    set_carousel_index(context, value - 1);
    return ok();
}

// Drops the step's true or false and passes on only its error, for steps whose answer changes
// nothing here.
Result<std::uint8_t> answer_of(Result<bool> ran) {
    if (!ran) return ran.error();
    return std::uint8_t{0};
}

bool entry_active(LoopContext& context) {
    return name_entry_active(context.menu);
}

}  // namespace

std::span<const StartRow> start_rows() {
    return start_table;
}

std::span<const CarouselRow> carousel_rows() {
    return carousel_table;
}

Status start_at_choice_of(LoopContext& context, std::uint8_t loop) {
    const StartRow& row = row_of_loop(start_table, loop, "start_at_choice");
    MenuOwner& menu = context.menu;
    // The row decides which side of the choice the flag is cleared on: loop 31 clears Escape
    // first, loop 33 after.
    if (row.clear_flag != 255 && row.clear_first) set_menu_flag(row.clear_flag, menu, 0);
    remembered(*menu.screen_items_store.write(), row.slot) = row.value;
    if (row.clear_flag != 255 && !row.clear_first) set_menu_flag(row.clear_flag, menu, 0);
    return ok();
}

// Runs the loop's own extras, clears the row's flag, then does the carousel part and the view in
// the row's order. The order matters because the carousel part turns following on and sets the
// index, so the row's changes to either have to come after it.
Status carousel_set_up_of(LoopContext& context, std::uint8_t loop) {
    const CarouselRow& row = row_of_loop(carousel_table, loop, "carousel_set_up");
    MenuOwner& menu = context.menu;
    if (loop == select_car_loop) {
        const std::uint32_t player = system::owner::read(menu.events, [](const EventStore& e) { return e.current_player; });
        // Only players 0 to 3 have a gearing to show. The check comes before anything is written,
        // so a bad index leaves the menu as it was.
        if (player >= 4) return Error::bad_input(std::string(player_past_four));
        menu.flow_store.write()->gearing_shown = player_gearing(context, player);
    }
    if (loop == information_loop) ZELK_TRY(screen_trace_line(0));
    if (loop == options_loop) copy_units_word(context);
    if (row.clear_flag != 255) set_menu_flag(row.clear_flag, menu, 0);
    // 255 is passed when the row does not ask for the loop's own player byte.
    const std::uint8_t player = row.loop_player ? context.last : std::uint8_t{255};
    const auto view = [&] {
        write_view(context, row.view_x, row.view_y, row.view_scale);
        // The same 800 wide range as the full view, shifted 40 to the left.
        if (loop == information_loop) write_range(context, -40, 760);
    };
    const auto afterwards = [&]() -> Status {
        if (row.follows_off || row.follows_off_before_view) set_follows(menu, 0);
        // Overrides the index taken from the remembered choice; current_value keeps that choice.
        if (row.reset_index) {
            set_carousel_index(context, 0);
            system::owner::write(menu.events, [](EventStore& e) { e.shown_car = 0; });
        }
        if (row.index_shown_car)
            set_carousel_index(context, system::owner::read(menu.events, [](const EventStore& e) { return e.shown_car; }));
        if (row.player_car) return cars_store::place_carousel(context.owners);
        return ok();
    };
    switch (row.order) {
    case Row::ViewThenCarousel:
        view();
        ZELK_TRY(carousel_part(context, row.mode, row.slot, player));
        return afterwards();
    case Row::CarouselThenView:
        ZELK_TRY(carousel_part(context, row.mode, row.slot, player));
        // These rows need following off before the view is reset, so all the later steps run
        // first. Only this order handles the flag, and the rows that set it all use this order.
        if (row.follows_off_before_view) {
            ZELK_TRY(afterwards());
            view();
            return ok();
        }
        view();
        return afterwards();
    // Here the row's view and later steps are not applied; loops 35 and 36 keep the view they
    // find.
    case Row::CarouselOnly: break;
    }
    return carousel_part(context, row.mode, row.slot, player);
}

Status clamp_page_to(LoopContext& context, std::uint32_t limit) {
    auto pages = context.menu.pages_store.write();
    // A limit of 4 picks the second page counter and any other limit the first. The limit itself
    // is allowed: page 6 with limit 4 becomes 4, and page 4 stays.
    std::uint32_t& page = pages->pages[limit == 4 ? 1 : 0];
    page = std::min(page, limit);
    return ok();
}

std::string_view trace_line(std::uint8_t n) {
    if (n >= trace_lines.size()) panic(fmt::format("a screen trace line past the {}: {}", trace_lines.size(), n));
    return trace_lines[n];
}

Status screen_trace_line(std::uint8_t n) {
    logfile::write_line(trace_line(n), true, 1);
    return ok();
}

Status take_player_keys_of(LoopContext& context, std::uint8_t n) {
    // Players are numbered from 1 here and from 0 in the stores, so 3 copies the keys of, and
    // makes current, player 2.
    if (n < 1 || n > 4) panic(fmt::format("a key page of player {}", n));
    copy_player_keys(context, n - 1u);
    system::owner::write(context.menu.events, [n](EventStore& e) { e.current_player = n - 1u; });
    return ok();
}

// Answers 0 when no entry is active, 1 while it goes on after this frame's step, and 2 when the
// set-up name's entry has just ended. Other kinds answer 0 on ending.
Result<std::uint8_t> name_entry_frame_of(LoopContext& context, std::uint32_t kind) {
    if (!entry_active(context)) return std::uint8_t{0};
    const Result<bool> ran = screen_world().run_loop_step(LoopStep{kind}, context);
    if (!ran) return ran.error();
    // Asked again because the step may have ended the entry; the step's own answer is not used.
    const bool still = entry_active(context);
    // The set-up name's entry leaves the screen once it has ended.
    if (kind == edit_setup_name_kind && !still) {
        context.menu.draw_work_store.write()->keep_screen = 1;
        return std::uint8_t{2};
    }
    return static_cast<std::uint8_t>(still ? 1 : 0);
}

Result<std::uint8_t> details_entry_frame(LoopContext& context) {
    // Runs each frame before the edit step, whether or not an entry is active. If it fails, the
    // edit step does not run.
    ZELK_TRY(answer_of(screen_world().run_loop_step(LoopStep{check_cheat_name_kind}, context)));
    return name_entry_frame_of(context, edit_player_name_kind);
}

Result<std::uint8_t> replay_name_frame(LoopContext& context) {
    if (!entry_active(context)) return std::uint8_t{0};
    const Result<bool> ran = screen_world().run_loop_step(LoopStep{edit_replay_name_kind}, context);
    if (!ran) return ran.error();
    if (*ran) return std::uint8_t{0};
    if (entry_active(context)) return std::uint8_t{1};
    MenuOwner& menu = context.menu;
    // The entry has ended, and this flag tells a name given up from one accepted. It is cleared
    // here so that it does not act again on the next screen.
    if (check_menu_flag(MenuFlag::AskBeforeLeaving, menu) != 0) {
        set_menu_flag(MenuFlag::AskBeforeLeaving, menu, 0);
        menu.draw_work_store.write()->screen_result = 0;
    } else {
        const std::uint32_t value = menu.loop_store.read()->current_value;
        const std::uint32_t page = menu.pages_store.read()->pages[1];
        auto work = menu.draw_work_store.write();
        work->screen_result = 1;
        // Twenty rows to a page, rows from 1 and pages from 0: row 3 on page 2 gives 42.
        // replay_save_result hands this number on.
        work->second_result = value + 20 * page - 1;
    }
    return std::uint8_t{2};
}

// Loop 30 has no row in the carousel table, so the main menu does its set-up by hand. The three
// flags and the pick are cleared so that nothing from the screen before acts on the fresh menu,
// and the carousel comes last, on the choice remembered in slot 15.
Status main_menu_set_up(LoopContext& context) {
    MenuOwner& menu = context.menu;
    set_menu_flag(MenuFlag::EventOver, menu, 0);
    ZELK_TRY(answer_of(screen_world().run_loop_step(
        LoopStep{draw_backdrop_kind, 0, &backdrop_of_loop<30>}, context)));
    write_view(context, 7, 10, 256);
    set_menu_flag(MenuFlag::AskLeave, menu, 0);
    ZELK_TRY(answer_of(screen_world().run_loop_step(LoopStep{forget_last_key_kind}, context)));
    set_menu_flag(MenuFlag::EscapeFlag, menu, 0);
    menu.entry_store.write()->pick = 0;
    return carousel_part(context, 0, 15, 255);
}

Status full_view_set_up(LoopContext& context) {
    write_view(context, 0, 0, 256);
    write_range(context, 0, 800);
    return ok();
}

Status main_menu_idle_start(LoopContext& context) {
    // Starts the key time at the moment the screen opened.
    context.menu.champ_store.write()->key_time = context.owners.system->screen_clock.screen_start;
    cheats_store::set_pending(context.owners, true);
    return ok();
}

Result<std::uint8_t> main_menu_idle(LoopContext& context) {
    MenuOwner& menu = context.menu;
    // With nofmv at 1 the films are skipped and the idle mark is left as it is.
    if (menu.loop_store.read()->idle == 0 || menu.nofmv == 1) return std::uint8_t{0};
    logfile::write_program_line("menu::main_menu_loop: idle, `menu::play_films` is called");
    ZELK_TRY(menu::play_films(context.owners, 1));
    logfile::write_program_line("menu::main_menu_loop: `menu::play_films` has come back");
    // Reached only when the films succeeded; an error above returns with the mark still set.
    menu.loop_store.write()->idle = 0;
    poll_idle(context);
    ScreenClock& clock = context.owners.system->screen_clock;
    // Both times move to the frame clock as it stands after the films, so a wait measured from
    // either does not count the time they took.
    menu.champ_store.write()->key_time = clock.frame_clock;
    clock.screen_start = clock.frame_clock;
    return std::uint8_t{3};
}

// The kept stack's own lock, apart from the flow store's borrow (one menu owner a process).
namespace {
PoisonLock& kept_lock() {
    static PoisonLock lock;
    return lock;
}
}  // namespace

void push_kept(MenuOwner& menu, std::uint32_t value) {
    // A poisoned lock panics before the stack is touched, here and in pop_kept.
    if (kept_lock().poisoned()) panic(std::string(kept_stack_lock));
    PoisonGuard hold(kept_lock());
    menu.flow_store.write()->kept.push_back(value);
}

std::uint32_t pop_kept(MenuOwner& menu) {
    if (kept_lock().poisoned()) panic(std::string(kept_stack_lock));
    PoisonGuard hold(kept_lock());
    auto flow = menu.flow_store.write();
    // Each pop needs an earlier push, so an empty stack is a broken pairing and panics.
    if (flow->kept.empty()) panic(std::string(pop_without_push));
    // Copied first, because removing the element ends the life of what back() refers to.
    const std::uint32_t value = flow->kept.back();
    flow->kept.pop_back();
    return value;
}

Status stage_view_keep(LoopContext& context) {
    MenuOwner& menu = context.menu;
    const auto [section, stage_word] = system::owner::read(
        menu.events, [](const EventStore& e) { return std::pair{e.section, e.stage_word}; });
    // Section first, then stage word; stage_view_leave takes them back in reverse. Section 2 and
    // stage 5 are pushed as 2, 5 and popped as 5, 2. Being a stack, it also lets one stage view be
    // kept inside another.
    push_kept(menu, section);
    push_kept(menu, stage_word);
    keep_stage_view_word(context, stage_word);
    return ok();
}

Status stage_view_pages(LoopContext& context) {
    return find_stage_view_pages(context);
}

Status stage_view_leave(LoopContext& context) {
    MenuOwner& menu = context.menu;
    const std::uint32_t stage_word = pop_kept(menu);
    const std::uint32_t section = pop_kept(menu);
    // Both words go back in one write, and before the speech is stopped, so they are restored even
    // if that step fails.
    system::owner::write(menu.events, [&](EventStore& e) {
        e.stage_word = stage_word;
        e.section = section;
    });
    ZELK_TRY(answer_of(screen_world().run_loop_step(LoopStep{stop_speech_kind}, context)));
    return ok();
}

Result<std::uint8_t> learning_code(LoopContext& context) {
    return static_cast<std::uint8_t>(context.menu.owner.read()->learning);
}

// Works once per setting: the flag is cleared as it is reported, so the next call answers 0. Code
// that must still see the flag, such as settle_pick_flags, has to run earlier.
Result<std::uint8_t> take_ask_flag(LoopContext& context) {
    if (check_menu_flag(MenuFlag::AskBeforeLeaving, context.menu) != 1) return std::uint8_t{0};
    set_menu_flag(MenuFlag::AskBeforeLeaving, context.menu, 0);
    return std::uint8_t{3};
}

Result<std::uint8_t> quit_code(LoopContext& context) {
    return std::uint8_t{context.owners.system->window.quit.load() != 0 ? std::uint8_t{2} : std::uint8_t{0}};
}

// The loop number is a template argument so that each loop gets a plain callback taking only the
// context. The body is defined here, so other sources can link only to the loops instantiated
// below.
template <std::uint8_t Loop>
Status result_caption(LoopContext& context) {
    return set_result_caption(context, Loop);
}
// The four results loops that show the caption.
template Status result_caption<24>(LoopContext&);
template Status result_caption<25>(LoopContext&);
template Status result_caption<39>(LoopContext&);
template Status result_caption<40>(LoopContext&);

Status settle_pick_flags(LoopContext& context) {
    MenuOwner& menu = context.menu;
    // Tests the flag without clearing it, unlike take_ask_flag, so later callbacks still find it
    // set.
    if (check_menu_flag(MenuFlag::AskBeforeLeaving, menu) != 1) return ok();
    set_menu_flag(MenuFlag::EventLeft, menu, 0);
    set_menu_flag(MenuFlag::LeaveScreen, menu, 1);
    menu.draw_work_store.write()->screen_result = 0;
    return ok();
}

// The counterpart of keep_figures_car: brings back the shown car kept there, then clears the
// no-car word.
Status take_figures_car(LoopContext& context) {
    cheats_store::restore_shown_car(context.owners);
    clear_no_car_word(context);
    return ok();
}

Status keep_figures_car(LoopContext& context) {
    cheats_store::keep_shown_car(context.owners);
    return ok();
}

// The launch the command line asked for; a race that fails back to the main menu lands here as
// it would in the main menu's pick, and the main menu opens as usual.
Status launch_from_command_line(LoopContext& context) {
    try {
        // A failed status goes back to the caller, while a thrown Recovery ends here and counts as
        // success. Other exceptions pass through.
        if (Status ran = front_end_services().command_line_launch(context); !ran.ok()) return ran;
    } catch (const Recovery& stop) {
        back_at_main_menu(context, stop.text());
    }
    return ok();
}

std::pair<std::uint32_t, std::uint32_t> replay_save_result(MenuOwner& menu) {
    // One copy of the store, so both numbers come from the same moment.
    const DrawWorkStore work = *menu.draw_work_store.read();
    return {work.screen_result, work.second_result};
}

std::pair<std::uint32_t, std::uint32_t> replay_load_result(MenuOwner& menu) {
    const std::uint32_t value = menu.loop_store.read()->current_value;
    // The first number tells whether a replay was chosen. Row 5 on page 1 gives 1 and 24; value 22
    // or a set ask flag gives 0 with the second result left from before.
    if (value != 22 && check_menu_flag(MenuFlag::AskBeforeLeaving, menu) == 0)
        return {1, value + 20 * menu.pages_store.read()->pages[1] - 1};
    return {0, menu.draw_work_store.read()->second_result};
}

std::uint32_t stage_ask_check(Owners& owners) {
    // Folds whatever non-zero value the byte has into 1.
    return network_guard_byte(owners) != 0 ? 1 : 0;
}

}  // namespace zelk::menu::cb
