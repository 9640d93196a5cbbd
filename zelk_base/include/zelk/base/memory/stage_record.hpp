// STAND-IN until the stage table block lands: of the stage record of the race's stage only its
// check, the stage number of the race settings refused at 52 (0x34) or more.
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::session {

inline constexpr std::string_view stage_number_past = "a stage number past the 0x34";

Status stage_record(Session& session);

}  // namespace zelk::session
