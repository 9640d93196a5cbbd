// What the stage steps read over the owners: the stage tables under the system owner's borrow,
// where the event stands in its sections, the stage card's facts of a located record, and the
// values every best-times drawing takes.
#pragma once

#include <cstdint>
#include <utility>

#include "fatal/refuse.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "records/stages_store.hpp"
#include "screens/best_times/stage_card.hpp"
#include "screens/stages/section_heading.hpp"

namespace zelk::screens {

template <typename Fn>
decltype(auto) with_stage_tables(Owners& owners, Fn&& fn) {
    if (!owners.system) fatal::refuse("screens::run_fn_list", "a screen step run before its owners are built");
    return system::owner::read(owners.system->stage_tables, std::forward<Fn>(fn));
}

// The event's section and stage, the championship's event mode and the seven listed titles.
SectionPlace section_place(Owners& owners);

// The stage card's facts of the located record from its track entry, with the menus' durations.
StageFactsReader stage_card_facts(Owners& owners, const records::StagesStore& stages, const records::StageTableRef& ref);

// The strings owner's time switch (times with hours) and unit switch.
struct TimeAndUnit {
    bool hours = false;
    std::uint32_t unit = 0;
};
TimeAndUnit time_and_unit(Owners& owners);

}  // namespace zelk::screens
