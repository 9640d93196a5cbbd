// The report of a failed step of a screen's frame, named by the step's trace name.
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::menu::table_calls {

// "menu::table_calls: {name}" as the error's what: a fatal error is logged as "… {name}: raises
// fatal error {code} {text}" and goes to the fault report, a refusal ends the program with
// "… {name} refused: {text}", a recoverable error goes back to the main menu through
// `report_recovery` (or ends the program when no main menu catches it).
void report_error(std::string_view name, const Error& error);

}  // namespace zelk::menu::table_calls
