// The 88 menu loops as data: for each, the programs it binds, its remembered-choice slots, its
// option bytes, its leave question and function, and the entries of its step lists. The loop's
// name and the menu-number field it shows come from loop_names.inc.
#include "menu/loops/loop_catalogue.hpp"

#include "menu/loops/loop_callbacks.hpp"
#include "menu/steps/run_loop_step.hpp"

namespace zelk::menu {
namespace {

using steps::callback;

// 0
constexpr ProgramBinding bind_0[] = {{ProgramSlot::Scene, program_key(141), 0}, {ProgramSlot::Screen, program_key(303), 0}, {ProgramSlot::Overlay, program_key(213), 0}};
// The template argument is all that ties this entry to loop 0. A list copied for another loop with
// the old number still compiles and hands over the wrong loop's function, so change it together
// with the array's name. The leading 1 is the kind of step and stays the same from loop to loop.
const ScreenStep before_first_draw_0[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<0>}),
};
// 1
constexpr ProgramBinding bind_1[] = {{ProgramSlot::Scene, program_key(138), 0}, {ProgramSlot::Screen, program_key(27), 0}, {ProgramSlot::Setup, program_key(282), 1}, {ProgramSlot::Overlay, program_key(210), 0}};
const ScreenStep before_first_draw_1[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<1>}),
};
// 2
constexpr ProgramBinding bind_2[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(44), 0}, {ProgramSlot::Overlay, program_key(227), 0}};
// The second table a loop can have. It repeats the first one's Screen and Overlay and names a real
// Scene (124) where the first has Spare with key 0. Change a Screen or Overlay key in both tables,
// or the loop's two sets of programs will disagree.
constexpr ProgramBinding later_2[] = {{ProgramSlot::Scene, program_key(124), 0}, {ProgramSlot::Screen, program_key(44), 0}, {ProgramSlot::Overlay, program_key(227), 0}};
const ScreenStep before_first_draw_2[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<2>}),
};
// 3
constexpr ProgramBinding bind_3[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(42), 0}, {ProgramSlot::Overlay, program_key(225), 0}};
constexpr ProgramBinding later_3[] = {{ProgramSlot::Scene, program_key(148), 0}, {ProgramSlot::Screen, program_key(42), 0}, {ProgramSlot::Overlay, program_key(225), 0}};
const ScreenStep before_first_draw_3[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<3>}),
};
// 4
constexpr ProgramBinding bind_4[] = {{ProgramSlot::Scene, program_key(178), 0}, {ProgramSlot::Screen, program_key(77), 0}, {ProgramSlot::Overlay, program_key(259), 0}};
// Cleared on open so that a value left in flag 1 by an earlier screen is gone before this loop's
// other lists run. The menu flags are numbered without a loop, so one flag is shared by many of
// the lists below.
const ScreenStep on_open_4[] = {
    steps::set_flag(1, 0),
};
const ScreenStep before_first_draw_4[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<4>}),
};
// The pick goes back to 0 on the way out. set_pick names no loop, so a pick left standing here
// would still be there for whatever reads it next.
const ScreenStep on_leave_4[] = {
    steps::set_pick(0),
};
// 5
constexpr ProgramBinding bind_5[] = {{ProgramSlot::Scene, program_key(120), 0}, {ProgramSlot::Screen, program_key(89), 0}, {ProgramSlot::Overlay, program_key(269), 0}};
// Loop 8 clears the same three flags. Loops 9 and 69 clear 4 and 1 and leave 6 out, so flag 6
// keeps its value through them; don't merge the four lists into one.
const ScreenStep on_open_5[] = {
    steps::set_flag(6, 0),
    steps::set_flag(4, 0),
    steps::set_flag(1, 0),
};
// The 5 is the loop number that carousel_set_up_of receives, and the order of work, mode, slot and
// view come from the carousel row for that loop. To change how this carousel starts, edit its row
// in carousel_rows(); to give another loop a carousel, add both a row and an entry like this.
const ScreenStep on_set_up_5[] = {
    callback(cb::carousel_set_up<5>),
};
const ScreenStep before_first_draw_5[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<5>}),
};
const ScreenStep on_leave_5[] = {
    steps::set_pick(0),
};
// 6
constexpr ProgramBinding bind_6[] = {{ProgramSlot::Scene, program_key(133), 0}, {ProgramSlot::Screen, program_key(22), 0}, {ProgramSlot::Overlay, program_key(205), 0}};
const ScreenStep on_open_6[] = {
    steps::set_flag(11, 0),
};
// The champ byte is set after the bindings and ahead of step 5 in the next list. Loops 6, 78 and
// 37 run that same step 5 with the bytes 1, 0 and 2, so the byte is what sets them apart at this
// point.
const ScreenStep after_bindings_6[] = {
    steps::set_champ_byte(1),
};
// Step 5 stands here in place of the backdrop step, so no backdrop_of_loop function is named for
// this loop. The fields after the kind are left at their defaults.
const ScreenStep before_first_draw_6[] = {
    steps::step(LoopStep{5}),
};
const ScreenStep on_leave_6[] = {
    steps::set_pick(0),
};
// 7
constexpr ProgramBinding bind_7[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(79), 0}, {ProgramSlot::Overlay, program_key(260), 0}};
// As for loop 2, the Spare row of the first table gives way to a Scene row, here key 182, while
// Screen 79 and Overlay 260 stay the same in both.
constexpr ProgramBinding later_7[] = {{ProgramSlot::Scene, program_key(182), 0}, {ProgramSlot::Screen, program_key(79), 0}, {ProgramSlot::Overlay, program_key(260), 0}};
const ScreenStep on_open_7[] = {
    steps::set_flag(1, 0),
};
const ScreenStep before_first_draw_7[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<7>}),
};
const ScreenStep on_leave_7[] = {
    steps::set_pick(0),
};
// 8
constexpr ProgramBinding bind_8[] = {{ProgramSlot::Scene, program_key(121), 0}, {ProgramSlot::Screen, program_key(90), 0}, {ProgramSlot::Overlay, program_key(270), 0}};
const ScreenStep on_open_8[] = {
    steps::set_flag(6, 0),
    steps::set_flag(4, 0),
    steps::set_flag(1, 0),
};
const ScreenStep on_set_up_8[] = {
    callback(cb::carousel_set_up<8>),
};
const ScreenStep before_first_draw_8[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<8>}),
};
const ScreenStep on_leave_8[] = {
    steps::set_pick(0),
};
// 9
constexpr ProgramBinding bind_9[] = {{ProgramSlot::Scene, program_key(122), 0}, {ProgramSlot::Screen, program_key(91), 0}, {ProgramSlot::Overlay, program_key(271), 0}};
// Flag 6 is not cleared here, unlike in loops 5 and 8, although the three loops are otherwise
// built alike and have the same leave question.
const ScreenStep on_open_9[] = {
    steps::set_flag(4, 0),
    steps::set_flag(1, 0),
};
const ScreenStep on_set_up_9[] = {
    callback(cb::carousel_set_up<9>),
};
const ScreenStep before_first_draw_9[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<9>}),
};
const ScreenStep on_leave_9[] = {
    steps::set_pick(0),
};
// 10
constexpr ProgramBinding bind_10[] = {{ProgramSlot::Scene, program_key(98), 0}, {ProgramSlot::Screen, program_key(12), 0}, {ProgramSlot::Overlay, program_key(196), 0}};
// Flag 9 is cleared on open here; loops 31 and 35 clear it as they leave, and loops 17, 19, 20 and
// 22 when their question is answered yes. Search for every use of a flag number before giving it a
// new use.
const ScreenStep on_open_10[] = {
    steps::set_flag(9, 0),
    steps::set_flag(1, 0),
};
const ScreenStep on_set_up_10[] = {
    callback(cb::carousel_set_up<10>),
};
const ScreenStep before_first_draw_10[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<10>}),
};
// take_ask_flag gives back a byte, not just a status, as do the other byte-returning callbacks in
// this catalogue, which all sit in per-frame lists. The loops that use it also set
// rerun_frame_begin, so keep the list and that field together.
const ScreenStep frame_begin_10[] = {
    callback(cb::take_ask_flag),
};
const ScreenStep on_leave_10[] = {
    steps::set_pick(0),
};
// 11
constexpr ProgramBinding bind_11[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(26), 0}, {ProgramSlot::Overlay, program_key(209), 0}};
constexpr ProgramBinding later_11[] = {{ProgramSlot::Scene, program_key(137), 0}, {ProgramSlot::Screen, program_key(26), 0}, {ProgramSlot::Overlay, program_key(209), 0}};
// Sets the loop's own remembered choice to the fixed value in its StartRow, which may also clear
// one menu flag before or after. The value is not visible here: look for loop 11 in start_rows().
const ScreenStep on_open_11[] = {
    callback(cb::start_at_choice<11>),
};
// Flag 13 is up for as long as this loop lives: raised in the set-up list, lowered in on_leave_11.
// Dropping the second half would leave the flag at 1 after the screen has closed.
const ScreenStep on_set_up_11[] = {
    steps::set_flag(13, 1),
};
const ScreenStep before_first_draw_11[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<11>}),
};
const ScreenStep on_leave_11[] = {
    steps::set_flag(13, 0),
};
// 12
constexpr ProgramBinding bind_12[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(45), 0}, {ProgramSlot::Overlay, program_key(228), 0}};
constexpr ProgramBinding later_12[] = {{ProgramSlot::Scene, program_key(125), 0}, {ProgramSlot::Screen, program_key(45), 0}, {ProgramSlot::Overlay, program_key(228), 0}};
const ScreenStep before_first_draw_12[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<12>}),
};
// 13
constexpr ProgramBinding bind_13[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(46), 0}, {ProgramSlot::Overlay, program_key(229), 0}};
constexpr ProgramBinding later_13[] = {{ProgramSlot::Scene, program_key(126), 0}, {ProgramSlot::Screen, program_key(46), 0}, {ProgramSlot::Overlay, program_key(229), 0}};
const ScreenStep before_first_draw_13[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<13>}),
};
// 14
constexpr ProgramBinding bind_14[] = {{ProgramSlot::Scene, program_key(132), 0}, {ProgramSlot::Screen, program_key(41), 0}, {ProgramSlot::Setup, program_key(277), 1}, {ProgramSlot::Overlay, program_key(224), 0}};
const ScreenStep before_first_draw_14[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<14>}),
};
// 15
constexpr ProgramBinding bind_15[] = {{ProgramSlot::Scene, program_key(115), 0}, {ProgramSlot::Screen, program_key(35), 0}, {ProgramSlot::Setup, program_key(283), 1}, {ProgramSlot::Overlay, program_key(218), 0}};
// take_figures_car runs on open and keep_figures_car on leave, as a pair around the screen. The
// first sits in an earlier slot than the carousel set-up, so whatever it stores is in place when
// the carousel is prepared.
const ScreenStep on_open_15[] = {
    callback(cb::take_figures_car),
};
const ScreenStep on_set_up_15[] = {
    callback(cb::carousel_set_up<15>),
};
// Two plain steps replace the backdrop step, and entries of a list are written in the order they
// are to run: 28, then 11. Loop 72 has step 27 at this point, and both loops end their frames with
// step 10.
const ScreenStep before_first_draw_15[] = {
    steps::step(LoopStep{28}),
    steps::step(LoopStep{11}),
};
const ScreenStep frame_end_15[] = {
    steps::step(LoopStep{10}),
};
const ScreenStep on_leave_15[] = {
    callback(cb::keep_figures_car),
};
// The one use of the after_leave slot in the catalogue. Step 6 is kept apart from keep_figures_car
// in the on_leave list, so the car is dealt with before step 6 runs. Loop 37, with nothing to
// keep, has step 6 directly in its on_leave list.
const ScreenStep after_leave_15[] = {
    steps::step(LoopStep{6}),
};
// 16
constexpr ProgramBinding bind_16[] = {{ProgramSlot::Scene, program_key(113), 0}, {ProgramSlot::Screen, program_key(19), 0}, {ProgramSlot::Setup, program_key(286), 1}, {ProgramSlot::Overlay, program_key(203), 0}};
const ScreenStep on_set_up_16[] = {
    callback(cb::carousel_set_up<16>),
};
const ScreenStep before_first_draw_16[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<16>}),
};
// quit_code hands back a byte at the start of the frame, before the frame's later lists. Loops 57
// to 60 and 65 begin their frames the same way.
const ScreenStep frame_begin_16[] = {
    callback(cb::quit_code),
};
// 17
constexpr ProgramBinding bind_17[] = {{ProgramSlot::Scene, program_key(157), 0}, {ProgramSlot::Screen, program_key(52), 0}, {ProgramSlot::Overlay, program_key(235), 0}};
// Flag 0 is cleared before anything else of this loop runs. Loops 19, 20, 22, 27, 56, 62 and 86
// open with the same clearing, and loop 34 does it among its other resets.
const ScreenStep on_open_17[] = {
    steps::set_flag(0, 0),
};
const ScreenStep on_set_up_17[] = {
    callback(cb::carousel_set_up<17>),
};
const ScreenStep before_first_draw_17[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<17>}),
};
// A yes clears flags 3 and 9. The loop's leave question has 3 as its first value, the same number
// as the flag cleared here, so the two need to be changed together. Loops 19, 20 and 22 have the
// same list and the same question.
const ScreenStep question_yes_17[] = {
    steps::set_flag(3, 0),
    steps::set_flag(9, 0),
};
// 18
constexpr ProgramBinding bind_18[] = {{ProgramSlot::Scene, program_key(109), 0}, {ProgramSlot::Screen, program_key(15), 0}, {ProgramSlot::Overlay, program_key(199), 0}};
const ScreenStep on_open_18[] = {
    steps::set_flag(1, 0),
};
const ScreenStep on_set_up_18[] = {
    callback(cb::carousel_set_up<18>),
};
const ScreenStep before_first_draw_18[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<18>}),
};
const ScreenStep frame_begin_18[] = {
    callback(cb::take_ask_flag),
};
// 19
constexpr ProgramBinding bind_19[] = {{ProgramSlot::Scene, program_key(156), 0}, {ProgramSlot::Screen, program_key(51), 0}, {ProgramSlot::Overlay, program_key(234), 0}};
const ScreenStep on_open_19[] = {
    steps::set_flag(0, 0),
};
const ScreenStep on_set_up_19[] = {
    callback(cb::carousel_set_up<19>),
};
const ScreenStep before_first_draw_19[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<19>}),
};
const ScreenStep question_yes_19[] = {
    steps::set_flag(3, 0),
    steps::set_flag(9, 0),
};
// 20
constexpr ProgramBinding bind_20[] = {{ProgramSlot::Scene, program_key(154), 0}, {ProgramSlot::Screen, program_key(49), 0}, {ProgramSlot::Overlay, program_key(232), 0}};
const ScreenStep on_open_20[] = {
    steps::set_flag(0, 0),
};
const ScreenStep on_set_up_20[] = {
    callback(cb::carousel_set_up<20>),
};
const ScreenStep before_first_draw_20[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<20>}),
};
const ScreenStep question_yes_20[] = {
    steps::set_flag(3, 0),
    steps::set_flag(9, 0),
};
// Flag 14 is touched nowhere else in this catalogue. Loops 17, 19 and 22 are built like loop 20
// but have no on_leave list, so a shared list for the four would clear the flag in places where it
// is now left alone.
const ScreenStep on_leave_20[] = {
    steps::set_flag(14, 0),
};
// 21
constexpr ProgramBinding bind_21[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(76), 0}, {ProgramSlot::Overlay, program_key(258), 0}};
constexpr ProgramBinding later_21[] = {{ProgramSlot::Scene, program_key(181), 0}, {ProgramSlot::Screen, program_key(76), 0}, {ProgramSlot::Overlay, program_key(258), 0}};
const ScreenStep before_first_draw_21[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<21>}),
};
// 22
constexpr ProgramBinding bind_22[] = {{ProgramSlot::Scene, program_key(155), 0}, {ProgramSlot::Screen, program_key(50), 0}, {ProgramSlot::Overlay, program_key(233), 0}};
const ScreenStep on_open_22[] = {
    steps::set_flag(0, 0),
};
const ScreenStep on_set_up_22[] = {
    callback(cb::carousel_set_up<22>),
};
const ScreenStep before_first_draw_22[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<22>}),
};
const ScreenStep question_yes_22[] = {
    steps::set_flag(3, 0),
    steps::set_flag(9, 0),
};
// 23
constexpr ProgramBinding bind_23[] = {{ProgramSlot::Scene, program_key(180), 0}, {ProgramSlot::Screen, program_key(75), 0}, {ProgramSlot::Overlay, program_key(257), 0}};
const ScreenStep before_first_draw_23[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<23>}),
};
// 24
constexpr ProgramBinding bind_24[] = {{ProgramSlot::Scene, program_key(176), 0}, {ProgramSlot::Screen, program_key(71), 0}, {ProgramSlot::Overlay, program_key(254), 0}};
// result_caption is declared in loop_callbacks.hpp as a template without a body there, unlike the
// other templates in that header. Each loop number used, here 24 and further down 25, 39 and 40,
// therefore needs its own definition or explicit instantiation; a new number without one compiles
// and then fails to link.
const ScreenStep on_open_24[] = {
    callback(cb::result_caption<24>),
};
const ScreenStep before_first_draw_24[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<24>}),
};
// 25
constexpr ProgramBinding bind_25[] = {{ProgramSlot::Scene, program_key(174), 0}, {ProgramSlot::Screen, program_key(69), 0}, {ProgramSlot::Overlay, program_key(252), 0}};
const ScreenStep on_open_25[] = {
    callback(cb::result_caption<25>),
};
const ScreenStep before_first_draw_25[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<25>}),
};
// 26
constexpr ProgramBinding bind_26[] = {{ProgramSlot::Scene, program_key(114), 0}, {ProgramSlot::Screen, program_key(20), 0}, {ProgramSlot::Setup, program_key(287), 1}, {ProgramSlot::Overlay, program_key(204), 0}};
// The starting choice is set in the open list and the carousel in the set-up list, so the carousel
// set-up finds the choice already fixed. Loop 36 is arranged the same way.
const ScreenStep on_open_26[] = {
    callback(cb::start_at_choice<26>),
};
const ScreenStep on_set_up_26[] = {
    callback(cb::carousel_set_up<26>),
};
const ScreenStep before_first_draw_26[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<26>}),
};
// 27
constexpr ProgramBinding bind_27[] = {{ProgramSlot::Scene, program_key(149), 0}, {ProgramSlot::Screen, program_key(86, 2), 0}, {ProgramSlot::Overlay, program_key(267), 0}};
const ScreenStep on_open_27[] = {
    steps::set_flag(0, 0),
};
const ScreenStep on_set_up_27[] = {
    callback(cb::carousel_set_up<27>),
};
const ScreenStep before_first_draw_27[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<27>}),
};
// 28
constexpr ProgramBinding bind_28[] = {{ProgramSlot::Scene, program_key(136), 0}, {ProgramSlot::Screen, program_key(25), 0}, {ProgramSlot::Overlay, program_key(208), 0}};
const ScreenStep on_set_up_28[] = {
    callback(cb::carousel_set_up<28>),
};
const ScreenStep before_first_draw_28[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<28>}),
};
const ScreenStep on_leave_28[] = {
    callback(cb::screen_trace<1>),
};
// 29
constexpr ProgramBinding bind_29[] = {{ProgramSlot::Scene, program_key(169), 0}, {ProgramSlot::Screen, program_key(64), 0}, {ProgramSlot::Overlay, program_key(247), 0}};
// The first 29 is a kind of step, the 29 in backdrop_of_loop is the loop number; they merely
// happen to agree. Loop 29 uses this kind where most loops use kind 1, with a backdrop function
// all the same. Step 30 follows through step_or_fail, which pairs it with its own failure code
// instead of leaving it a plain step.
const ScreenStep before_first_draw_29[] = {
    steps::step(LoopStep{29, 0, &backdrop_of_loop<29>}),
    steps::step_or_fail(0x80712345u, LoopStep{30}),
};
// 30
constexpr ProgramBinding bind_30[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(28), 0}, {ProgramSlot::Overlay, program_key(211), 0}};
constexpr ProgramBinding later_30[] = {{ProgramSlot::Scene, program_key(139), 0}, {ProgramSlot::Screen, program_key(28), 0}, {ProgramSlot::Overlay, program_key(211), 0}};
// Flag 2 is raised here and lowered in on_leave_30, the same bracket that loop 11 makes with flag
// 13. Any new way out of the loop has to pass through the on_leave list too, or the flag stays up.
const ScreenStep on_set_up_30[] = {
    steps::set_flag(2, 1),
};
const ScreenStep before_first_draw_30[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<30>}),
};
const ScreenStep on_leave_30[] = {
    steps::set_flag(2, 0),
};
// 31
constexpr ProgramBinding bind_31[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(5), 0}, {ProgramSlot::Setup, program_key(289), 1}, {ProgramSlot::Overlay, program_key(189), 0}};
// The Setup row of the first table is not repeated here. The same holds for every loop below that
// has both a Setup row and a second table, so a missing Setup row in a later table is the normal
// form.
constexpr ProgramBinding later_31[] = {{ProgramSlot::Scene, program_key(100), 0}, {ProgramSlot::Screen, program_key(5), 0}, {ProgramSlot::Overlay, program_key(189), 0}};
const ScreenStep on_open_31[] = {
    callback(cb::start_at_choice<31>),
};
const ScreenStep before_first_draw_31[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<31>}),
};
// Flag 9 is lowered on leaving, not on opening, so code that runs during this loop can still see
// the value the flag had when the loop was entered.
const ScreenStep on_leave_31[] = {
    steps::set_flag(9, 0),
};
// 32
constexpr ProgramBinding bind_32[] = {{ProgramSlot::Scene, program_key(102), 0}, {ProgramSlot::Screen, program_key(7), 0}, {ProgramSlot::Overlay, program_key(194), 0}};
// Flag 12 works the other way round from flags 2 and 13: its resting value is 1, it goes to 0 for
// the life of the screen, and on_leave_32 puts it back to 1. Loops 63 and 87 do the same. A loop
// that left without the second half would keep it at 0 for later screens.
const ScreenStep on_set_up_32[] = {
    steps::set_flag(12, 0),
};
// The full-view set-up runs in the after_restore slot, and the loop has no before_first_draw list
// at all. Loop 63 is made the same way; apart from these two, only loop 34 goes without a
// before_first_draw list.
const ScreenStep after_restore_32[] = {
    callback(cb::full_view_set_up),
};
const ScreenStep on_leave_32[] = {
    steps::set_flag(12, 1),
};
// 33
constexpr ProgramBinding bind_33[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(10), 0}, {ProgramSlot::Setup, program_key(292), 1}, {ProgramSlot::Overlay, program_key(192), 0}};
constexpr ProgramBinding later_33[] = {{ProgramSlot::Scene, program_key(105), 0}, {ProgramSlot::Screen, program_key(10), 0}, {ProgramSlot::Overlay, program_key(192), 0}};
const ScreenStep on_open_33[] = {
    callback(cb::start_at_choice<33>),
};
const ScreenStep before_first_draw_33[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<33>}),
};
// 34
constexpr ProgramBinding bind_34[] = {{ProgramSlot::Scene, program_key(95), 0}, {ProgramSlot::Screen, program_key(1), 0}, {ProgramSlot::Setup, program_key(281), 1}, {ProgramSlot::Overlay, program_key(185), 0}};
// The order matters in several places. The flags, the pick and the words are reset before the
// first numbered step runs, and the plain words 5 to 10 are stored before
// launch_from_command_line, so that function meets them already filled. Step 32 is listed twice on
// purpose of position: once before and once after step 33. set_word and set_plain_word both use
// the indices 9 and 10 here, so read the function name along with the number. Step 7 comes last,
// after the command line has been dealt with.
const ScreenStep on_open_34[] = {
    steps::set_flag(4, 0),
    steps::set_flag(5, 0),
    steps::set_flag(6, 0),
    steps::set_flag(1, 0),
    steps::set_pick(0),
    steps::set_flag(0, 0),
    steps::set_word(10, 1, 15),
    steps::set_word(9, 1),
    steps::step(LoopStep{31}),
    steps::step(LoopStep{0}),
    steps::step(LoopStep{32}),
    steps::step(LoopStep{33}),
    steps::step(LoopStep{32}),
    steps::set_plain_word(5, 80),
    steps::set_plain_word(6, 255),
    steps::set_plain_word(7, 0),
    steps::set_plain_word(10, 255),
    steps::set_plain_word(8, 110),
    steps::set_plain_word(9, 30),
    callback(cb::launch_from_command_line),
    steps::step(LoopStep{7}),
};
// The main menu has its own set-up function in place of a carousel row, so carousel_rows() is not
// the table to look in for this screen.
const ScreenStep on_set_up_34[] = {
    callback(cb::main_menu_set_up),
};
// Together with main_menu_idle this makes the idle handling: the start runs once after the first
// draw, the other in the frames that follow. Starting it in an earlier slot would count the
// loading and first drawing of the menu as idle time.
const ScreenStep after_first_draw_34[] = {
    callback(cb::main_menu_idle_start),
};
// The frame_early slot is used by this loop alone. main_menu_idle returns a byte, so it can tell
// the loop something as well as report an error, which main_menu_idle_start, returning a plain
// Status, cannot.
const ScreenStep frame_early_34[] = {
    callback(cb::main_menu_idle),
};
// Word 2 is set to 1 again in each frame, ahead of the drawing, and not once on open. A value
// written to it by anything else during a frame is therefore replaced before the next draw.
const ScreenStep frame_before_draw_34[] = {
    steps::set_word(2, 1),
};
// Answering no keeps the player in the menu, so the flags 3, 0 and 5 and the pick are put back to
// 0; otherwise what led to the question would still be standing in the next frame. The open list
// has cleared 0, 5 and the pick as well, but flag 3 is cleared only here in this loop.
const ScreenStep question_no_34[] = {
    steps::set_flag(3, 0),
    steps::set_flag(0, 0),
    steps::set_pick(0),
    steps::set_flag(5, 0),
};
// 35
constexpr ProgramBinding bind_35[] = {{ProgramSlot::Scene, program_key(111), 0}, {ProgramSlot::Screen, program_key(17), 0}, {ProgramSlot::Overlay, program_key(201), 0}};
const ScreenStep on_set_up_35[] = {
    callback(cb::carousel_set_up<35>),
};
const ScreenStep before_first_draw_35[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<35>}),
};
// The three plain words are stored first and step 2 comes after them, so the step runs with 7, 10
// and 256 in place. They are stored again each frame because the same words are shared: loop 87,
// for one, puts 0, 0 and 256 in them before its own step 2.
const ScreenStep frame_begin_35[] = {
    steps::set_plain_word(0, 7),
    steps::set_plain_word(1, 10),
    steps::set_plain_word(2, 256),
    steps::step(LoopStep{2}),
};
// Clears the same flags and the pick as the main menu's no-list, and flag 9 besides. The main menu
// thus finds flags 3, 0 and 5 and the pick at 0 when this screen closes, whichever way the player
// left it.
const ScreenStep on_leave_35[] = {
    steps::set_flag(9, 0),
    steps::set_flag(3, 0),
    steps::set_flag(0, 0),
    steps::set_pick(0),
    steps::set_flag(5, 0),
};
// 36
constexpr ProgramBinding bind_36[] = {{ProgramSlot::Scene, program_key(110), 0}, {ProgramSlot::Screen, program_key(16), 0}, {ProgramSlot::Overlay, program_key(200), 0}};
const ScreenStep on_open_36[] = {
    callback(cb::start_at_choice<36>),
};
const ScreenStep on_set_up_36[] = {
    callback(cb::carousel_set_up<36>),
};
const ScreenStep before_first_draw_36[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<36>}),
};
// The same four entries as in loop 35. Loop 36 has no on_leave list, though, so it leaves the
// flags and the pick as they are when it closes.
const ScreenStep frame_begin_36[] = {
    steps::set_plain_word(0, 7),
    steps::set_plain_word(1, 10),
    steps::set_plain_word(2, 256),
    steps::step(LoopStep{2}),
};
// 37
constexpr ProgramBinding bind_37[] = {{ProgramSlot::Scene, program_key(159), 0}, {ProgramSlot::Screen, program_key(54), 0}, {ProgramSlot::Overlay, program_key(237), 0}};
const ScreenStep on_open_37[] = {
    callback(cb::start_at_choice<37>),
};
// The byte is 2 here, set in the same slot as in loops 6 and 78. The loop's start_at_choice entry
// has run by then, since it stands in the open list.
const ScreenStep after_bindings_37[] = {
    steps::set_champ_byte(2),
};
const ScreenStep before_first_draw_37[] = {
    steps::step(LoopStep{5}),
};
// Step 17 opens the frame and step 10 closes it. Loop 83 has the same pair around its frame, so a
// change in how the two steps work together reaches both screens.
const ScreenStep frame_begin_37[] = {
    steps::step(LoopStep{17}),
};
const ScreenStep frame_end_37[] = {
    steps::step(LoopStep{10}),
};
// Step 6 ends the loop here. Loop 86 also runs it on leaving and, in addition, before its question
// is put.
const ScreenStep on_leave_37[] = {
    steps::step(LoopStep{6}),
};
// 38
constexpr ProgramBinding bind_38[] = {{ProgramSlot::Scene, program_key(134), 0}, {ProgramSlot::Screen, program_key(23), 0}, {ProgramSlot::Overlay, program_key(206), 0}};
const ScreenStep on_set_up_38[] = {
    callback(cb::carousel_set_up<38>),
};
const ScreenStep before_first_draw_38[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<38>}),
};
// 39
constexpr ProgramBinding bind_39[] = {{ProgramSlot::Scene, program_key(177), 0}, {ProgramSlot::Screen, program_key(72), 0}, {ProgramSlot::Overlay, program_key(255), 0}};
const ScreenStep on_open_39[] = {
    callback(cb::result_caption<39>),
};
const ScreenStep before_first_draw_39[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<39>}),
};
// 40
constexpr ProgramBinding bind_40[] = {{ProgramSlot::Scene, program_key(175), 0}, {ProgramSlot::Screen, program_key(70), 0}, {ProgramSlot::Overlay, program_key(253), 0}};
const ScreenStep on_open_40[] = {
    callback(cb::result_caption<40>),
};
const ScreenStep before_first_draw_40[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<40>}),
};
// 41
constexpr ProgramBinding bind_41[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(57), 0}, {ProgramSlot::Setup, program_key(294), 1}, {ProgramSlot::Overlay, program_key(240), 0}};
constexpr ProgramBinding later_41[] = {{ProgramSlot::Scene, program_key(162), 0}, {ProgramSlot::Screen, program_key(57), 0}, {ProgramSlot::Overlay, program_key(240), 0}};
// Step 3 is undone, or at least answered, by step 4 in the on_leave list: every loop here that
// lists the one in its set-up lists the other on leaving. Step 12 is extra and belongs to loops
// 41, 44, 47 and 50; loops 42, 45, 48, 51, 53 and 54 have step 3 alone.
const ScreenStep on_set_up_41[] = {
    steps::step(LoopStep{3}),
    steps::step(LoopStep{12}),
};
const ScreenStep before_first_draw_41[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<41>}),
};
const ScreenStep on_leave_41[] = {
    steps::step(LoopStep{4}),
};
// 42
constexpr ProgramBinding bind_42[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(56), 0}, {ProgramSlot::Setup, program_key(293), 1}, {ProgramSlot::Overlay, program_key(239), 0}};
constexpr ProgramBinding later_42[] = {{ProgramSlot::Scene, program_key(161), 0}, {ProgramSlot::Screen, program_key(56), 0}, {ProgramSlot::Overlay, program_key(239), 0}};
// Loop 42 is loop 41 without step 12. The loops come in such pairs as far as 51: 41 and 42, 44 and
// 45, 47 and 48, 50 and 51, with a name or details entry loop after each pair.
const ScreenStep on_set_up_42[] = {
    steps::step(LoopStep{3}),
};
const ScreenStep before_first_draw_42[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<42>}),
};
const ScreenStep on_leave_42[] = {
    steps::step(LoopStep{4}),
};
// 43
constexpr ProgramBinding bind_43[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(31), 0}, {ProgramSlot::Overlay, program_key(214), 0}};
constexpr ProgramBinding later_43[] = {{ProgramSlot::Scene, program_key(142), 0}, {ProgramSlot::Screen, program_key(31), 0}, {ProgramSlot::Overlay, program_key(214), 0}};
// Word 3 is set on open and again in each frame. Loops 46, 49 and 52 set theirs at the start of
// the frame only, so in those three the word still holds its earlier value while the open, set-up
// and first-draw lists run.
const ScreenStep on_open_43[] = {
    steps::set_flag(1, 0),
    steps::set_word(3, 0),
};
const ScreenStep before_first_draw_43[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<43>}),
};
// Word 3 tells the four entry screens apart: 0 here, then 1, 2 and 3 in loops 46, 49 and 52. It is
// written at the start of the frame so that the edit step at the end of the frame finds the right
// number, even if another screen has changed it.
const ScreenStep frame_begin_43[] = {
    steps::set_word(3, 0),
};
// The 22 is the kind of the edit step, not a loop number, so it is rightly the same in loops 43,
// 46 and 49. What differs between those three is word 3, set at the start of the frame.
const ScreenStep frame_end_43[] = {
    callback(cb::name_entry_frame<22>),
};
// 44
constexpr ProgramBinding bind_44[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(59), 0}, {ProgramSlot::Setup, program_key(296), 1}, {ProgramSlot::Overlay, program_key(242), 0}};
constexpr ProgramBinding later_44[] = {{ProgramSlot::Scene, program_key(164), 0}, {ProgramSlot::Screen, program_key(59), 0}, {ProgramSlot::Overlay, program_key(242), 0}};
const ScreenStep on_set_up_44[] = {
    steps::step(LoopStep{3}),
    steps::step(LoopStep{12}),
};
const ScreenStep before_first_draw_44[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<44>}),
};
const ScreenStep on_leave_44[] = {
    steps::step(LoopStep{4}),
};
// 45
constexpr ProgramBinding bind_45[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(58), 0}, {ProgramSlot::Setup, program_key(295), 1}, {ProgramSlot::Overlay, program_key(241), 0}};
constexpr ProgramBinding later_45[] = {{ProgramSlot::Scene, program_key(163), 0}, {ProgramSlot::Screen, program_key(58), 0}, {ProgramSlot::Overlay, program_key(241), 0}};
const ScreenStep on_set_up_45[] = {
    steps::step(LoopStep{3}),
};
const ScreenStep before_first_draw_45[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<45>}),
};
const ScreenStep on_leave_45[] = {
    steps::step(LoopStep{4}),
};
// 46
constexpr ProgramBinding bind_46[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(32), 0}, {ProgramSlot::Overlay, program_key(215), 0}};
constexpr ProgramBinding later_46[] = {{ProgramSlot::Scene, program_key(143), 0}, {ProgramSlot::Screen, program_key(32), 0}, {ProgramSlot::Overlay, program_key(215), 0}};
const ScreenStep before_first_draw_46[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<46>}),
};
// With 1 in word 3, the shared entry frame below works for this screen. Leaving this list out
// would let the loop run on with the number of whichever entry screen was open before it.
const ScreenStep frame_begin_46[] = {
    steps::set_word(3, 1),
};
const ScreenStep frame_end_46[] = {
    callback(cb::name_entry_frame<22>),
};
// 47
constexpr ProgramBinding bind_47[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(61), 0}, {ProgramSlot::Setup, program_key(298), 1}, {ProgramSlot::Overlay, program_key(244), 0}};
constexpr ProgramBinding later_47[] = {{ProgramSlot::Scene, program_key(166), 0}, {ProgramSlot::Screen, program_key(61), 0}, {ProgramSlot::Overlay, program_key(244), 0}};
const ScreenStep on_set_up_47[] = {
    steps::step(LoopStep{3}),
    steps::step(LoopStep{12}),
};
const ScreenStep before_first_draw_47[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<47>}),
};
const ScreenStep on_leave_47[] = {
    steps::step(LoopStep{4}),
};
// 48
constexpr ProgramBinding bind_48[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(60), 0}, {ProgramSlot::Setup, program_key(297), 1}, {ProgramSlot::Overlay, program_key(243), 0}};
constexpr ProgramBinding later_48[] = {{ProgramSlot::Scene, program_key(165), 0}, {ProgramSlot::Screen, program_key(60), 0}, {ProgramSlot::Overlay, program_key(243), 0}};
const ScreenStep on_set_up_48[] = {
    steps::step(LoopStep{3}),
};
const ScreenStep before_first_draw_48[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<48>}),
};
const ScreenStep on_leave_48[] = {
    steps::step(LoopStep{4}),
};
// 49
constexpr ProgramBinding bind_49[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(33), 0}, {ProgramSlot::Overlay, program_key(216), 0}};
constexpr ProgramBinding later_49[] = {{ProgramSlot::Scene, program_key(144), 0}, {ProgramSlot::Screen, program_key(33), 0}, {ProgramSlot::Overlay, program_key(216), 0}};
const ScreenStep before_first_draw_49[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<49>}),
};
// The third value of the series. Unlike loops 43 and 46, this loop also sets pick_ending to 1, so
// check that field as well when comparing the three.
const ScreenStep frame_begin_49[] = {
    steps::set_word(3, 2),
};
const ScreenStep frame_end_49[] = {
    callback(cb::name_entry_frame<22>),
};
// 50
constexpr ProgramBinding bind_50[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(63), 0}, {ProgramSlot::Setup, flag_key, 1}, {ProgramSlot::Overlay, program_key(246), 0}};
// Loop 50 is the one loop whose Setup row holds flag_key and not a program_key number. That row is
// in the first table only; this second table has the usual Scene, Screen and Overlay.
constexpr ProgramBinding later_50[] = {{ProgramSlot::Scene, program_key(168), 0}, {ProgramSlot::Screen, program_key(63), 0}, {ProgramSlot::Overlay, program_key(246), 0}};
const ScreenStep on_set_up_50[] = {
    steps::step(LoopStep{3}),
    steps::step(LoopStep{12}),
};
const ScreenStep before_first_draw_50[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<50>}),
};
const ScreenStep on_leave_50[] = {
    steps::step(LoopStep{4}),
};
// 51
constexpr ProgramBinding bind_51[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(62), 0}, {ProgramSlot::Setup, program_key(299), 1}, {ProgramSlot::Overlay, program_key(245), 0}};
constexpr ProgramBinding later_51[] = {{ProgramSlot::Scene, program_key(167), 0}, {ProgramSlot::Screen, program_key(62), 0}, {ProgramSlot::Overlay, program_key(245), 0}};
const ScreenStep on_set_up_51[] = {
    steps::step(LoopStep{3}),
};
const ScreenStep before_first_draw_51[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<51>}),
};
const ScreenStep on_leave_51[] = {
    steps::step(LoopStep{4}),
};
// 52
constexpr ProgramBinding bind_52[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(34), 0}, {ProgramSlot::Overlay, program_key(217), 0}};
constexpr ProgramBinding later_52[] = {{ProgramSlot::Scene, program_key(145), 0}, {ProgramSlot::Screen, program_key(34), 0}, {ProgramSlot::Overlay, program_key(217), 0}};
const ScreenStep before_first_draw_52[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<52>}),
};
// The last of the four values of word 3. The frame ends in details_entry_frame here, not in the
// templated name entry, so the word and the function have to be changed together.
const ScreenStep frame_begin_52[] = {
    steps::set_word(3, 3),
};
const ScreenStep frame_end_52[] = {
    callback(cb::details_entry_frame),
};
// 53
constexpr ProgramBinding bind_53[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(301), 0}, {ProgramSlot::Overlay, program_key(240), 0}};
// Loops 41, 53 and 54 share Scene 162 and Overlay 240 and differ in their Screen: 57, 301 and 302.
// A change to either shared program therefore shows in three screens.
constexpr ProgramBinding later_53[] = {{ProgramSlot::Scene, program_key(162), 0}, {ProgramSlot::Screen, program_key(301), 0}, {ProgramSlot::Overlay, program_key(240), 0}};
// Step 3 without step 12, and no Setup row in the bindings, which are the two things that separate
// this loop's start from that of loop 41.
const ScreenStep on_set_up_53[] = {
    steps::step(LoopStep{3}),
};
const ScreenStep before_first_draw_53[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<53>}),
};
const ScreenStep on_leave_53[] = {
    steps::step(LoopStep{4}),
};
// 54
constexpr ProgramBinding bind_54[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(302), 0}, {ProgramSlot::Overlay, program_key(240), 0}};
constexpr ProgramBinding later_54[] = {{ProgramSlot::Scene, program_key(162), 0}, {ProgramSlot::Screen, program_key(302), 0}, {ProgramSlot::Overlay, program_key(240), 0}};
const ScreenStep on_set_up_54[] = {
    steps::step(LoopStep{3}),
};
const ScreenStep before_first_draw_54[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<54>}),
};
const ScreenStep on_leave_54[] = {
    steps::step(LoopStep{4}),
};
// 55
constexpr ProgramBinding bind_55[] = {{ProgramSlot::Scene, program_key(135), 0}, {ProgramSlot::Screen, program_key(24), 0}, {ProgramSlot::Overlay, program_key(207), 0}};
const ScreenStep on_set_up_55[] = {
    callback(cb::carousel_set_up<55>),
};
const ScreenStep before_first_draw_55[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<55>}),
};
// 56
constexpr ProgramBinding bind_56[] = {{ProgramSlot::Scene, program_key(153), 0}, {ProgramSlot::Screen, program_key(48), 0}, {ProgramSlot::Overlay, program_key(231), 0}};
const ScreenStep on_open_56[] = {
    steps::set_flag(0, 0),
};
const ScreenStep before_first_draw_56[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<56>}),
};
// 57
constexpr ProgramBinding bind_57[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(65), 0}, {ProgramSlot::Overlay, program_key(248), 0}};
constexpr ProgramBinding later_57[] = {{ProgramSlot::Scene, program_key(170), 0}, {ProgramSlot::Screen, program_key(65), 0}, {ProgramSlot::Overlay, program_key(248), 0}};
// The template argument is the player counted from 1, while the current player is counted from 0:
// take_player_keys<1> takes the first player's twelve keys and makes player 0 current. Loops 58,
// 59 and 60 do the same for 2, 3 and 4, which makes players 1, 2 and 3 current.
const ScreenStep on_open_57[] = {
    callback(cb::take_player_keys<1>),
};
const ScreenStep before_first_draw_57[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<57>}),
};
// Each frame of the key pages has a byte-returning callback at both ends: quit_code first,
// learning_code last. A request to quit is thus looked at before the frame does its work, and the
// key being learnt after it.
const ScreenStep frame_begin_57[] = {
    callback(cb::quit_code),
};
const ScreenStep frame_end_57[] = {
    callback(cb::learning_code),
};
// 58
constexpr ProgramBinding bind_58[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(66), 0}, {ProgramSlot::Overlay, program_key(249), 0}};
constexpr ProgramBinding later_58[] = {{ProgramSlot::Scene, program_key(171), 0}, {ProgramSlot::Screen, program_key(66), 0}, {ProgramSlot::Overlay, program_key(249), 0}};
const ScreenStep on_open_58[] = {
    callback(cb::take_player_keys<2>),
};
const ScreenStep before_first_draw_58[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<58>}),
};
const ScreenStep frame_begin_58[] = {
    callback(cb::quit_code),
};
const ScreenStep frame_end_58[] = {
    callback(cb::learning_code),
};
// 59
constexpr ProgramBinding bind_59[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(67), 0}, {ProgramSlot::Overlay, program_key(250), 0}};
constexpr ProgramBinding later_59[] = {{ProgramSlot::Scene, program_key(172), 0}, {ProgramSlot::Screen, program_key(67), 0}, {ProgramSlot::Overlay, program_key(250), 0}};
const ScreenStep on_open_59[] = {
    callback(cb::take_player_keys<3>),
};
const ScreenStep before_first_draw_59[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<59>}),
};
const ScreenStep frame_begin_59[] = {
    callback(cb::quit_code),
};
const ScreenStep frame_end_59[] = {
    callback(cb::learning_code),
};
// 60
constexpr ProgramBinding bind_60[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(68), 0}, {ProgramSlot::Overlay, program_key(251), 0}};
constexpr ProgramBinding later_60[] = {{ProgramSlot::Scene, program_key(173), 0}, {ProgramSlot::Screen, program_key(68), 0}, {ProgramSlot::Overlay, program_key(251), 0}};
// The highest player number in use. It makes player 3 current, the last of the four players that
// the callbacks allow for; a page for a fifth player would need more than another list like this
// one.
const ScreenStep on_open_60[] = {
    callback(cb::take_player_keys<4>),
};
const ScreenStep before_first_draw_60[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<60>}),
};
const ScreenStep frame_begin_60[] = {
    callback(cb::quit_code),
};
const ScreenStep frame_end_60[] = {
    callback(cb::learning_code),
};
// 61
constexpr ProgramBinding bind_61[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(8), 0}, {ProgramSlot::Setup, program_key(290), 1}, {ProgramSlot::Overlay, program_key(190), 0}};
constexpr ProgramBinding later_61[] = {{ProgramSlot::Scene, program_key(103), 0}, {ProgramSlot::Screen, program_key(8), 0}, {ProgramSlot::Overlay, program_key(190), 0}};
// Two callbacks in order: the starting choice first, then the page limit. The page is compared
// unsigned, so with a limit of 9 a page of 9 stays, 10 is past the limit, and a stored -1 counts
// as 4294967295 and is past it too.
const ScreenStep on_open_61[] = {
    callback(cb::start_at_choice<61>),
    callback(cb::clamp_page<9>),
};
const ScreenStep before_first_draw_61[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<61>}),
};
// Kind 24 selects a different edit step from the 22 of loops 43, 46 and 49. This loop sets no word
// 3, so the number in the template is what picks the entry here.
const ScreenStep frame_end_61[] = {
    callback(cb::name_entry_frame<24>),
};
// 62
constexpr ProgramBinding bind_62[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(9), 0}, {ProgramSlot::Setup, program_key(291), 1}, {ProgramSlot::Overlay, program_key(191), 0}};
constexpr ProgramBinding later_62[] = {{ProgramSlot::Scene, program_key(104), 0}, {ProgramSlot::Screen, program_key(9), 0}, {ProgramSlot::Overlay, program_key(191), 0}};
// The replay list allows pages up to 4 where the saved games allow 9. There is no start_at_choice
// entry, so the remembered choice of this loop is not reset to a fixed value on open as it is in
// loop 61.
const ScreenStep on_open_62[] = {
    steps::set_flag(0, 0),
    callback(cb::clamp_page<4>),
};
const ScreenStep before_first_draw_62[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<62>}),
};
// This screen has a frame function of its own in place of name_entry_frame with a kind, and its
// descriptor adds replay_save_result as the leave function.
const ScreenStep frame_end_62[] = {
    callback(cb::replay_name_frame),
};
// 63
constexpr ProgramBinding bind_63[] = {{ProgramSlot::Scene, program_key(101), 0}, {ProgramSlot::Screen, program_key(6), 0}, {ProgramSlot::Overlay, program_key(193), 0}};
const ScreenStep on_set_up_63[] = {
    steps::set_flag(12, 0),
};
const ScreenStep after_restore_63[] = {
    callback(cb::full_view_set_up),
};
// Kind 23 is used by this loop alone. The rest of the loop matches loop 32: flag 12 down during
// the screen, the full view after the restore, flag 12 up again on leaving.
const ScreenStep frame_end_63[] = {
    callback(cb::name_entry_frame<23>),
};
const ScreenStep on_leave_63[] = {
    steps::set_flag(12, 1),
};
// 64
constexpr ProgramBinding bind_64[] = {{ProgramSlot::Scene, program_key(179), 0}, {ProgramSlot::Screen, program_key(74), 0}, {ProgramSlot::Overlay, program_key(256), 0}};
const ScreenStep before_first_draw_64[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<64>}),
};
// 65
constexpr ProgramBinding bind_65[] = {{ProgramSlot::Scene, program_key(112), 0}, {ProgramSlot::Screen, program_key(18), 0}, {ProgramSlot::Setup, program_key(285), 1}, {ProgramSlot::Overlay, program_key(202), 0}};
const ScreenStep on_set_up_65[] = {
    callback(cb::carousel_set_up<65>),
};
const ScreenStep before_first_draw_65[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<65>}),
};
const ScreenStep frame_begin_65[] = {
    callback(cb::quit_code),
};
// This slot is for leaving without a question, and the two loops that fill it, 65 and 74, have no
// leave question in their descriptors. Give either of them a question and the settling of the pick
// flags has to be thought through again.
const ScreenStep leave_unasked_65[] = {
    callback(cb::settle_pick_flags),
};
// 66
constexpr ProgramBinding bind_66[] = {{ProgramSlot::Scene, program_key(150), 0}, {ProgramSlot::Screen, program_key(84), 0}, {ProgramSlot::Setup, program_key(278), 1}, {ProgramSlot::Overlay, program_key(265), 0}};
const ScreenStep on_open_66[] = {
    steps::set_flag(11, 0),
};
// Step 21 takes the place that a carousel has in loop 67, and the champ byte is not set in any
// list of this loop although step 5 runs before the first draw. Loops 6 and 78 do set it.
const ScreenStep on_set_up_66[] = {
    steps::step(LoopStep{21}),
};
const ScreenStep before_first_draw_66[] = {
    steps::step(LoopStep{5}),
};
const ScreenStep frame_begin_66[] = {
    callback(cb::take_ask_flag),
};
const ScreenStep on_leave_66[] = {
    steps::set_pick(0),
};
// 67
constexpr ProgramBinding bind_67[] = {{ProgramSlot::Scene, program_key(97), 0}, {ProgramSlot::Screen, program_key(3), 0}, {ProgramSlot::Overlay, program_key(187), 0}};
const ScreenStep on_open_67[] = {
    steps::set_flag(1, 0),
};
const ScreenStep on_set_up_67[] = {
    callback(cb::carousel_set_up<67>),
};
const ScreenStep before_first_draw_67[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<67>}),
};
const ScreenStep frame_begin_67[] = {
    callback(cb::take_ask_flag),
};
const ScreenStep on_leave_67[] = {
    steps::set_pick(0),
};
// 68
constexpr ProgramBinding bind_68[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(93), 0}, {ProgramSlot::Overlay, program_key(273), 0}};
constexpr ProgramBinding later_68[] = {{ProgramSlot::Scene, program_key(117), 0}, {ProgramSlot::Screen, program_key(93), 0}, {ProgramSlot::Overlay, program_key(273), 0}};
const ScreenStep on_open_68[] = {
    steps::set_flag(1, 0),
};
// Step 14 is this loop's own set-up; loops 70 and 76 use 13 and 15 in the same slot, and loop 71
// uses 16. The four are otherwise close copies: flag 1 cleared on open, the pick cleared on leave.
const ScreenStep on_set_up_68[] = {
    steps::step(LoopStep{14}),
};
const ScreenStep before_first_draw_68[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<68>}),
};
const ScreenStep on_leave_68[] = {
    steps::set_pick(0),
};
// 69
constexpr ProgramBinding bind_69[] = {{ProgramSlot::Scene, program_key(119), 0}, {ProgramSlot::Screen, program_key(88), 0}, {ProgramSlot::Overlay, program_key(268), 0}};
const ScreenStep on_open_69[] = {
    steps::set_flag(4, 0),
    steps::set_flag(1, 0),
};
const ScreenStep on_set_up_69[] = {
    callback(cb::carousel_set_up<69>),
};
const ScreenStep before_first_draw_69[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<69>}),
};
// Flag 10 is cleared at the start of the frame, and the loop has rerun_frame_begin set, so the
// clearing is repeated when the list is run again. It is the only loop with that field whose list
// does not call take_ask_flag.
const ScreenStep frame_begin_69[] = {
    steps::set_flag(10, 0),
};
const ScreenStep on_leave_69[] = {
    steps::set_pick(0),
};
// 70
constexpr ProgramBinding bind_70[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(82), 0}, {ProgramSlot::Overlay, program_key(263), 0}};
constexpr ProgramBinding later_70[] = {{ProgramSlot::Scene, program_key(151), 0}, {ProgramSlot::Screen, program_key(82), 0}, {ProgramSlot::Overlay, program_key(263), 0}};
const ScreenStep on_open_70[] = {
    steps::set_flag(1, 0),
};
// Steps 13 and 15 in this order, the same as in loop 76. The two loops are told apart by their
// programs and by the descriptor: loop 70 has a pick slot and a pick menu, loop 76 has neither.
const ScreenStep on_set_up_70[] = {
    steps::step(LoopStep{13}),
    steps::step(LoopStep{15}),
};
const ScreenStep before_first_draw_70[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<70>}),
};
const ScreenStep on_leave_70[] = {
    steps::set_pick(0),
};
// 71
constexpr ProgramBinding bind_71[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(81), 0}, {ProgramSlot::Overlay, program_key(262), 0}};
constexpr ProgramBinding later_71[] = {{ProgramSlot::Scene, program_key(118), 0}, {ProgramSlot::Screen, program_key(81), 0}, {ProgramSlot::Overlay, program_key(262), 0}};
const ScreenStep on_open_71[] = {
    steps::set_flag(1, 0),
};
const ScreenStep on_set_up_71[] = {
    steps::step(LoopStep{16}),
};
const ScreenStep before_first_draw_71[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<71>}),
};
const ScreenStep on_leave_71[] = {
    steps::set_pick(0),
};
// 72
constexpr ProgramBinding bind_72[] = {{ProgramSlot::Scene, program_key(116), 0}, {ProgramSlot::Screen, program_key(36), 0}, {ProgramSlot::Setup, program_key(284), 1}, {ProgramSlot::Overlay, program_key(219), 0}};
// Step 27 prepares the first draw without a backdrop function. There is no other list but
// frame_end, so this loop has nothing to undo on leaving.
const ScreenStep before_first_draw_72[] = {
    steps::step(LoopStep{27}),
};
const ScreenStep frame_end_72[] = {
    steps::step(LoopStep{10}),
};
// 73
constexpr ProgramBinding bind_73[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(80), 0}, {ProgramSlot::Overlay, program_key(261), 0}};
constexpr ProgramBinding later_73[] = {{ProgramSlot::Scene, program_key(183), 0}, {ProgramSlot::Screen, program_key(80), 0}, {ProgramSlot::Overlay, program_key(261), 0}};
const ScreenStep on_open_73[] = {
    steps::set_flag(1, 0),
};
const ScreenStep before_first_draw_73[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<73>}),
};
const ScreenStep on_leave_73[] = {
    steps::set_pick(0),
};
// 74
constexpr ProgramBinding bind_74[] = {{ProgramSlot::Scene, program_key(96), 0}, {ProgramSlot::Screen, program_key(2), 0}, {ProgramSlot::Overlay, program_key(186), 0}};
const ScreenStep on_set_up_74[] = {
    callback(cb::carousel_set_up<74>),
};
const ScreenStep before_first_draw_74[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<74>}),
};
// The same callback as in loops 10, 18, 66 and 67. Here the pick is also cleared each frame
// through the descriptor, which none of those four does.
const ScreenStep frame_begin_74[] = {
    callback(cb::take_ask_flag),
};
const ScreenStep leave_unasked_74[] = {
    callback(cb::settle_pick_flags),
};
// 75
constexpr ProgramBinding bind_75[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(43), 0}, {ProgramSlot::Overlay, program_key(226), 0}};
constexpr ProgramBinding later_75[] = {{ProgramSlot::Scene, program_key(128), 0}, {ProgramSlot::Screen, program_key(43), 0}, {ProgramSlot::Overlay, program_key(226), 0}};
const ScreenStep before_first_draw_75[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<75>}),
};
// 76
constexpr ProgramBinding bind_76[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(83), 0}, {ProgramSlot::Overlay, program_key(264), 0}};
constexpr ProgramBinding later_76[] = {{ProgramSlot::Scene, program_key(129), 0}, {ProgramSlot::Screen, program_key(83), 0}, {ProgramSlot::Overlay, program_key(264), 0}};
const ScreenStep on_open_76[] = {
    steps::set_flag(1, 0),
};
const ScreenStep on_set_up_76[] = {
    steps::step(LoopStep{13}),
    steps::step(LoopStep{15}),
};
const ScreenStep before_first_draw_76[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<76>}),
};
const ScreenStep on_leave_76[] = {
    steps::set_pick(0),
};
// 77
constexpr ProgramBinding bind_77[] = {{ProgramSlot::Scene, program_key(108), 0}, {ProgramSlot::Screen, program_key(14), 0}, {ProgramSlot::Overlay, program_key(198), 0}};
const ScreenStep on_open_77[] = {
    steps::set_flag(1, 0),
};
const ScreenStep on_set_up_77[] = {
    callback(cb::carousel_set_up<77>),
};
const ScreenStep before_first_draw_77[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<77>}),
};
const ScreenStep on_leave_77[] = {
    steps::set_pick(0),
};
// 78
constexpr ProgramBinding bind_78[] = {{ProgramSlot::Scene, program_key(127), 0}, {ProgramSlot::Screen, program_key(85), 0}, {ProgramSlot::Setup, program_key(279), 1}, {ProgramSlot::Overlay, program_key(266), 0}};
const ScreenStep on_open_78[] = {
    steps::set_flag(11, 0),
};
// The byte is 0 here and is still written, since loops 6 and 37 may have left 1 or 2 in it and
// nothing in their on_leave lists puts it back.
const ScreenStep after_bindings_78[] = {
    steps::set_champ_byte(0),
};
const ScreenStep before_first_draw_78[] = {
    steps::step(LoopStep{5}),
};
const ScreenStep on_leave_78[] = {
    steps::set_pick(0),
};
// 79
constexpr ProgramBinding bind_79[] = {{ProgramSlot::Scene, program_key(147), 0}, {ProgramSlot::Screen, program_key(38), 0}, {ProgramSlot::Overlay, program_key(221), 0}};
// Set on open and not after the bindings, unlike in loop 78, though the value is the same 0.
// Either way it is stored before step 5 runs in the before_first_draw list.
const ScreenStep on_open_79[] = {
    steps::set_champ_byte(0),
};
const ScreenStep before_first_draw_79[] = {
    steps::step(LoopStep{5}),
};
// 80
constexpr ProgramBinding bind_80[] = {{ProgramSlot::Scene, program_key(131), 0}, {ProgramSlot::Screen, program_key(40), 0}, {ProgramSlot::Setup, program_key(276), 1}, {ProgramSlot::Overlay, program_key(223), 0}};
const ScreenStep on_open_80[] = {
    callback(cb::start_at_choice<80>),
};
// The trace lines come in pairs, one at the set-up and one on leaving: 2 and 3 for this loop, 4
// and 5 for loop 82. Keep the numbers in step with trace_line() when a line is added.
const ScreenStep on_set_up_80[] = {
    callback(cb::screen_trace<2>),
};
const ScreenStep before_first_draw_80[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<80>}),
};
const ScreenStep on_leave_80[] = {
    callback(cb::screen_trace<3>),
};
// 81
constexpr ProgramBinding bind_81[] = {{ProgramSlot::Scene, program_key(130), 0}, {ProgramSlot::Screen, program_key(39), 0}, {ProgramSlot::Setup, program_key(275), 1}, {ProgramSlot::Overlay, program_key(222), 0}};
const ScreenStep on_open_81[] = {
    callback(cb::start_at_choice<81>),
};
const ScreenStep before_first_draw_81[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<81>}),
};
// 82
constexpr ProgramBinding bind_82[] = {{ProgramSlot::Scene, program_key(146), 0}, {ProgramSlot::Screen, program_key(37), 0}, {ProgramSlot::Setup, program_key(280), 1}, {ProgramSlot::Overlay, program_key(220), 0}};
// Eight values are put down before the first step runs, so the screen starts from the same state
// on each opening, whatever the last visit left. Words 7 and 1 start at 1, the other five words
// and the champ byte at 0. Copying the list with a blanket zero would lose those two.
const ScreenStep on_open_82[] = {
    steps::set_champ_byte(0),
    steps::set_word(6, 0),
    steps::set_word(7, 1),
    steps::set_word(8, 0),
    steps::set_word(0, 0),
    steps::set_word(1, 1),
    steps::set_word(5, 0),
    steps::set_word(4, 0),
};
const ScreenStep on_set_up_82[] = {
    callback(cb::screen_trace<4>),
};
const ScreenStep before_first_draw_82[] = {
    steps::step(LoopStep{5}),
};
const ScreenStep on_leave_82[] = {
    callback(cb::screen_trace<5>),
};
// 83
constexpr ProgramBinding bind_83[] = {{ProgramSlot::Scene, program_key(160), 0}, {ProgramSlot::Screen, program_key(55), 0}, {ProgramSlot::Overlay, program_key(238), 0}};
// Three functions of this screen share the work: keep on open, pages after the bindings, leave at
// the end. The first has to run before the second has changed anything, and the last belongs to
// the first, so treat them as one set when moving any of them.
const ScreenStep on_open_83[] = {
    callback(cb::stage_view_keep),
};
const ScreenStep after_bindings_83[] = {
    callback(cb::stage_view_pages),
};
const ScreenStep before_first_draw_83[] = {
    steps::step(LoopStep{5}),
};
const ScreenStep frame_begin_83[] = {
    steps::step(LoopStep{17}),
};
const ScreenStep frame_end_83[] = {
    steps::step(LoopStep{10}),
};
// One callback covers the whole of leaving, where loop 37, with the same frame steps 17 and 10,
// lists step 6 directly.
const ScreenStep on_leave_83[] = {
    callback(cb::stage_view_leave),
};
// 84
constexpr ProgramBinding bind_84[] = {{ProgramSlot::Scene, program_key(141), 0}, {ProgramSlot::Screen, program_key(30), 0}, {ProgramSlot::Overlay, program_key(213), 0}};
// Loop 0 has the same Scene 141 and Overlay 213 but Screen 303 instead of 30. The backdrop
// function is still named by loop number, so the two loops each need their own instance.
const ScreenStep before_first_draw_84[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<84>}),
};
// 85
constexpr ProgramBinding bind_85[] = {{ProgramSlot::Spare, program_key(0), 0}, {ProgramSlot::Screen, program_key(29), 0}, {ProgramSlot::Overlay, program_key(212), 0}};
constexpr ProgramBinding later_85[] = {{ProgramSlot::Scene, program_key(140), 0}, {ProgramSlot::Screen, program_key(29), 0}, {ProgramSlot::Overlay, program_key(212), 0}};
const ScreenStep on_open_85[] = {
    callback(cb::start_at_choice<85>),
};
const ScreenStep before_first_draw_85[] = {
    steps::step(LoopStep{1, 0, &backdrop_of_loop<85>}),
};
// 86
constexpr ProgramBinding bind_86[] = {{ProgramSlot::Scene, program_key(152), 0}, {ProgramSlot::Screen, program_key(47), 0}, {ProgramSlot::Overlay, program_key(230), 0}};
const ScreenStep on_open_86[] = {
    steps::set_flag(0, 0),
};
// Flag 11 is cleared in the set-up list, one slot later than in loops 6, 66 and 78, where it goes
// down on open. Flag 0 takes the open list here.
const ScreenStep on_set_up_86[] = {
    steps::set_flag(11, 0),
};
const ScreenStep before_first_draw_86[] = {
    steps::step(LoopStep{19}),
};
const ScreenStep frame_begin_86[] = {
    steps::step(LoopStep{18}),
};
// Step 6 stands both before the question and in the on_leave list, so a visit that asks and then
// leaves can meet it twice. It has to bear being run a second time without a new start in between.
const ScreenStep before_question_86[] = {
    steps::step(LoopStep{6}),
};
const ScreenStep on_leave_86[] = {
    steps::step(LoopStep{6}),
};
// 87
constexpr ProgramBinding bind_87[] = {{ProgramSlot::Scene, program_key(158), 0}, {ProgramSlot::Screen, program_key(53), 0}, {ProgramSlot::Setup, program_key(288), 1}, {ProgramSlot::Overlay, program_key(236), 0}};
// Step 0 is listed six times, and each entry is a run of its own, so folding the repeats into one
// would change what happens. Flag 7 is cleared last, after the six runs, and goes up at the first
// frame.
const ScreenStep on_open_87[] = {
    steps::step(LoopStep{0}),
    steps::step(LoopStep{0}),
    steps::step(LoopStep{0}),
    steps::step(LoopStep{0}),
    steps::step(LoopStep{0}),
    steps::step(LoopStep{0}),
    steps::set_flag(7, 0),
};
const ScreenStep on_set_up_87[] = {
    steps::set_flag(12, 0),
};
// Values first, then the step that follows them, twice over: plain words 0 to 2 before step 2,
// then words 3 and 4 and the two plain floats before step 8. The range 0 to 800 is given once as
// whole numbers and once as floats, since the two kinds are stored separately; change 800 in both
// places.
const ScreenStep after_restore_87[] = {
    steps::set_plain_word(0, 0),
    steps::set_plain_word(1, 0),
    steps::set_plain_word(2, 256),
    steps::step(LoopStep{2}),
    steps::set_plain_word(3, 0),
    steps::set_plain_word(4, 800),
    steps::set_plain_float(0, 0.0f),
    steps::set_plain_float(1, 800.0f),
    steps::step(LoopStep{8}),
};
// Step 20 appears again in question_no_87, so a no brings back what was prepared for the first
// draw. A change to one of the two lists normally belongs in the other.
const ScreenStep before_first_draw_87[] = {
    steps::step(LoopStep{20}),
};
// Raised again in each frame although once would hold, so flag 7 is back at 1 even if something
// has lowered it meanwhile. The open and leave lists both set it to 0, which means it is up only
// while frames are running.
const ScreenStep frame_begin_87[] = {
    steps::set_flag(7, 1),
};
const ScreenStep question_no_87[] = {
    steps::step(LoopStep{20}),
};
// Flag 12 goes back to its resting value of 1 before step 9, and flag 7 is lowered only after that
// step. Keep the order: step 9 runs with flag 12 at 1 and flag 7 still up.
const ScreenStep on_leave_87[] = {
    steps::set_flag(12, 1),
    steps::step(LoopStep{9}),
    steps::set_flag(7, 0),
};

