// The English names the presence shows: gearbox words, car names, two event words and stage
// names under their text ids, and the car name's forms for the presence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelk::discord {

// The name under the text id in the presence names table, or none.
std::optional<std::string_view> presence_name(std::int32_t text_id);
// A car's presence name by its name's text id: 4152 "Ravenne Clea"; an id of the table its name
// through trim_car_name; else none.
std::optional<std::string> car_name_for_number(std::int32_t text_id);
// The text before its last " (" when it ends with ")" and holds one; else the text unchanged.
std::string trim_car_name(std::string_view name);
// The presence picture key of a car name: trimmed, A..Z lowered, a..z and digits kept, each run
// of other bytes one underscore, none at the start or the end.
std::string picture_key(std::string_view car_name);

}  // namespace zelk::discord
