// What the menus reach, read from the data alone: every one of the 88 loops is opened from the
// main menu by a loop-opening action on an item or link of a menu a reached loop shows, or is one
// of the loops the list below names (reached some other way); and every action is on an item or
// a link of the 99 menus (none is on no menu).
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "menu/loops/loop_table.hpp"
#include "menu_state/menu_action.hpp"
#include "menu_state/menu_owner.hpp"
#include "menu_state/static_menus.hpp"

namespace zelk::menu {
namespace {

// The actions' handler and constant, as the action table writes them (a run-a-loop action's
// constant is the loop's number).
struct ActionRow {
    std::uint32_t id;
    std::string_view handler;
    std::string_view constant;
};
constexpr ActionRow action_rows[] = {
#pragma push_macro("ACTION")
#undef ACTION
#define ACTION(number, name, shape, handler, constant) {number, #handler, #constant},
#include "menu_state/menu_actions.inc"
#undef ACTION
#pragma pop_macro("ACTION")
};

constexpr std::uint8_t main_menu_loop = 34;

// The loops no menu's loop-opening action opens: the screen loop's own (30, 26, 64), the event
// flows' screens (their steps and loop steps) and the actions that open a loop of their own
// choosing (the stage views, the lobby's, the unlocked simulation, the replay pages). What opens
// each of these is not read here.
struct NamedLoop {
    std::uint32_t id;
    std::string_view name;
};
constexpr NamedLoop loops_reached_otherwise[] = {
        {2, "arcade_best_scores_loop"},
        {3, "arcade_best_times_loop"},
        {4, "arcade_level_end_results_loop"},
        {5, "arcade_next_level_review_loop"},
        {6, "arcade_next_stage_loop"},
        {7, "arcade_results_loop"},
        {8, "arcade_retry_review_loop"},
        {9, "arcade_review_options_loop"},
        {12, "best_class_scores_loop"},
        {13, "best_overall_scores_loop"},
        {14, "best_times_loop"},
        {16, "car_specs_display_loop"},
        {17, "championship_end_review_loop"},
        {19, "championship_races_review_loop"},
        {20, "championship_service_review_loop"},
        {21, "championship_standings_loop"},
        {22, "championship_standings_review_loop"},
        {23, "class_championship_standings_loop"},
        {24, "class_rally_results_loop"},
        {25, "class_stage_results_loop"},
        {26, "cspecs_loop"},
        {27, "in_game_options_loop"},
        {29, "inspection_area_loop"},
        {30, "leave_question_loop"},
        {32, "load_championship_table_loop"},
        {33, "load_replay_loop"},
        {36, "new_simulation_loop"},
        {37, "next_stage_loop"},
        {39, "overall_rally_results_loop"},
        {40, "overall_stage_results_loop"},
        {54, "player_axis_loop"},
        {56, "rally_stages_loop"},
        {61, "save_championship_loop"},
        {62, "save_replay_loop"},
        {63, "save_setup_loop"},
        {64, "section_times_loop"},
        {65, "select_car_loop"},
        {66, "select_stage_loop"},
        {68, "single_rally_overall_results_loop"},
        {69, "single_rally_review_loop"},
        {70, "single_rally_three_four_results_loop"},
        {71, "single_rally_two_results_loop"},
        {73, "stage_result_loop"},
        {75, "time_trial_best_times_loop"},
        {76, "time_trial_results_loop"},
        {78, "time_trial_select_stage_loop"},
        {79, "time_trial_stage_details_loop"},
        {83, "view_stage_loop"},
        {86, "welcome_loop"},
        {87, "service_area::service_area_loop"},
};

// The handlers whose constant is the loop they open: the run-a-loop action's, the visual options'
// and the advanced page's (loop 0).
bool opens_a_loop(std::string_view handler) {
    return handler == "run_loop_action" || handler == "visual_options_loop_action" || handler == "advanced_loop_action";
}

// The actions of a menu's items and of their action links.
std::vector<std::uint32_t> menu_actions(std::uint32_t menu) {
    std::vector<std::uint32_t> found;
    for (const ItemDef& item : static_menu(menu).items) {
        found.push_back(item.action[0]);
        for (std::size_t k = 0; k < item.links.size(); ++k)
            if (item.links[k].kind == static_cast<std::uint32_t>(LinkKind::Action)) found.push_back(item.link_actions[k][0]);
    }
    return found;
}

TEST(MenuReach, EveryLoopIsOpenedFromTheMainMenuOrNamedWithHowItIsReached) {
    const std::unique_ptr<MenuOwner> owner = build_menu_owner();
    std::set<std::uint32_t> reached{main_menu_loop};
    std::vector<std::uint32_t> open{main_menu_loop};
    while (!open.empty()) {
        const std::uint32_t loop = open.back();
        open.pop_back();
        const std::uint16_t menu = loop_descriptor(static_cast<std::uint8_t>(loop)).menu_number(*owner);
        if (menu >= menu_count) continue;
        for (const std::uint32_t action : menu_actions(menu)) {
            for (const ActionRow& row : action_rows) {
                if (row.id != action || !opens_a_loop(row.handler)) continue;
                const auto target = static_cast<std::uint32_t>(std::stoul(std::string(row.constant)));
                if (reached.insert(target).second) open.push_back(target);
            }
        }
    }
    std::set<std::uint32_t> unreached, listed;
    for (std::uint32_t loop = 0; loop < loop_count; ++loop)
        if (!reached.contains(loop)) unreached.insert(loop);
    for (const NamedLoop& loop : loops_reached_otherwise) {
        listed.insert(loop.id);
        EXPECT_EQ(loop_trace_name(loop_descriptor(static_cast<std::uint8_t>(loop.id))), "menu::" + std::string(loop.name));
    }
    EXPECT_EQ(unreached, listed) << fmt::format("{}", fmt::join(unreached, ", "));
}

TEST(MenuReach, EveryActionIsOnAMenuOrNamedAsOnNone) {
    std::set<std::uint32_t> placed;
    for (std::uint32_t menu = 0; menu < menu_count; ++menu)
        for (const std::uint32_t action : menu_actions(menu)) placed.insert(action);
    std::set<std::uint32_t> unplaced;
    for (const ActionRow& row : action_rows)
        if (!placed.contains(row.id)) unplaced.insert(row.id);
    EXPECT_EQ(unplaced, std::set<std::uint32_t>{});
}

}  // namespace
}  // namespace zelk::menu
