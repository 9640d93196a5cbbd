/*
 * Turns a failure into an unwinding while a `CatchingRun` holds the shared depth above 0, and ends
 * the program otherwise.
 */
#include "menu_state/recovery.hpp"

#include "menu_state/process_values.hpp"
#include "standalone/end.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu {

void report_recovery(const std::string& text) {
    logfile::write_program_line("recover: back to the main menu: " + text);
    if (menu_depth().load() > 0) throw Recovery(text);
    standalone::end_with_text("an error with nowhere to go back to: " + text, 1);
}

std::optional<std::string> panic_text(const std::exception_ptr& payload) {
    try {
        // An exception pointer shows its type only when thrown again. A null one falls through to
        // none.
        if (payload) std::rethrow_exception(payload);
    } catch (const Recovery& recovery) {
        return recovery.text();
    } catch (...) {
    }
    return std::nullopt;
}

CatchingRun::CatchingRun() {
    menu_depth().fetch_add(1);
}

CatchingRun::~CatchingRun() {
    leave();
}

void CatchingRun::leave() {
    // The flag keeps the destructor from lowering the depth a second time after an early leave.
    if (open_) menu_depth().fetch_sub(1);
    open_ = false;
}

}  // namespace zelk::menu
