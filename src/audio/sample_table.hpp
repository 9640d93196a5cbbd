// What the game knows of each of its 1,275 samples: the sample table, made of 461 distinct
// records, and the sound names store with the file name of every record.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::audio {

inline constexpr std::size_t record_count = 461;
inline constexpr std::size_t names_store_size = 14648;
inline constexpr std::uint32_t first_name_key = 12;
inline constexpr std::uint32_t male_speech_key = 3514, female_speech_key = 6836, rally_speech_key = 10191;
// The five fields of the names store: first key and bytes.
inline constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 5> name_fields = {
    {{12, 3502}, {3514, 3322}, {6836, 3322}, {10158, 33}, {10191, 4469}}};

struct SampleRecord {
    std::int32_t kind = 0;  // SoundKind, -1 a missing row
    std::int32_t sound = 0;
    std::uint32_t rate_class = 0;
    std::uint32_t first_voice = 0;
    std::uint32_t name_key = 0;
    std::int32_t priority = 0;
    std::uint32_t voices = 1;
    std::uint32_t amplification = 64;
    float loudness = 1.0f;
    std::uint32_t volume = 64;
    std::int32_t pan = 0;
    std::int32_t rate = 44100;  // -112: the data's own rate
    std::uint32_t group = 0;
};

// The record a sample number's row is made from.
std::size_t record_of_sample(std::size_t sample);
// The 461 records with their name keys (words 3 and 4 of the rows are 0 in the table; a row's
// live name key is kept in the shared record).
const std::array<SampleRecord, record_count>& sample_records_table();
// The row of a sample number, its word 1 the number itself.
SampleRecord sample_row(std::size_t sample);
// The names store's 14,648 bytes.
const std::vector<std::uint8_t>& names_store_bytes();

// The name at a key: "a sample record's name key off the names" outside 12..14659, "a sample
// name with no end in its field" when its field ends first.
Result<std::string_view> sample_name(const std::vector<std::uint8_t>& store, std::uint32_t key);

}  // namespace zelk::audio
