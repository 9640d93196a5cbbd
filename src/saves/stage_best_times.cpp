#include "saves/stage_best_times.hpp"

#include "owners/access.hpp"
#include "saves/rankings.hpp"

namespace zelk::event_store {

Status exchange_stage_best_name(Owners& owners, std::uint32_t n) {
    saves::rankings::SwapName swap =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.menu_name; });
    bool inside = false;
    ZELK_TRY(owners.saves->best_times_store->table(2).with_records([&](saves::TableRecords& rows) {
        inside = n < rows.count / saves::rows_per_block;
        if (inside) {
            saves::rankings::bubble_row_up(rows, std::size_t{n} * saves::rows_per_block, saves::rankings::stage_fields,
                                           saves::rankings::not_after, swap);
        }
    }));
    if (!inside) return Error::bad_input("an event past the stages' best times");
    system::owner::write(owners.screens->events, [&](EventStore& e) { e.menu_name = swap; });
    return ok();
}

}  // namespace zelk::event_store
