// The stage record tables' default holders over the owners: the computer drivers of the drivers
// table with their names' texts, drawn from the game's random word.
#pragma once

#include "owners/owners.hpp"
#include "records/default_stage_records.hpp"
#include "saves/default_fills.hpp"
#include "zelk/base/error.hpp"

namespace zelk::saves {

// The context's drivers as record holders: the name of the driver's text, its nation and car (the
// 8 bytes of its words 5 and 6), and the refusals of `driver_for_table`.
records::default_stage_records::DriverHolder stage_record_holders(DefaultsContext& context);

// The made-up tables' context over the owners: the game log, the game's random word, the session's
// checkpoint counts, the drivers table and the loaded language's texts.
DefaultsContext owners_defaults_context(Owners& owners);

// Fills the stage record tables that have no holders yet; the front end runs it as it starts.
Status fill_empty_stage_tables(Owners& owners);

}  // namespace zelk::saves
