/*
 * Runs an item's action word and sends a failure to the error report, so the caller receives
 * success whenever the report returns.
 */
#include "menu/actions/item_action.hpp"

#include <fmt/format.h>

#include "menu/actions/perform_action.hpp"
#include "menu/table_calls/report_error.hpp"

namespace zelk::menu {

Status perform_item_action(LoopContext& context, std::uint32_t word) {
    const Status done = perform_action(context, word);
    if (done) return ok();
    // Decoded only to name the action; an undecodable word is shown in hexadecimal.
    const Result<MenuAction> action = decode_action(word & 0x00FFFFFFu);
    const std::string name = action ? debug_text(*action) : fmt::format("{:#x}", word);
    table_calls::report_error(name, done.error());
    return ok();
}

}  // namespace zelk::menu
