// The report of a failed step of a screen's frame, named by the step's trace name.
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::menu::table_calls {

// "menu::table_calls: {name}" as the error's what: a fatal error is logged as raised and goes to
// the fault report, a refusal ends the program with "… {name} refused: {text}", any other error
// goes back to the main menu through the recovery path.
void report_error(std::string_view name, const Error& error);

}  // namespace zelk::menu::table_calls
