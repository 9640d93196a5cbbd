// The function-list table as the screens' programs need it, and the loops' bindings read
// against the lists each screen is known to draw with.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "menu/loops/loop_table.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/steps/best_scores_steps.hpp"
#include "screens/steps/results_steps.hpp"
#include "screens/steps/service_steps.hpp"
#include "screens/steps/stage_detail_steps.hpp"

namespace zelk::screens {
namespace {

// Both ends of a run belong to it, so {6, 7} adds two numbers and {0, 0} adds one. Overlapping
// runs would merge silently in the set.
std::set<std::uint32_t> numbers_of(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> runs) {
    std::set<std::uint32_t> numbers;
    for (const auto& [first, last] : runs)
        for (std::uint32_t n = first; n <= last; ++n) numbers.insert(n);
    return numbers;
}

TEST(FnListTable, TheEmptyListsAreExactlyTheKnownOnes) {
    const std::set<std::uint32_t> empty =
        numbers_of({{0, 0},     {6, 7},     {23, 25},   {47, 47},   {49, 52},   {64, 64},   {87, 92},
                    {100, 100}, {103, 105}, {116, 118}, {123, 133}, {137, 148}, {150, 153}, {159, 168},
                    {170, 183}, {189, 192}, {205, 217}, {219, 235}, {237, 246}, {248, 273}, {277, 277},
                    {294, 294}, {296, 296}, {298, 298}, {300, 300}});
    // Checks the written runs themselves before the table is looked at: a mistyped or overlapping
    // run changes the count, and the assertion stops the test there.
    ASSERT_EQ(empty.size(), 151u);
    std::set<std::uint32_t> found;
    for (std::uint32_t n = 0; n < fn_list_count; ++n)
        if (fn_lists()[n].opcodes().empty()) found.insert(n);
    // Comparing whole sets catches both directions, a list that became empty and one that gained
    // opcodes.
    EXPECT_EQ(found, empty);
}

// Two checks work together. Each opcode must be below the count, and the number of distinct ones
// must equal it, so none from 0 up to the count is left out.
TEST(FnListTable, EveryOpcodeOccursAndNoListHoldsAnotherByte) {
    std::set<std::uint8_t> seen;
    for (const FnList& list : fn_lists())
        for (const std::uint8_t op : list.opcodes()) {
            EXPECT_LT(op, opcode_count);
            seen.insert(op);
        }
    EXPECT_EQ(seen.size(), opcode_count);
}

// The samples are compared as sequences, not as sets, so order and repeats matter: list 86 must
// hold 89 twice, and list 285 must run 10 before 14 before 74. The interpreter tests rely on
// several of these same lists for their expected steps.
TEST(FnListTable, ListsHoldTheirOpcodesInOrder) {
    struct Case {
        std::uint32_t list;
        std::vector<std::uint8_t> opcodes;
    };
    const Case cases[] = {{86, {89, 89}},    {285, {10, 14, 74}}, {35, {8, 11, 12}}, {1, {8, 6}}, {281, {8}},
                          {95, {72}},        {185, {9}},          {186, {9, 90}},    {74, {0}},   {303, {19}},
                          {5, {28, 29, 30}}, {184, {72}},         {94, {8, 6}},      {299, {23}}};
    for (const Case& c : cases) {
        // Copied into a vector for the comparison, which then covers length and order at once and
        // prints both sides on failure.
        const auto got = fn_lists()[c.list].opcodes();
        EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.end()), c.opcodes) << "list " << c.list;
    }
}

// The results, standings, player result, inspection and best scores screens' opcodes and the
// steps they run.
const std::map<std::uint8_t, OpcodeStep> results_opcode_steps = {
    {51, &draw_inspection_panel_step},       {54, &draw_players_results_step},
    {55, &draw_players_overall_results_step}, {57, &draw_stage_result_panel_step},
    {58, &draw_two_player_result_step},      {60, &draw_text_509_step},
    {61, &draw_text_508_step},               {62, &draw_arcade_results_step},
    {65, &draw_arcade_best_scores_step},     {69, &draw_time_trial_results_step},
    {75, &draw_service_area_panels_step},    {78, &set_rows_caption_step},
    {79, &draw_class_stage_results_step},    {80, &draw_overall_stage_results_step},
    {81, &draw_class_rally_results_step},    {82, &draw_overall_rally_results_step},
    {84, &draw_class_championship_table_step}, {85, &draw_championship_table_step},
    {86, &draw_service_area_step},           {87, &draw_best_class_scores_step},
    {88, &draw_best_overall_scores_step},    {90, &draw_start_message_box_step},
    {64, &draw_arcade_best_times_page},      {68, &draw_time_trial_best_times_page},
};

