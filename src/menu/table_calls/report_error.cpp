/*
 * Offers a recoverable error to the recovery report first; any error still in hand then goes to
 * the fatal handling.
 */
#include "menu/table_calls/report_error.hpp"

#include <string>

#include "fatal/refuse.hpp"
#include "menu_state/recovery.hpp"

namespace zelk::menu::table_calls {

void report_error(std::string_view name, const Error& error) {
    if (error.kind == ErrorKind::Recoverable) report_recovery(error.text);
    fatal::treat_error("menu::table_calls: " + std::string(name), error);
}

}  // namespace zelk::menu::table_calls