// Fills one descriptor for each loop number from the tables above. The descriptors are given the
// tables themselves, which live at namespace scope and so last for the whole run; a table moved
// into this function as a plain local would be gone once it returns.
std::array<LoopDescriptor, loop_count> build_catalogue() {
    // The empty braces give each descriptor its default values, so the lines below state just what
    // differs, and a list that isn't assigned stays empty. The highest index used is 87, so
    // loop_count must be at least 88; indexing a std::array with [] makes no check of its own.
    std::array<LoopDescriptor, loop_count> c{};
    c[0].bindings = bind_0;
    // Each of the 88 loops has a remembered-choice slot of its own, with no number used twice as a
    // choice_slot. The numbers are not in loop order and have gaps, such as 12, 14 and 24. Before
    // giving a new loop a slot, search the pick and leave slots too, as they point at slots owned
    // by other loops.
    c[0].choice_slot = 45;
    // The index says when a list runs: 0 on open, 1 set-up, 2 after restore, 3 after bindings, 4
    // before first draw, 5 after first draw, 6 frame begin, 7 frame early, 8 frame before draw, 9
    // frame end, 10 before question, 11 no, 12 yes, 13 leave unasked, 14 on leave, 15 after leave.
    // Nothing but the array's name checks this: a wrong index compiles and runs the list at the
    // wrong moment.
    c[0].steps[4] = before_first_draw_0;
    // Loop 1 is the first with a Setup row. Such rows carry 1 as their last value, where Scene,
    // Screen, Overlay and Spare rows carry 0, so keep the 1 when copying a row for another loop.
    c[1].bindings = bind_1;
    c[1].choice_slot = 27;
    c[1].steps[4] = before_first_draw_1;
    c[2].bindings = bind_2;
    // Set for exactly those loops whose first table starts with a Spare row. The two go together:
    // a loop with a Scene in its first table has no second one.
    c[2].later_bindings = std::span<const ProgramBinding>(later_2);
    c[2].choice_slot = 42;
    // Values in order: a number that is either 255 or 3, two switches, and a check function or
    // null. The second switch is on for loops 2, 3, 6, 7, 66, 70, 71, 75, 76 and 78; the first is
    // on for loop 34 alone. A loop without this line keeps the default and states no question.
    c[2].question = LeaveQuestion{255, false, true, nullptr};
    c[2].steps[4] = before_first_draw_2;
    c[3].bindings = bind_3;
    c[3].later_bindings = std::span<const ProgramBinding>(later_3);
    c[3].choice_slot = 40;
    c[3].question = LeaveQuestion{255, false, true, nullptr};
    c[3].steps[4] = before_first_draw_3;
    c[4].bindings = bind_4;
    c[4].choice_slot = 88;
    c[4].steps[0] = on_open_4;
    c[4].steps[4] = before_first_draw_4;
    c[4].steps[14] = on_leave_4;
    c[5].bindings = bind_5;
    c[5].choice_slot = 90;
    // Here the first value is 3 instead of 255. Loops 5, 8, 9, 17, 19, 20, 22 and 69 have it, and
    // each of them also has a carousel set-up.
    c[5].question = LeaveQuestion{3, false, false, nullptr};
    c[5].steps[0] = on_open_5;
    c[5].steps[1] = on_set_up_5;
    c[5].steps[4] = before_first_draw_5;
    c[5].steps[14] = on_leave_5;
    c[6].bindings = bind_6;
    c[6].choice_slot = 2;
    c[6].question = LeaveQuestion{255, false, true, nullptr};
    c[6].steps[0] = on_open_6;
    c[6].steps[3] = after_bindings_6;
    c[6].steps[4] = before_first_draw_6;
    c[6].steps[14] = on_leave_6;
    c[7].bindings = bind_7;
    c[7].later_bindings = std::span<const ProgramBinding>(later_7);
    c[7].choice_slot = 3;
    c[7].question = LeaveQuestion{255, false, true, nullptr};
    c[7].steps[0] = on_open_7;
    c[7].steps[4] = before_first_draw_7;
    c[7].steps[14] = on_leave_7;
    c[8].bindings = bind_8;
    c[8].choice_slot = 91;
    c[8].question = LeaveQuestion{3, false, false, nullptr};
    c[8].steps[0] = on_open_8;
    c[8].steps[1] = on_set_up_8;
    c[8].steps[4] = before_first_draw_8;
    c[8].steps[14] = on_leave_8;
    c[9].bindings = bind_9;
    c[9].choice_slot = 89;
    c[9].question = LeaveQuestion{3, false, false, nullptr};
    c[9].steps[0] = on_open_9;
    c[9].steps[1] = on_set_up_9;
    c[9].steps[4] = before_first_draw_9;
    c[9].steps[14] = on_leave_9;
    c[10].bindings = bind_10;
    c[10].choice_slot = 13;
    // Set for the loops whose frame_begin list must run again within the loop: 10, 18, 66, 67, 69
    // and 74. The list has to give the right result when repeated, so don't put work there that
    // may happen only once.
    c[10].rerun_frame_begin = true;
    c[10].steps[0] = on_open_10;
    c[10].steps[1] = on_set_up_10;
    c[10].steps[4] = before_first_draw_10;
    c[10].steps[6] = frame_begin_10;
    c[10].steps[14] = on_leave_10;
    c[11].bindings = bind_11;
    c[11].later_bindings = std::span<const ProgramBinding>(later_11);
    c[11].choice_slot = 26;
    c[11].steps[0] = on_open_11;
    c[11].steps[1] = on_set_up_11;
    c[11].steps[4] = before_first_draw_11;
    c[11].steps[14] = on_leave_11;
    c[12].bindings = bind_12;
    c[12].later_bindings = std::span<const ProgramBinding>(later_12);
    c[12].choice_slot = 43;
    c[12].question = LeaveQuestion{255, false, false, nullptr};
    c[12].steps[4] = before_first_draw_12;
    c[13].bindings = bind_13;
    c[13].later_bindings = std::span<const ProgramBinding>(later_13);
    c[13].choice_slot = 44;
    c[13].question = LeaveQuestion{255, false, false, nullptr};
    c[13].steps[4] = before_first_draw_13;
    c[14].bindings = bind_14;
    c[14].choice_slot = 39;
    c[14].question = LeaveQuestion{255, false, false, nullptr};
    c[14].steps[4] = before_first_draw_14;
    c[15].bindings = bind_15;
    c[15].choice_slot = 29;
    c[15].steps[0] = on_open_15;
    c[15].steps[1] = on_set_up_15;
    c[15].steps[4] = before_first_draw_15;
    c[15].steps[9] = frame_end_15;
    c[15].steps[14] = on_leave_15;
    c[15].steps[15] = after_leave_15;
    c[16].bindings = bind_16;
    c[16].choice_slot = 32;
    c[16].steps[1] = on_set_up_16;
    c[16].steps[4] = before_first_draw_16;
    c[16].steps[6] = frame_begin_16;
    c[17].bindings = bind_17;
    c[17].choice_slot = 82;
    // 81 is the choice slot of loop 19, not of this loop, and the menu number on the next line
    // belongs to loop 19 as well. A pick made here is thereby remembered for that loop, so the two
    // lines must always point at the same one.
    c[17].pick_choice_slot = 81;
    c[17].pick_menu_number = &menu_field<86>;  // the menu of loop 19
    c[17].leave_on_request = true;
    c[17].question = LeaveQuestion{3, false, false, nullptr};
    c[17].steps[0] = on_open_17;
    c[17].steps[1] = on_set_up_17;
    c[17].steps[4] = before_first_draw_17;
    c[17].steps[12] = question_yes_17;
    c[18].bindings = bind_18;
    c[18].choice_slot = 64;
    c[18].rerun_frame_begin = true;
    c[18].steps[0] = on_open_18;
    c[18].steps[1] = on_set_up_18;
    c[18].steps[4] = before_first_draw_18;
    c[18].steps[6] = frame_begin_18;
    c[19].bindings = bind_19;
    c[19].choice_slot = 81;
    c[19].leave_on_request = true;
    c[19].question = LeaveQuestion{3, false, false, nullptr};
    c[19].steps[0] = on_open_19;
    c[19].steps[1] = on_set_up_19;
    c[19].steps[4] = before_first_draw_19;
    c[19].steps[12] = question_yes_19;
    c[20].bindings = bind_20;
    c[20].choice_slot = 79;
    c[20].leave_on_request = true;
    c[20].question = LeaveQuestion{3, false, false, nullptr};
    c[20].steps[0] = on_open_20;
    c[20].steps[1] = on_set_up_20;
    c[20].steps[4] = before_first_draw_20;
    c[20].steps[12] = question_yes_20;
    c[20].steps[14] = on_leave_20;
    c[21].bindings = bind_21;
    c[21].later_bindings = std::span<const ProgramBinding>(later_21);
    c[21].choice_slot = 87;
    // Flag 8 is named for loops 21, 23 and 39, which also have a leave question; no list in this
    // catalogue sets or clears that flag, so its value comes from elsewhere.
    c[21].leave_at_once_flag = 8;
    c[21].question = LeaveQuestion{255, false, false, nullptr};
    c[21].steps[4] = before_first_draw_21;
    c[22].bindings = bind_22;
    c[22].choice_slot = 80;
    c[22].leave_on_request = true;
    c[22].question = LeaveQuestion{3, false, false, nullptr};
    c[22].steps[0] = on_open_22;
    c[22].steps[1] = on_set_up_22;
    c[22].steps[4] = before_first_draw_22;
    c[22].steps[12] = question_yes_22;
    c[23].bindings = bind_23;
    c[23].choice_slot = 86;
    c[23].leave_at_once_flag = 8;
    c[23].question = LeaveQuestion{255, false, false, nullptr};
    c[23].steps[4] = before_first_draw_23;
    c[24].bindings = bind_24;
    c[24].choice_slot = 74;
    c[24].question = LeaveQuestion{255, false, false, nullptr};
    c[24].steps[0] = on_open_24;
    c[24].steps[4] = before_first_draw_24;
    c[25].bindings = bind_25;
    c[25].choice_slot = 72;
    c[25].question = LeaveQuestion{255, false, false, nullptr};
    c[25].steps[0] = on_open_25;
    c[25].steps[4] = before_first_draw_25;
    c[26].bindings = bind_26;
    c[26].choice_slot = 33;
    c[26].steps[0] = on_open_26;
    c[26].steps[1] = on_set_up_26;
    c[26].steps[4] = before_first_draw_26;
    // The Screen row of this loop is the only key built with a second argument, program_key(86,
    // 2). Don't shorten it to the one-argument form used everywhere else, as that would name a
    // different key.
    c[27].bindings = bind_27;
    c[27].choice_slot = 84;
    c[27].leave_on_request = true;
    // Loops 27, 29, 30 and 87 turn invitations off; every other loop keeps the default. A new
    // screen that must not be interrupted by one needs this line, since leaving it out says
    // nothing at compile time.
    c[27].invitation_allowed = false;
    c[27].steps[0] = on_open_27;
    c[27].steps[1] = on_set_up_27;
    c[27].steps[4] = before_first_draw_27;
    c[28].bindings = bind_28;
    c[28].choice_slot = 23;
    c[28].steps[1] = on_set_up_28;
    c[28].steps[4] = before_first_draw_28;
    c[28].steps[14] = on_leave_28;
    c[29].bindings = bind_29;
    c[29].choice_slot = 83;
    // The one loop with a frame mode other than the default. It also has its own kind of backdrop
    // step, so compare both when using loop 29 as a pattern.
    c[29].frame_mode = 1;
    c[29].invitation_allowed = false;
    c[29].question = LeaveQuestion{255, false, false, nullptr};
    c[29].steps[4] = before_first_draw_29;
    c[30].bindings = bind_30;
    c[30].later_bindings = std::span<const ProgramBinding>(later_30);
    c[30].choice_slot = 28;
    c[30].invitation_allowed = false;
    c[30].steps[1] = on_set_up_30;
    c[30].steps[4] = before_first_draw_30;
    c[30].steps[14] = on_leave_30;
    c[31].bindings = bind_31;
    c[31].later_bindings = std::span<const ProgramBinding>(later_31);
    c[31].choice_slot = 8;
    c[31].leave_on_request = true;
    c[31].steps[0] = on_open_31;
    c[31].steps[4] = before_first_draw_31;
    c[31].steps[14] = on_leave_31;
    c[32].bindings = bind_32;
    c[32].choice_slot = 7;
    // 6 is the choice slot of loop 63, so leaving this loop reaches the remembered choice of the
    // other full-view screen, while its own choice stays in slot 7. Renumbering loop 63's slot
    // means changing this line too.
    c[32].leave_choice_slot = 6;
    c[32].steps[1] = on_set_up_32;
    c[32].steps[2] = after_restore_32;
    c[32].steps[14] = on_leave_32;
    c[33].bindings = bind_33;
    c[33].later_bindings = std::span<const ProgramBinding>(later_33);
    c[33].choice_slot = 10;
    c[33].leave_on_request = true;
    // A leave function gives back a pair of numbers as the loop's result. Just two loops have one,
    // this for loading a replay and loop 62 for saving; the rest leave by the ordinary way. It
    // takes the menu owner, not the loop context the list callbacks get.
    c[33].leave = &cb::replay_load_result;
    c[33].steps[0] = on_open_33;
    c[33].steps[4] = before_first_draw_33;
    c[34].bindings = bind_34;
    c[34].choice_slot = 15;
    c[34].restore_choice_late = true;
    // The value 2 is used here only; loops 38, 49 and 55 have 1, and the remaining loops keep the
    // default. These are different endings, not an on and off switch, so don't treat the field as
    // a yes or no.
    c[34].pick_ending = 2;
    c[34].question = LeaveQuestion{255, true, false, nullptr};
    c[34].steps[0] = on_open_34;
    c[34].steps[1] = on_set_up_34;
    c[34].steps[5] = after_first_draw_34;
    c[34].steps[7] = frame_early_34;
    c[34].steps[8] = frame_before_draw_34;
    c[34].steps[11] = question_no_34;
    c[35].bindings = bind_35;
    c[35].choice_slot = 16;
    // Loops 35 and 74 clear the pick in each frame through this field, so a pick lasts no longer
    // than the frame it was made in. Loop 35 still clears it in its on_leave list, which covers a
    // pick made in the last frame.
    c[35].clear_pick_each_frame = true;
    c[35].steps[1] = on_set_up_35;
    c[35].steps[4] = before_first_draw_35;
    c[35].steps[6] = frame_begin_35;
    c[35].steps[14] = on_leave_35;
    c[36].bindings = bind_36;
    c[36].choice_slot = 65;
    c[36].steps[0] = on_open_36;
    c[36].steps[1] = on_set_up_36;
    c[36].steps[4] = before_first_draw_36;
    c[36].steps[6] = frame_begin_36;
    c[37].bindings = bind_37;
    c[37].choice_slot = 66;
    c[37].question = LeaveQuestion{255, false, false, nullptr};
    c[37].steps[0] = on_open_37;
    c[37].steps[3] = after_bindings_37;
    c[37].steps[4] = before_first_draw_37;
    c[37].steps[6] = frame_begin_37;
    c[37].steps[9] = frame_end_37;
    c[37].steps[14] = on_leave_37;
    c[38].bindings = bind_38;
    c[38].choice_slot = 17;
    c[38].pick_ending = 1;
    c[38].steps[1] = on_set_up_38;
    c[38].steps[4] = before_first_draw_38;
    c[39].bindings = bind_39;
    c[39].choice_slot = 75;
    c[39].leave_at_once_flag = 8;
    c[39].question = LeaveQuestion{255, false, false, nullptr};
    c[39].steps[0] = on_open_39;
    c[39].steps[4] = before_first_draw_39;
    c[40].bindings = bind_40;
    c[40].choice_slot = 73;
    c[40].question = LeaveQuestion{255, false, false, nullptr};
    c[40].steps[0] = on_open_40;
    c[40].steps[4] = before_first_draw_40;
    c[41].bindings = bind_41;
    c[41].later_bindings = std::span<const ProgramBinding>(later_41);
    c[41].choice_slot = 51;
    c[41].steps[1] = on_set_up_41;
    c[41].steps[4] = before_first_draw_41;
    c[41].steps[14] = on_leave_41;
    c[42].bindings = bind_42;
    c[42].later_bindings = std::span<const ProgramBinding>(later_42);
    c[42].choice_slot = 50;
    c[42].steps[1] = on_set_up_42;
    c[42].steps[4] = before_first_draw_42;
    c[42].steps[14] = on_leave_42;
    c[43].bindings = bind_43;
    c[43].later_bindings = std::span<const ProgramBinding>(later_43);
    c[43].choice_slot = 19;
    c[43].steps[0] = on_open_43;
    c[43].steps[4] = before_first_draw_43;
    c[43].steps[6] = frame_begin_43;
    c[43].steps[9] = frame_end_43;
    c[44].bindings = bind_44;
    c[44].later_bindings = std::span<const ProgramBinding>(later_44);
    c[44].choice_slot = 53;
    c[44].steps[1] = on_set_up_44;
    c[44].steps[4] = before_first_draw_44;
    c[44].steps[14] = on_leave_44;
    c[45].bindings = bind_45;
    c[45].later_bindings = std::span<const ProgramBinding>(later_45);
    c[45].choice_slot = 52;
    c[45].steps[1] = on_set_up_45;
    c[45].steps[4] = before_first_draw_45;
    c[45].steps[14] = on_leave_45;
    c[46].bindings = bind_46;
    c[46].later_bindings = std::span<const ProgramBinding>(later_46);
    c[46].choice_slot = 20;
    c[46].steps[4] = before_first_draw_46;
    c[46].steps[6] = frame_begin_46;
    c[46].steps[9] = frame_end_46;
    c[47].bindings = bind_47;
    c[47].later_bindings = std::span<const ProgramBinding>(later_47);
    c[47].choice_slot = 55;
    c[47].steps[1] = on_set_up_47;
    c[47].steps[4] = before_first_draw_47;
    c[47].steps[14] = on_leave_47;
    c[48].bindings = bind_48;
    c[48].later_bindings = std::span<const ProgramBinding>(later_48);
    c[48].choice_slot = 54;
    c[48].steps[1] = on_set_up_48;
    c[48].steps[4] = before_first_draw_48;
    c[48].steps[14] = on_leave_48;
    c[49].bindings = bind_49;
    c[49].later_bindings = std::span<const ProgramBinding>(later_49);
    c[49].choice_slot = 21;
    c[49].pick_ending = 1;
    c[49].steps[4] = before_first_draw_49;
    c[49].steps[6] = frame_begin_49;
    c[49].steps[9] = frame_end_49;
    c[50].bindings = bind_50;
    c[50].later_bindings = std::span<const ProgramBinding>(later_50);
    c[50].choice_slot = 57;
    c[50].steps[1] = on_set_up_50;
    c[50].steps[4] = before_first_draw_50;
    c[50].steps[14] = on_leave_50;
    c[51].bindings = bind_51;
    c[51].later_bindings = std::span<const ProgramBinding>(later_51);
    c[51].choice_slot = 56;
    c[51].steps[1] = on_set_up_51;
    c[51].steps[4] = before_first_draw_51;
    c[51].steps[14] = on_leave_51;
    c[52].bindings = bind_52;
    c[52].later_bindings = std::span<const ProgramBinding>(later_52);
    c[52].choice_slot = 22;
    c[52].steps[4] = before_first_draw_52;
    c[52].steps[6] = frame_begin_52;
    c[52].steps[9] = frame_end_52;
    c[53].bindings = bind_53;
    c[53].later_bindings = std::span<const ProgramBinding>(later_53);
    c[53].choice_slot = 48;
    c[53].steps[1] = on_set_up_53;
    c[53].steps[4] = before_first_draw_53;
    c[53].steps[14] = on_leave_53;
    c[54].bindings = bind_54;
    c[54].later_bindings = std::span<const ProgramBinding>(later_54);
    c[54].choice_slot = 49;
    c[54].steps[1] = on_set_up_54;
    c[54].steps[4] = before_first_draw_54;
    c[54].steps[14] = on_leave_54;
    c[55].bindings = bind_55;
    c[55].choice_slot = 18;
    c[55].pick_ending = 1;
    c[55].steps[1] = on_set_up_55;
    c[55].steps[4] = before_first_draw_55;
    c[56].bindings = bind_56;
    c[56].choice_slot = 68;
    c[56].question = LeaveQuestion{255, false, false, nullptr};
    c[56].steps[0] = on_open_56;
    c[56].steps[4] = before_first_draw_56;
    c[57].bindings = bind_57;
    c[57].later_bindings = std::span<const ProgramBinding>(later_57);
    c[57].choice_slot = 58;
    c[57].steps[0] = on_open_57;
    c[57].steps[4] = before_first_draw_57;
    c[57].steps[6] = frame_begin_57;
    c[57].steps[9] = frame_end_57;
    c[58].bindings = bind_58;
    c[58].later_bindings = std::span<const ProgramBinding>(later_58);
    c[58].choice_slot = 59;
    c[58].steps[0] = on_open_58;
    c[58].steps[4] = before_first_draw_58;
    c[58].steps[6] = frame_begin_58;
    c[58].steps[9] = frame_end_58;
    c[59].bindings = bind_59;
    c[59].later_bindings = std::span<const ProgramBinding>(later_59);
    c[59].choice_slot = 60;
    c[59].steps[0] = on_open_59;
    c[59].steps[4] = before_first_draw_59;
    c[59].steps[6] = frame_begin_59;
    c[59].steps[9] = frame_end_59;
    c[60].bindings = bind_60;
    c[60].later_bindings = std::span<const ProgramBinding>(later_60);
    c[60].choice_slot = 61;
    c[60].steps[0] = on_open_60;
    c[60].steps[4] = before_first_draw_60;
    c[60].steps[6] = frame_begin_60;
    c[60].steps[9] = frame_end_60;
    c[61].bindings = bind_61;
    c[61].later_bindings = std::span<const ProgramBinding>(later_61);
    c[61].choice_slot = 9;
    c[61].leave_on_request = true;
    c[61].steps[0] = on_open_61;
    c[61].steps[4] = before_first_draw_61;
    c[61].steps[9] = frame_end_61;
    c[62].bindings = bind_62;
    c[62].later_bindings = std::span<const ProgramBinding>(later_62);
    c[62].choice_slot = 11;
    c[62].leave_on_request = true;
    c[62].leave = &cb::replay_save_result;
    c[62].steps[0] = on_open_62;
    c[62].steps[4] = before_first_draw_62;
    c[62].steps[9] = frame_end_62;
    c[63].bindings = bind_63;
    c[63].choice_slot = 6;
    c[63].steps[1] = on_set_up_63;
    c[63].steps[2] = after_restore_63;
    c[63].steps[9] = frame_end_63;
    c[63].steps[14] = on_leave_63;
    c[64].bindings = bind_64;
    c[64].choice_slot = 78;
    c[64].steps[4] = before_first_draw_64;
    c[65].bindings = bind_65;
    c[65].choice_slot = 31;
    c[65].steps[1] = on_set_up_65;
    c[65].steps[4] = before_first_draw_65;
    c[65].steps[6] = frame_begin_65;
    c[65].steps[13] = leave_unasked_65;
    c[66].bindings = bind_66;
    c[66].choice_slot = 0;
    c[66].rerun_frame_begin = true;
    // The only question with a check function. stage_ask_check takes the owners and returns a
    // number, so whether to ask can depend on the state of the game at that moment; the other
    // questions pass null here and rest on their fixed values.
    c[66].question = LeaveQuestion{255, false, true, &cb::stage_ask_check};
    c[66].steps[0] = on_open_66;
    c[66].steps[1] = on_set_up_66;
    c[66].steps[4] = before_first_draw_66;
    c[66].steps[6] = frame_begin_66;
    c[66].steps[14] = on_leave_66;
    c[67].bindings = bind_67;
    c[67].choice_slot = 4;
    c[67].rerun_frame_begin = true;
    c[67].steps[0] = on_open_67;
    c[67].steps[1] = on_set_up_67;
    c[67].steps[4] = before_first_draw_67;
    c[67].steps[6] = frame_begin_67;
    c[67].steps[14] = on_leave_67;
    c[68].bindings = bind_68;
    c[68].later_bindings = std::span<const ProgramBinding>(later_68);
    c[68].choice_slot = 100;
    c[68].steps[0] = on_open_68;
    c[68].steps[1] = on_set_up_68;
    c[68].steps[4] = before_first_draw_68;
    c[68].steps[14] = on_leave_68;
    c[69].bindings = bind_69;
    c[69].choice_slot = 93;
    c[69].rerun_frame_begin = true;
    c[69].question = LeaveQuestion{3, false, false, nullptr};
    c[69].steps[0] = on_open_69;
    c[69].steps[1] = on_set_up_69;
    c[69].steps[4] = before_first_draw_69;
    c[69].steps[6] = frame_begin_69;
    c[69].steps[14] = on_leave_69;
    c[70].bindings = bind_70;
    c[70].later_bindings = std::span<const ProgramBinding>(later_70);
    c[70].choice_slot = 98;
    // 94 is the choice slot of loop 73, whose menu is named two lines below. Unlike loop 71, which
    // is set up the same way for picks, this loop also gives 94 as its leave slot, so leaving
    // reaches loop 73's remembered choice as well. Changing loop 73's slot means changing three
    // lines in loops 70 and 71.
    c[70].pick_choice_slot = 94;
    c[70].leave_choice_slot = 94;
    c[70].pick_menu_number = &menu_field<66>;  // the menu of loop 73
    c[70].question = LeaveQuestion{255, false, true, nullptr};
    c[70].steps[0] = on_open_70;
    c[70].steps[1] = on_set_up_70;
    c[70].steps[4] = before_first_draw_70;
    c[70].steps[14] = on_leave_70;
    c[71].bindings = bind_71;
    c[71].later_bindings = std::span<const ProgramBinding>(later_71);
    c[71].choice_slot = 96;
    c[71].pick_choice_slot = 94;
    c[71].pick_menu_number = &menu_field<66>;  // the menu of loop 73
    c[71].question = LeaveQuestion{255, false, true, nullptr};
    c[71].steps[0] = on_open_71;
    c[71].steps[1] = on_set_up_71;
    c[71].steps[4] = before_first_draw_71;
    c[71].steps[14] = on_leave_71;
    c[72].bindings = bind_72;
    c[72].choice_slot = 30;
    c[72].steps[4] = before_first_draw_72;
    c[72].steps[9] = frame_end_72;
    c[73].bindings = bind_73;
    c[73].later_bindings = std::span<const ProgramBinding>(later_73);
    c[73].choice_slot = 94;
    c[73].question = LeaveQuestion{255, false, false, nullptr};
    c[73].steps[0] = on_open_73;
    c[73].steps[4] = before_first_draw_73;
    c[73].steps[14] = on_leave_73;
    c[74].bindings = bind_74;
    c[74].choice_slot = 25;
    c[74].rerun_frame_begin = true;
    c[74].clear_pick_each_frame = true;
    c[74].steps[1] = on_set_up_74;
    c[74].steps[4] = before_first_draw_74;
    c[74].steps[6] = frame_begin_74;
    // Index 13, not 14: this loop has no on_leave list, and its flags are settled only on the way
    // out that asks no question. Loop 65 is the other loop to use the slot.
    c[74].steps[13] = leave_unasked_74;
    c[75].bindings = bind_75;
    c[75].later_bindings = std::span<const ProgramBinding>(later_75);
    c[75].choice_slot = 41;
    c[75].question = LeaveQuestion{255, false, true, nullptr};
    c[75].steps[4] = before_first_draw_75;
    c[76].bindings = bind_76;
    c[76].later_bindings = std::span<const ProgramBinding>(later_76);
    c[76].choice_slot = 99;
    c[76].question = LeaveQuestion{255, false, true, nullptr};
    c[76].steps[0] = on_open_76;
    c[76].steps[1] = on_set_up_76;
    c[76].steps[4] = before_first_draw_76;
    c[76].steps[14] = on_leave_76;
    c[77].bindings = bind_77;
    c[77].choice_slot = 5;
    c[77].steps[0] = on_open_77;
    c[77].steps[1] = on_set_up_77;
    c[77].steps[4] = before_first_draw_77;
    c[77].steps[14] = on_leave_77;
    c[78].bindings = bind_78;
    c[78].choice_slot = 1;
    c[78].question = LeaveQuestion{255, false, true, nullptr};
    c[78].steps[0] = on_open_78;
    c[78].steps[3] = after_bindings_78;
    c[78].steps[4] = before_first_draw_78;
    c[78].steps[14] = on_leave_78;
    c[79].bindings = bind_79;
    c[79].choice_slot = 35;
    c[79].steps[0] = on_open_79;
    c[79].steps[4] = before_first_draw_79;
    c[80].bindings = bind_80;
    c[80].choice_slot = 38;
    c[80].steps[0] = on_open_80;
    c[80].steps[1] = on_set_up_80;
    c[80].steps[4] = before_first_draw_80;
    c[80].steps[14] = on_leave_80;
    c[81].bindings = bind_81;
    c[81].choice_slot = 37;
    c[81].steps[0] = on_open_81;
    c[81].steps[4] = before_first_draw_81;
    c[82].bindings = bind_82;
    c[82].choice_slot = 34;
    c[82].steps[0] = on_open_82;
    c[82].steps[1] = on_set_up_82;
    c[82].steps[4] = before_first_draw_82;
    c[82].steps[14] = on_leave_82;
    c[83].bindings = bind_83;
    c[83].choice_slot = 67;
    c[83].question = LeaveQuestion{255, false, false, nullptr};
    c[83].steps[0] = on_open_83;
    c[83].steps[3] = after_bindings_83;
    c[83].steps[4] = before_first_draw_83;
    c[83].steps[6] = frame_begin_83;
    c[83].steps[9] = frame_end_83;
    c[83].steps[14] = on_leave_83;
    c[84].bindings = bind_84;
    c[84].choice_slot = 47;
    c[84].steps[4] = before_first_draw_84;
    c[85].bindings = bind_85;
    c[85].later_bindings = std::span<const ProgramBinding>(later_85);
    c[85].choice_slot = 46;
    c[85].steps[0] = on_open_85;
    c[85].steps[4] = before_first_draw_85;
    c[86].bindings = bind_86;
    c[86].choice_slot = 85;
    c[86].question = LeaveQuestion{255, false, false, nullptr};
    c[86].steps[0] = on_open_86;
    c[86].steps[1] = on_set_up_86;
    c[86].steps[4] = before_first_draw_86;
    c[86].steps[6] = frame_begin_86;
    c[86].steps[10] = before_question_86;
    c[86].steps[14] = on_leave_86;
    c[87].bindings = bind_87;
    c[87].choice_slot = 71;
    c[87].invitation_allowed = false;
    c[87].question = LeaveQuestion{255, false, false, nullptr};
    c[87].steps[0] = on_open_87;
    c[87].steps[1] = on_set_up_87;
    c[87].steps[2] = after_restore_87;
    c[87].steps[4] = before_first_draw_87;
    c[87].steps[6] = frame_begin_87;
    c[87].steps[11] = question_no_87;
    c[87].steps[14] = on_leave_87;
    // The whole array goes back by value, so the caller owns its descriptors and may change them
    // without touching the tables, which are const and shared by every catalogue built.
    return c;
}

}  // namespace

// The one name this file offers outside; the tables and the filling function stay private to it.
// Nothing is kept between calls, so each call fills all 88 descriptors anew. Build the catalogue
// once and hold on to it instead of calling this for each lookup.
std::array<LoopDescriptor, loop_count> build_loop_catalogue() {
    return build_catalogue();
}

}  // namespace zelk::menu