TEST(FnListTable, EveryOpcodeHasAStepAndTheResultsScreensTheirOwn) {
    // Asserts instead of expecting, so the test ends at the first opcode without a step. The
    // opcode is cast for the message because a byte would print as a character.
    for (std::uint8_t op = 0; op < opcode_count; ++op) ASSERT_NE(opcode_steps()[op], nullptr) << int(op);
    for (const auto& [op, step] : results_opcode_steps) EXPECT_EQ(opcode_steps()[op], step) << int(op) << " " << opcode_name(op);
    EXPECT_EQ(opcode_name(56), "do_nothing");
    EXPECT_EQ(opcode_name(89), "do_nothing");
    EXPECT_EQ(opcode_name(72), "draw_car_carousel");
    EXPECT_EQ(opcode_name(7), opcode_name(11)) << "7 and 11 are one step";
}

// Each loop's bound lists: screen, setup, scene and overlay (-1 where it binds none, -2 for the
// flag key), the screen's start position when it is not 0.
struct BoundLists {
    // The row order in the table below follows this declaration. The main menu's {1, 281, 95, 185}
    // therefore means screen list 1, setup list 281, scene list 95 and overlay list 185.
    int screen, setup, scene, overlay;
    // Rows may leave this out. The one row that sets it is in_game_options_loop, which starts list
    // 86 at 2; that list has two opcodes, so its screen program is at its end from the start.
    int position = 0;
};

