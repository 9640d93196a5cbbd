// The seven values of a Car record that the developer window's car list shows for each car,
// under the game logic's own debug names. The caller holds the car blocks and passes one car's
// record; these readers take no borrow of their own.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/word_forms.hpp"

namespace zelk::fields {

struct CarListRow {
    std::string_view name;
    FieldShape shape;
};

inline constexpr std::array<CarListRow, 7> car_list_rows = {{
    {"driver", {3394, FieldWidth::Byte, FieldForm::Plain}},
    {"racefinished", {144, FieldWidth::Word, FieldForm::Plain}},
    {"currsegment", {120, FieldWidth::Word, FieldForm::Plain}},
    {"nextcheckpoint", {148, FieldWidth::Word, FieldForm::Plain}},
    {"timetaken", {112, FieldWidth::Word, FieldForm::Plain}},
    {"outoftime", {140, FieldWidth::Word, FieldForm::Plain}},
    {"gameoverflag", {8, FieldWidth::Word, FieldForm::ThreeState}},
}};

inline std::uint32_t car_list_value(const CarListRow& row, physics::CarCRef car) {
    return read_shaped(car, 0, row.shape);
}

}  // namespace zelk::fields
