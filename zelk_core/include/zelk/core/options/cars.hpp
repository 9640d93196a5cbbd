// The `cars` table of the options document: the two car-number lists, any integers and any
// length here; the options model checks their room and range.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "zelk/core/options/values.hpp"

namespace zelk::options::document {

struct CarsView {
    std::vector<std::int64_t> first_numbers;
    std::vector<std::int64_t> second_numbers;
    friend bool operator==(const CarsView&, const CarsView&) = default;
};

Read<CarsView> read_cars(const Value& value);
void write_cars(Table& document, const CarsView& cars);
void write_number_list(Table& table, std::string_view key, const std::vector<std::int64_t>& numbers);

}  // namespace zelk::options::document
