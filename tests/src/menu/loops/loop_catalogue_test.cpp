// The 88 loops written back in the catalogue's own notation, line by line against its
// transcription; and the catalogue's points that are easy to get wrong.
#include <gtest/gtest.h>

#include "zelk/test/menu_screen.hpp"

#include <bit>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "menu/loops/loop_callbacks.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "menu_state/menu_owner.hpp"

namespace zelk::menu {
namespace {

using Names = std::map<std::string, std::string>;

// A callback's identity: its variant index and its address.
std::string key_of(const StepCallback& callback) {
    // Visiting runs the lambda on whichever function pointer the callback holds. An empty callback
    // gives "none", a key that callback_names never fills in, so its lookup fails and entry_text
    // prints its placeholder.
    return std::visit(
        [&](auto fn) -> std::string {
            if constexpr (std::is_same_v<decltype(fn), std::monostate>) return "none";
            else return fmt::format("{}:{}", callback.index(), reinterpret_cast<const void*>(fn));
        },
        callback);
}

// Building a StepCallback from fn picks the variant alternative by the function's signature, so
// the key carries the same index as a table entry holding that function. Assignment overwrites: a
// function named twice keeps the later text.
template <typename Fn>
void name(Names& names, Fn fn, std::string text) {
    names[key_of(StepCallback{fn})] = std::move(text);
}

// The first row for the loop wins. A loop without a row gives an empty string, not a failure, so
// name_loop_members can ask for each id without checking first.
std::string start_text(std::uint8_t loop) {
    for (const cb::StartRow& row : cb::start_rows()) {
        if (row.loop != loop) continue;
        std::string text = fmt::format("`start_at_choice` {}", row.value);
        // 255 marks a row that clears no flag. With value 11 and clear_flag 3 the text reads
        // start_at_choice 11 (clears flag 3); with 255 it ends after the 11.
        if (row.clear_flag != 255) text += fmt::format(" (clears flag {})", row.clear_flag);
        return text;
    }
    return "";
}

std::string carousel_text(std::uint8_t loop) {
    for (const cb::CarouselRow& row : cb::carousel_rows()) {
        if (row.loop != loop) continue;
        const std::string text = fmt::format("`carousel_set_up` mode {}", row.mode);
        // Loop 28's one callback stands for two steps on its catalogue line, so its trace is
        // written in front of the carousel text. The id is fixed here and has to follow if the
        // loops are renumbered.
        return loop == 28 ? "`screen_trace` \"InfoScr: Start\", then " + text : text;
    }
    return "";
}

// The folds instantiate both templates for each loop id and register each instance. An instance
// whose loop has no row is named with an empty text, so if a step list used it, the entry would
// come out blank and not as the placeholder for unnamed callbacks.
template <std::size_t... Id>
void name_loop_members(Names& names, std::index_sequence<Id...>) {
    (name(names, &cb::start_at_choice<Id>, start_text(Id)), ...);
    (name(names, &cb::carousel_set_up<Id>, carousel_text(Id)), ...);
}

// N serves both as the template argument and as the index of the trace line, so the name quotes
// the text that belongs to that instance. A new trace line needs the sequence length in
// callback_names raised as well.
template <std::size_t... N>
void name_traces(Names& names, std::index_sequence<N...>) {
    (name(names, &cb::screen_trace<N>, fmt::format("`screen_trace` \"{}\"", cb::trace_line(N))), ...);
}

const Names& callback_names() {
    // Built on the first call and shared afterwards. entry_text compares an iterator from one call
    // with end() from another, which is valid because both calls return this same map.
    static const Names names = [] {
        Names n;
        name_loop_members(n, std::make_index_sequence<loop_count>());
        name_traces(n, std::make_index_sequence<6>());
        name(n, &cb::clamp_page<4>, "`clamp_page` 4");
        name(n, &cb::clamp_page<9>, "`clamp_page` 9");
        name(n, &cb::take_player_keys<1>, "`take_player_keys` 1");
        name(n, &cb::take_player_keys<2>, "`take_player_keys` 2");
        name(n, &cb::take_player_keys<3>, "`take_player_keys` 3");
        name(n, &cb::take_player_keys<4>, "`take_player_keys` 4");
        // The number appears twice in each pair because the function's template argument can't be
        // read back from its address. The kind's name comes from loop_step_name, so a renamed kind
        // changes this text too.
        for (const auto& [fn, kind] : {std::pair{&cb::name_entry_frame<22>, 22}, {&cb::name_entry_frame<23>, 23},
                                       {&cb::name_entry_frame<24>, 24}})
            name(n, fn, fmt::format("`name_entry_frame` with `{}`", loop_step_name(kind)));
        name(n, &cb::details_entry_frame,
             "`details_entry_frame` (`check_cheat_name`, then as `name_entry_frame` with `edit_player_name`)");
// #fn turns the identifier into a string and the adjacent literals join, so quit_code is named by
// its own spelling in backticks. Callbacks with template arguments or a longer description are
// named without the macro.
#define NAMED(fn) name(n, &cb::fn, "`" #fn "`");
        NAMED(replay_name_frame) NAMED(main_menu_set_up) NAMED(full_view_set_up) NAMED(main_menu_idle_start)
        NAMED(main_menu_idle) NAMED(stage_view_keep) NAMED(stage_view_pages) NAMED(stage_view_leave)
        NAMED(learning_code) NAMED(take_ask_flag) NAMED(quit_code) NAMED(settle_pick_flags)
        NAMED(take_figures_car) NAMED(keep_figures_car) NAMED(launch_from_command_line)
#undef NAMED
        for (const auto fn : {&cb::result_caption<24>, &cb::result_caption<25>, &cb::result_caption<39>,
                              &cb::result_caption<40>})
            name(n, fn, "`result_caption`");
        return n;
    }();
    return names;
}

// The target number chooses the store, and target 10 also needs the index. A target without a case
// of its own is printed as a word of event_store, so a new kind of target needs a case here to
// read correctly.
std::string word_text(const ScreenStep& e) {
    switch (e.target) {
    case 0: case 1: return fmt::format("`arcade_store` word {} := {}", e.target, e.value);
    case 2: return fmt::format("`cheats_store` word 0 := {}", e.value);
    case 3: return fmt::format("current player := {}", e.value);
    case 9: return fmt::format("`current_value` := {}", e.value);
    case 10: return fmt::format("remembered choice {} := {}", e.index, e.value);
    default: return fmt::format("`event_store` word {} := {}", e.target, e.value);
    }
}

std::string step_text(const LoopStep& step, MenuOwner& owner) {
    std::string text = fmt::format("`{}`", loop_step_name(step.kind));
    // The quoted text is fetched through the owner passed in, so the line depends on that owner's
    // state; the catalogue test passes a freshly built one.
    if (step.function) text += fmt::format(" \"{}\"", *step.function(owner)->read_text());
    return text;
}

// Tags that carry plain data return from the switch. The remaining tags hold a callback and fall
// through to the name lookup, so a new data tag without a case would be looked up as a callback
// and come out unnamed.
std::string entry_text(const ScreenStep& e, MenuOwner& owner) {
    switch (e.tag) {
    case StepTag::Step: return step_text(e.step, owner);
    case StepTag::StepOrFail: return fmt::format("`StepOrFail` {:#x} {}", e.value, step_text(e.step, owner));
    case StepTag::SetWord: return word_text(e);
    case StepTag::SetChampByte: return fmt::format("champ byte := {}", e.a);
    case StepTag::SetFlag: return fmt::format("flag {} := {}", e.a, e.b);
    case StepTag::SetPick: return fmt::format("pick := {}", e.a);
    case StepTag::SetPlainWord: return fmt::format("plain word {} := {}", e.a, e.value);
    // The value word holds the float's bits, not a number to convert: 0x3F800000 reads as 1.0.
    case StepTag::SetPlainFloat: return fmt::format("plain float {} := {}", e.a, std::bit_cast<float>(e.value));
    default: break;
    }
    // A callback missing from callback_names gives a placeholder instead of stopping, so the
    // mismatch shows up in the compared line next to the loop it belongs to.
    const auto found = callback_names().find(key_of(e.callback));
    return found == callback_names().end() ? "(a callback without a name)" : found->second;
}

std::string bindings_text(std::span<const ProgramBinding> bindings) {
    // Indexed by the slot's enum value, so the order has to match ProgramSlot. There is no bounds
    // check: a sixth slot needs a sixth name.
    constexpr std::string_view slots[] = {"screen", "scene", "overlay", "setup", "spare"};
    std::vector<std::string> parts;
    for (const ProgramBinding& b : bindings) {
        std::string text(slots[static_cast<std::size_t>(b.slot)]);
        // The flag key is tested before any unpacking, because it is a marker and its bit fields
        // would print as a meaningless program number.
        if (b.key == flag_key) {
            text += " 0 (flag)";
        } else {
            // Bits 16 to 31 hold the program number and bits 32 to 47 the start position, which is
            // left out when 0. For the screen slot, key 0x3000C0000 gives 12 and 3, printed as
            // screen 12 from 3.
            text += fmt::format(" {}", (b.key >> 16) & 0xFFFF);
            if (const auto position = (b.key >> 32) & 0xFFFF) text += fmt::format(" from {}", position);
        }
        if (b.run_now) text += " (run now)";
        parts.push_back(text);
    }
    return fmt::format("{}", fmt::join(parts, ", "));
}

// An option is written when it differs from its usual value: frame_mode 2, invitations allowed,
// leave_at_once_flag 255, and 0 or false for the rest. A loop with all usual values gives an empty
// string, and render then drops the options part.
std::string options_text(const LoopDescriptor& d) {
    std::vector<std::string> parts;
    if (d.restore_choice_late) parts.push_back("`restore_choice_late`");
    if (d.leave_on_request) parts.push_back("`leave_on_request`");
    if (d.pick_ending != 0) parts.push_back(fmt::format("`pick_ending` {}", d.pick_ending));
    if (d.rerun_frame_begin) parts.push_back("`rerun_frame_begin`");
    if (d.clear_pick_each_frame) parts.push_back("`clear_pick_each_frame`");
    if (d.first_frame_mode != 0) parts.push_back(fmt::format("`first_frame_mode` {}", d.first_frame_mode));
    if (d.frame_mode != 2) parts.push_back(fmt::format("`frame_mode` {}", d.frame_mode));
    if (!d.invitation_allowed) parts.push_back("no invitations");
    if (d.leave_at_once_flag != 255) parts.push_back(fmt::format("`leave_at_once_flag` {}", d.leave_at_once_flag));
    return fmt::format("{}", fmt::join(parts, ", "));
}

// Functions are recognised by address, so a new leave function needs a line here before its loop
// can match the catalogue.
std::string leave_name(LeaveFn fn) {
    if (fn == &cb::replay_save_result) return "replay_save_result";
    if (fn == &cb::replay_load_result) return "replay_load_result";
    return "(a leave function without a name)";
}

// Indexed by the step list's number in render, so the order has to follow the lists in
// LoopDescriptor::steps and the length has to cover step_list_count.
constexpr std::string_view list_names[] = {
    "on_open",    "on_set_up",      "after_restore",     "after_bindings", "before_first_draw", "after_first_draw",
    "frame_begin", "frame_early",   "frame_before_draw", "frame_end",      "before_question",   "question_no",
    "question_yes", "leave_unasked", "on_leave",         "after_leave",
};

// The order of the parts and their separators are part of the comparison: "; " between head parts
// and between the steps of a list, " | " between lists. Optional parts appear when they are set,
// so filling in an optional field of a descriptor changes its line.
std::string render(std::uint8_t id, MenuOwner& owner) {
    const LoopDescriptor& d = loop_descriptor(id);
    // The namespace prefix is cut by length without being compared, so type_name has to begin with
    // it. A name shorter than the prefix makes substr throw std::out_of_range.
    std::string name(d.type_name.substr(std::string_view("zelk_decomp::menu::").size()));
    std::vector<std::string> head{fmt::format("menu {}", d.menu_number(owner)),
                                  fmt::format("choice slot {}", d.choice_slot)};
    if (d.pick_choice_slot) head.push_back(fmt::format("pick slot {}", *d.pick_choice_slot));
    if (d.leave_choice_slot) head.push_back(fmt::format("leave slot {}", *d.leave_choice_slot));
    if (d.pick_menu_number) head.push_back(fmt::format("pick menu {}", d.pick_menu_number(owner)));
    head.push_back("bindings: " + bindings_text(d.bindings));
    if (d.later_bindings) head.push_back("later bindings: " + bindings_text(*d.later_bindings));
    if (const std::string options = options_text(d); !options.empty()) head.push_back("options: " + options);
    if (d.question) {
        const LeaveQuestion& q = *d.question;
        std::string text = q.ask_when == 255 ? "no ask flag" : fmt::format("ask when flag {}", q.ask_when);
        if (q.always_ask) text += ", `always_ask`";
        if (q.skip_choice_save) text += ", `skip_choice_save`";
        if (q.ask_check == &cb::stage_ask_check) text += ", `ask_check` is `stage_ask_check`";
        head.push_back("question: " + text);
    }
    if (d.leave) head.push_back(fmt::format("`leave` is `{}`", leave_name(d.leave)));
    std::vector<std::string> lists;
    for (std::size_t s = 0; s < step_list_count; ++s) {
        if (d.steps[s].empty()) continue;
        std::vector<std::string> entries;
        for (const ScreenStep& e : d.steps[s]) entries.push_back(entry_text(e, owner));
        lists.push_back(fmt::format("{}: {}", list_names[s], fmt::join(entries, "; ")));
    }
    return fmt::format("- {} `{}`: {}. Steps: {}.", id, name, fmt::join(head, "; "), fmt::join(lists, " | "));
}

TEST(LoopCatalogue, EachLoopReadsBackAsItsLineOfTheCatalogue) {
    std::ifstream file(ZELK_LOOP_CATALOGUE_TEXT);
    ASSERT_TRUE(file) << ZELK_LOOP_CATALOGUE_TEXT;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // Line n describes loop n, and lines[id] has no bounds check, so the count must be settled
    // before the loop. EXPECT_EQ below lets one run report every loop that differs.
    ASSERT_EQ(lines.size(), loop_count);
    const auto owner = build_menu_owner();
    // The uint8_t counter ends the loop while loop_count is at most 255; at 256 it would wrap to 0
    // and go on forever.
    for (std::uint8_t id = 0; id < loop_count; ++id) EXPECT_EQ(render(id, *owner), lines[id]);
}

TEST(LoopCatalogue, TheSpotChecksHold) {
    const auto owner = build_menu_owner();
    const LoopDescriptor& three_four = loop_descriptor(70);
    EXPECT_EQ(three_four.pick_menu_number(*owner), 72);
    EXPECT_EQ(three_four.pick_choice_slot, 94);
    EXPECT_EQ(three_four.leave_choice_slot, 94);
    // Loop 70's number is 72 at first and becomes 12 once the field of loop 73 is written, which
    // shows it is read through the owner at each call and not kept in the descriptor.
    owner->menu_numbers[menu_field_of(73)] = 12;
    EXPECT_EQ(three_four.pick_menu_number(*owner), 12) << "it picks through the menu of stage_result_loop";
    EXPECT_EQ(loop_descriptor(32).leave_choice_slot, 6);
    const LoopDescriptor& buttons4 = loop_descriptor(50);
    ASSERT_EQ(buttons4.bindings.size(), 4u);
    EXPECT_EQ(buttons4.bindings[2].slot, ProgramSlot::Setup);
    EXPECT_EQ(program_slot_value(buttons4.bindings[2].key), 0xFFFFFFFFu) << "the flag key runs nothing";
    // The size is asserted first so that indexing stays in range. The first six of the seven steps
    // must forget the last key; the seventh is left to the catalogue comparison.
    const StepList service_open = loop_descriptor(87).list(StepSelector::OnOpen);
    ASSERT_EQ(service_open.size(), 7u);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(service_open[k].tag, StepTag::Step);
        EXPECT_EQ(service_open[k].step.kind, forget_last_key_kind);
    }
}

}  // namespace
}  // namespace zelk::menu
