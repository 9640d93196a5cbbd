// The two record holders' lines under a stage's best times: the time record's holder with the
// time, the speed record's holder with the speed in the player's units.
#pragma once

#include <cstdint>
#include <string>

#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

// A holder as the lines show it: the value is a time in hundredths for the time record's holder,
// a speed in tenths of a mile an hour for the speed record's.
struct RecordHolder {
    std::string name;
    std::uint32_t nationality = 0, car = 0, value = 0;
};

// A speed in tenths with its unit's label: the range and unit refusals are the result; a
// language without the label stops the program.
Result<std::string> speed_with_unit(DrawContext& context, std::uint32_t tenths, std::uint32_t unit);

// The labels 843 and 844 (each with ":", two spaces and text 0) in typeface 16 at (392, 508) and
// (392, 531); each holder's flag at x 394, name at x 422 and badge at x 614; the time in fixed
// pitch at x 788 (with hours when asked), the speed with its unit at x 680.
Status draw_record_holders(DrawContext& context, const RecordHolder& time_holder, const RecordHolder& speed_holder,
                           bool hours, std::uint32_t unit);

}  // namespace zelk::screens
