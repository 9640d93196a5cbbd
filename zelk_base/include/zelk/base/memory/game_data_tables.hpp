// The initial tables whose values come with the game's data. They start here, in one place: the
// race camera records and the car models' figures built in, the rest zero placeholders of their
// fixed shapes; the game-data loaders fill them before the Session is built (and before the
// blocks that copy them are first used).
#pragma once

#include <cstddef>

#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::initial_data {

inline constexpr std::size_t car_list_count = 34;
inline constexpr std::size_t car_list_values_size = 16;    // four signed 32-bit values per car
inline constexpr std::size_t car_list_numbers_size = 136;  // the car's numbers (f32 and integers)

struct GameDataTables {
    Image<blocks::view_record_count * blocks::view_record_size> view_records;    // ViewBlock from byte 112
    Image<blocks::car_model_count * blocks::car_model_row_size> car_model_rows;  // CarModels, 164 per model
    Image<car_list_count * car_list_values_size> car_list_values;
    Image<car_list_count * car_list_numbers_size> car_list_numbers;
    Image<4 * 96> byte_records;  // four 96-byte records led by byte tables
    Image<44> byte_table;
    Image<1624> f32_table;  // mostly coordinate triples
    Image<1552> small_integers;
};

// The process's one set of these tables.
GameDataTables& game_data_tables();

}  // namespace zelk::initial_data