// Keyed by the loop type's name without its namespaces, the form last_name produces. The map is
// built on the first call and shared afterwards.
const std::map<std::string, BoundLists>& known_bindings() {
    // Of two rows with the same name the map would keep just one without complaint, so the size
    // check in the test that reads it also guards against a repeated row. The numbers are written
    // out by hand and not derived from the descriptors, as otherwise the comparison would prove
    // nothing.
    static const std::map<std::string, BoundLists> table = {
        {"advanced_loop", {303, -1, 141, 213}},
        {"advanced_audio_loop", {27, 282, 138, 210}},
        {"arcade_best_scores_loop", {44, -1, -1, 227}},
        {"arcade_best_times_loop", {42, -1, -1, 225}},
        {"arcade_level_end_results_loop", {77, -1, 178, 259}},
        {"arcade_next_level_review_loop", {89, -1, 120, 269}},
        {"arcade_next_stage_loop", {22, -1, 133, 205}},
        {"arcade_results_loop", {79, -1, -1, 260}},
        {"arcade_retry_review_loop", {90, -1, 121, 270}},
        {"arcade_review_options_loop", {91, -1, 122, 271}},
        {"arcade_select_level_loop", {12, -1, 98, 196}},
        {"audio_setup_loop", {26, -1, -1, 209}},
        {"best_class_scores_loop", {45, -1, -1, 228}},
        {"best_overall_scores_loop", {46, -1, -1, 229}},
        {"best_times_loop", {41, 277, 132, 224}},
        {"car_specification_loop", {35, 283, 115, 218}},
        {"car_specs_display_loop", {19, 286, 113, 203}},
        {"championship_end_review_loop", {52, -1, 157, 235}},
        {"championship_new_simulation_loop", {15, -1, 109, 199}},
        {"championship_races_review_loop", {51, -1, 156, 234}},
        {"championship_service_review_loop", {49, -1, 154, 232}},
        {"championship_standings_loop", {76, -1, -1, 258}},
        {"championship_standings_review_loop", {50, -1, 155, 233}},
        {"class_championship_standings_loop", {75, -1, 180, 257}},
        {"class_rally_results_loop", {71, -1, 176, 254}},
        {"class_stage_results_loop", {69, -1, 174, 252}},
        {"cspecs_loop", {20, 287, 114, 204}},
        {"in_game_options_loop", {86, -1, 149, 267, 2}},
        {"information_loop", {25, -1, 136, 208}},
        {"inspection_area_loop", {64, -1, 169, 247}},
        {"leave_question_loop", {28, -1, -1, 211}},
        {"load_championship_loop", {5, 289, -1, 189}},
        {"load_championship_table_loop", {7, -1, 102, 194}},
        {"load_replay_loop", {10, 292, -1, 192}},
        {"main_menu_loop", {1, 281, 95, 185}},
        {"network_rally_loop", {17, -1, 111, 201}},
        {"new_simulation_loop", {16, -1, 110, 200}},
        {"next_stage_loop", {54, -1, 159, 237}},
        {"options_loop", {23, -1, 134, 206}},
        {"overall_rally_results_loop", {72, -1, 177, 255}},
        {"overall_stage_results_loop", {70, -1, 175, 253}},
        {"player1_buttons", {57, 294, -1, 240}},
        {"player1_controller", {56, 293, -1, 239}},
        {"player1_details", {31, -1, -1, 214}},
        {"player2_buttons", {59, 296, -1, 242}},
        {"player2_controller", {58, 295, -1, 241}},
        {"player2_details", {32, -1, -1, 215}},
        {"player3_buttons", {61, 298, -1, 244}},
        {"player3_controller", {60, 297, -1, 243}},
        {"player3_details", {33, -1, -1, 216}},
        {"player4_buttons", {63, -2, -1, 246}},
        {"player4_controller", {62, 299, -1, 245}},
        {"player4_details", {34, -1, -1, 217}},
        {"player_axes_loop", {301, -1, -1, 240}},
        {"player_axis_loop", {302, -1, -1, 240}},
        {"player_details_loop", {24, -1, 135, 207}},
        {"rally_stages_loop", {48, -1, 153, 231}},
        {"redefine_keys_player1", {65, -1, -1, 248}},
        {"redefine_keys_player2", {66, -1, -1, 249}},
        {"redefine_keys_player3", {67, -1, -1, 250}},
        {"redefine_keys_player4", {68, -1, -1, 251}},
        {"save_championship_loop", {8, 290, -1, 190}},
        {"save_replay_loop", {9, 291, -1, 191}},
        {"save_setup_loop", {6, -1, 101, 193}},
        {"section_times_loop", {74, -1, 179, 256}},
        {"select_car_loop", {18, 285, 112, 202}},
        {"select_stage_loop", {84, 278, 150, 265}},
        {"simple_select_players_loop", {3, -1, 97, 187}},
        {"single_rally_overall_results_loop", {93, -1, -1, 273}},
        {"single_rally_review_loop", {88, -1, 119, 268}},
        {"single_rally_three_four_results_loop", {82, -1, -1, 263}},
        {"single_rally_two_results_loop", {81, -1, -1, 262}},
        {"slideshow_loop", {36, 284, 116, 219}},
        {"stage_result_loop", {80, -1, -1, 261}},
        {"start_rally_loop", {2, -1, 96, 186}},
        {"time_trial_best_times_loop", {43, -1, -1, 226}},
        {"time_trial_results_loop", {83, -1, -1, 264}},
        {"time_trial_select_players_loop", {14, -1, 108, 198}},
        {"time_trial_select_stage_loop", {85, 279, 127, 266}},
        {"time_trial_stage_details_loop", {38, -1, 147, 221}},
        {"view_best_scores_loop", {40, 276, 131, 223}},
        {"view_best_times_loop", {39, 275, 130, 222}},
        {"view_courses_loop", {37, 280, 146, 220}},
        {"view_stage_loop", {55, -1, 160, 238}},
        {"visual_options_loop", {30, -1, 141, 213}},
        {"visual_preferences_loop", {29, -1, -1, 212}},
        {"welcome_loop", {47, -1, 152, 230}},
        {"service_area_loop", {53, 288, 158, 236}},
    };
    return table;
}

// Keeps what follows the last "::", and so needs a qualified name. The result is a string of its
// own because it serves as a map key and set entry after the view is gone.
std::string last_name(std::string_view type_name) {
    return std::string(type_name.substr(type_name.rfind("::") + 2));
}

