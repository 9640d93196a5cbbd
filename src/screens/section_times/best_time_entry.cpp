// STAND-IN: see best_time_entry.hpp.
#include "screens/section_times/best_time_entry.hpp"

#include <algorithm>

#include "saves/stage_best_times.hpp"

namespace zelk::screens {

Result<std::string> decode_best_time_entry(std::span<const std::uint8_t> row) {
    namespace field = saves::best_time_row;
    // The row must reach past the name's place, as subspan does not check it.
    const auto place = row.subspan(field::name.at, field::name.length + 1);
    const auto end = std::find(place.begin(), place.end(), std::uint8_t{0});
    // A NUL in the first byte passes and gives an empty name; only a place with no NUL is refused.
    if (end == place.end()) return Error::bad_input(std::string(best_time_name_past_entry));
    return std::string(place.begin(), end);
}

}  // namespace zelk::screens
