// The finish scene over a launch: the race it shows is set up by the launch's race initialisation
// and taken down by its tidy (in the normal mode), and a window closed during it takes the
// launch's closing path.
#pragma once

#include "drive/owned_finish.hpp"
#include "race/launch/launch_steps.hpp"

namespace zelk::drive {

Status run_launched_finish(race::LaunchContext& context, const FinishRequest& request);

}  // namespace zelk::drive
