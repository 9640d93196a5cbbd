// The finish scene over the owners: the finish routine's context on a race made from the owners,
// its frames drawn by the race frame step, its clock the system owner's game clock and its keys
// the race input's. The race's start-up and tidy are the launch steps' and come in from the
// caller.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "drive/finish_routine.hpp"
#include "drive/owned_race.hpp"

namespace zelk::drive {

// The finish words the caller gives: the finish table's entry, the number car 0 carries, car 0's
// kind and the finish length (0 or 1).
struct FinishRequest {
    std::uint32_t stage = 0;
    std::int32_t ctd_carnum = 0;
    std::int32_t car = 0;
    std::uint32_t length = 0;
};

struct FinishSteps {
    std::function<Status()> init_everything;
    std::function<Status()> tidy_everything;
    std::function<void()> leave_on_close;  // the window's closing path (does not come back)
    // The finish table's cell: read as the scene starts, the scene's words written back when it
    // ends; none: a table of zeros.
    InlineSection<FinishTable>* table = nullptr;
};

struct OwnedFinish {
    OwnedFinish(Owners& owners, std::unique_ptr<OwnedRace> race);
    OwnedFinish(const OwnedFinish&) = delete;
    OwnedFinish& operator=(const OwnedFinish&) = delete;

    FinishTable table;
    std::unique_ptr<OwnedRace> race;
    FinishContext context;
};

std::unique_ptr<OwnedFinish> owned_finish(Owners& owners, const FinishRequest& request, FinishSteps steps);

// The finish over the owners, run: `drive::finish_run` on an owned finish, over the table of the
// steps' cell.
Status run_owned_finish(Owners& owners, const FinishRequest& request, FinishSteps steps);

}  // namespace zelk::drive
