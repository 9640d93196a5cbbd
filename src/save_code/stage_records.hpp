// A save code's stage records, read and taken through the stage tables' own store: which records
// a code carries (those a player holds), and how a code's record changes this machine's (the
// record of the same kind, table and number, when it is of the same stage).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "records/stages_store.hpp"
#include "zelk/core/options/model.hpp"
#include "zelk/core/saves/code/best.hpp"

namespace zelk::save_code {

// Whether one of the record's two holders is named as one of the players.
bool held_by_a_player(std::span<const std::uint8_t> record, const std::vector<std::string>& players);

// Each code record whose target (by kind, table and number) has its tag and track gives it the
// fields that travel: its class times, the kept word and the two holders' speeds, and the two
// holders. A record whose target lies past its table, or whose stage differs, is skipped.
void take_stage_records(records::StagesStore& store, std::span<const saves::code::StageRecordRow> rows);

// The same over the options' thirteen tables, which go through a store of their own and back.
void take_stage_records(options::model::RecordsPart& records, std::span<const saves::code::StageRecordRow> rows);

}  // namespace zelk::save_code
