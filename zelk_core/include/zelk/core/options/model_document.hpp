// The options model to the options document and back. From the model every value becomes its
// document form (texts decoded from Windows-1252, the saved connection as GUID text, record
// blocks cut into views); back into the model each value is checked against its field, and the
// first that does not fit ends the conversion with a message naming it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/core/options/document.hpp"
#include "zelk/core/options/model.hpp"

namespace zelk::options::document {

// The document's top-level table: `version` 2, then the eight tables.
Table write_options_document(const OptionsModel& model);
Document document_of(const OptionsModel& model);

// The model a document describes, or the message of the first value that does not fit.
Result<OptionsModel, std::string> apply_document(Document document);
// Whether a table reads as a document that converts into a model.
bool document_is_valid(const Table& table);

// Lays `source` over `target`: tables are merged key by key, any other value replaces the old
// one whole in its place, and new keys are appended.
void merge_table(Table& target, Table source);

std::string guid_text(std::span<const std::uint8_t, 16> bytes);
Result<std::array<std::uint8_t, 16>, std::string> guid_bytes(std::string_view text);

// A car-number list as the document shows it: the trailing run of 0xFFFFFFFF left out, each word
// signed.
std::vector<std::int64_t> number_list_of(const std::vector<std::uint32_t>& words);
// Back into a list of `room` words padded with 0xFFFFFFFF; `key` names the list in messages.
Result<std::vector<std::uint32_t>, std::string> words_of_number_list(const std::vector<std::int64_t>& numbers,
                                                                     std::size_t room, std::string_view key);

PlayerView player_view(const OptionsModel& model, std::size_t player);
struct PlayerBlocks {
    Image<model::player_record_size> record;
    Image<model::name_size> name;
};
Result<PlayerBlocks, std::string> player_record_from_view(const PlayerView& view);

std::vector<StageRecordView> stage_records_from_block(std::span<const std::uint8_t> block);
std::vector<BestTimeView> best_times_from_block(std::span<const std::uint8_t> block);
// The block of exactly `count` records; `context` names the list in the count message.
Result<std::vector<std::uint8_t>, std::string> stage_block_from_views(const std::vector<StageRecordView>& views,
                                                                      std::size_t count, std::string_view context);
Result<std::vector<std::uint8_t>, std::string> rally_block_from_views(std::string_view context,
                                                                      const std::vector<BestTimeView>& views);

}  // namespace zelk::options::document
