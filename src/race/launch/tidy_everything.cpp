/*
 * Takes a race down in a fixed order: the controls, the level's tidying steps, the sounds, and
 * last the two view switches, with headings in the game log along the way. The level steps run
 * through a table that pairs a heading with a member of LaunchOps, so the order of its rows is the
 * order of the teardown. The recovering flag decides whether a failed level step ends the function
 * or is only noted.
 */
#include <string>

#include "race/launch/headings.hpp"
#include "race/launch/launch_steps.hpp"
#include "race/launch/race_controls.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::race {

namespace {

constexpr std::string_view dashes_33 = "---------------------------------";
static_assert(dashes_33.size() == 33);

struct TidyStep {
    std::string_view heading;
    // A pointer to member, so the table can be constexpr while the operation itself is picked from
    // the context's ops at run time.
    Op LaunchOps::*action;
};
constexpr TidyStep level_tidy[] = {
    {"LOADLEVEL_TIDY : tidymud", &LaunchOps::tidy_mud},
    {"LOADLEVEL_TIDY : render3d_tidy", &LaunchOps::tidy_render3d},
    {"LOADLEVEL_TIDY : world3d_tidy", &LaunchOps::tidy_world3d},
    {"LOADLEVEL_TIDY : unload game fonts", &LaunchOps::unload_game_fonts},
    {"LOADLEVEL_TIDY : unload game map", &LaunchOps::unload_game_map},
    {"LOADLEVEL_TIDY : close textures", &LaunchOps::close_textures},
    {"LOADLEVEL_TIDY : dealloc course 2", &LaunchOps::dealloc_course_2},
    {"LOADLEVEL_TIDY : dealloc course", &LaunchOps::dealloc_course},
    {"LOADLEVEL_TIDY : objects tidy", &LaunchOps::tidy_objects},
};

}  // namespace

Status tidy_everything(LaunchContext& context, bool recovering) {
    const LaunchOps& ops = context.ops;
    Headings headings;
    log_line("");
    log_line(dashes_33);
    log_line("MORVATIDYEVERYTHING : START");
    headings.heading("MORVATIDYEVERYTHING : destroy controls");
    destroy_controls(context);
    headings.heading("MORVATIDYEVERYTHING : gamemodestuff tidy");
    headings.heading("MORVATIDYEVERYTHING : loadlevel tidy");
    // Taken after the outer heading is written, so the failure path below can set the indent from
    // a known level.
    const std::int32_t level_indent = logfile::log_indent();
    Headings steps;
    for (const TidyStep& step : level_tidy) {
        steps.heading(step.heading);
        Status done = run_op(ops.*step.action);
        if (done.ok()) continue;
        // Outside a recovery the remaining steps, the sounds and the view switches are all
        // skipped.
        if (!recovering) {
            logfile::set_log_indent(level_indent - 3);
            return Error::bad_input(done.error().text);
        }
        logfile::write_program_line("recover: a tidying step failed: " + debug_form(done.error()));
    }
    steps.heading("LOADLEVEL_TIDY : finis");
    steps.close();
    headings.heading("MORVATIDYEVERYTHING : stop sounds");
    // A failure here is returned even in a recovery, and the view switches then stay as they were.
    ZELK_TRY(run_op(ops.stop_sounds));
    {
        auto view = context.owners.session->race.view.write();
        view->set_u32(view_cell::view1_on, 1);
        view->set_u32(view_cell::view2_on, 1);
    }
    headings.heading("MORVATIDYEVERYTHING : finis");
    headings.close();
    log_line(dashes_33);
    log_line("");
    return ok();
}

}  // namespace zelk::race
