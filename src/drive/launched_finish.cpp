/*
 * Hands the launch's own set-up, tidy and closing steps, with its finish table, to the owned
 * finish.
 */
#include "drive/launched_finish.hpp"

namespace zelk::drive {

Status run_launched_finish(race::LaunchContext& context, const FinishRequest& request) {
    FinishSteps steps;
    // The callbacks hold the launch by reference, so it must outlive the run.
    steps.init_everything = [&context] { return race::init_everything(context); };
    steps.tidy_everything = [&context] { return race::tidy_everything(context, false); };
    steps.leave_on_close = context.ops.leave_on_close;
    steps.table = &context.cells->finish_table;
    return run_owned_finish(context.owners, request, std::move(steps));
}

}  // namespace zelk::drive