// Turns a loop's binding for one slot into the numbers used in the table: the list number, -2 for
// the flag key, or -1 when the loop has no binding for that slot. The first binding that matches
// the slot decides. The position is written only when a list is found, so the caller has to give
// it a starting value.
int bound_list(const menu::LoopDescriptor& d, menu::ProgramSlot slot, int* position = nullptr) {
    for (const menu::ProgramBinding& b : d.bindings) {
        if (b.slot != slot) continue;
        // Tested before the key is taken apart, since the flag key names no list and its bits
        // would otherwise be reported as a list number.
        if (b.key == menu::flag_key) return -2;
        // Reverses the key layout: 0x0000000200560000 gives position 2 here and list 86 on the
        // next line. Both are masked to 16 bits so that neither picks up the other's bits.
        if (position) *position = static_cast<int>((b.key >> 32) & 0xFFFF);
        return static_cast<int>((b.key >> 16) & 0xFFFF);
    }
    return -1;
}

// Walks the loops by id and looks each up by type name, so the table does not depend on the order
// of ids.
TEST(FnListTable, EveryLoopBindsTheListsItsScreenDrawsWith) {
    ASSERT_EQ(known_bindings().size(), 88u);
    std::set<std::string> met;
    for (std::uint32_t id = 0; id < 88; ++id) {
        const menu::LoopDescriptor& d = menu::loop_descriptor(id);
        const std::string name = last_name(d.type_name);
        const auto known = known_bindings().find(name);
        // Has to be an assertion, because the lines below read through the iterator and must not
        // do so for a name that is not in the table.
        ASSERT_NE(known, known_bindings().end()) << name;
        met.insert(name);
        // Declared inside the loop so that it is 0 again for each descriptor. A screen slot
        // without a list leaves it untouched and then compares equal to a row with no position.
        int position = 0;
        // Comes before the position check, as this call is what fills the position in.
        EXPECT_EQ(bound_list(d, menu::ProgramSlot::Screen, &position), known->second.screen) << name;
        EXPECT_EQ(position, known->second.position) << name;
        // The remaining slots are read without a position, so for them the test compares only the
        // list and would not notice one that starts further in.
        EXPECT_EQ(bound_list(d, menu::ProgramSlot::Setup), known->second.setup) << name;
        EXPECT_EQ(bound_list(d, menu::ProgramSlot::Scene), known->second.scene) << name;
        EXPECT_EQ(bound_list(d, menu::ProgramSlot::Overlay), known->second.overlay) << name;
    }
    // With 88 ids, 88 rows and 88 different names met, loops and rows pair off one to one. Without
    // this, two loops sharing a name could hide a row that no loop uses.
    EXPECT_EQ(met.size(), 88u);
}

// Gathers each list number that a loop binds, at once or later, and compares what is left over
// with a fixed set. A new binding to one of those lists, or a lost binding to another, changes the
// set and fails the test.
TEST(FnListTable, FifteenDrawingListsAreNamedByNoLoop) {
    std::set<std::uint32_t> named;
    for (std::uint32_t id = 0; id < 88; ++id) {
        const menu::LoopDescriptor& d = menu::loop_descriptor(id);
        // Shared by both kinds of binding. Only the list number is kept, so a list that is started
        // part way through counts as named like any other.
        const auto add = [&](std::span<const menu::ProgramBinding> bindings) {
            for (const menu::ProgramBinding& b : bindings)
                if (b.key != menu::flag_key) named.insert(static_cast<std::uint32_t>((b.key >> 16) & 0xFFFF));
        };
        add(d.bindings);
        // Not every loop has later bindings, so their presence is tested first. Lists that are
        // bound only there would otherwise be reported as unnamed.
        if (d.later_bindings) add(*d.later_bindings);
    }
    std::set<std::uint32_t> unnamed;
    // Empty lists are left out even when no loop names them, because they draw nothing.
    for (std::uint32_t n = 0; n < fn_list_count; ++n)
        if (!fn_lists()[n].opcodes().empty() && !named.contains(n)) unnamed.insert(n);
    // Being unnamed does not make a list's content unique: 94 holds {8, 6} just as list 1 does,
    // and 184 holds {72} just as list 95 does.
    EXPECT_EQ(unnamed,
              (std::set<std::uint32_t>{4, 11, 13, 21, 73, 78, 94, 99, 106, 107, 184, 188, 195, 197, 274}));
    // The field in the key is 16 bits wide and can hold numbers far above the table's end, so each
    // bound list is checked against the table's size.
    for (std::uint32_t n : named) EXPECT_LT(n, fn_list_count);
}

}  // namespace
}  // namespace zelk::screens
