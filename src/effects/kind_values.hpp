// The kind values: each marks kind's row of the two constant kind table sets (A for the plane
// pass, B for the shadow pass) scaled into the passes' units at every level load: degrees into
// radians, table lengths into world units (x 65.536), the kind's two points into their midpoint
// and their difference.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

inline constexpr std::string_view kind_past_tables = "the marks' kind is past the tables (0x22)";

struct KindPoint {
    float x = 0, y = 0, z = 0;
};
struct KindRow {
    KindPoint a, b;
    float reach, steps, near, far, angle0, angle1, angle2, spread, extra;
    std::int32_t slot;
};
struct KindTableSet {
    std::array<KindRow, marks::kind_count> rows;
    std::array<std::uint32_t, 3> plane_words;  // the same three words for every kind
    std::array<float, 21> k;                   // the set's constant block K
};
const KindTableSet& kind_set_a();
const KindTableSet& kind_set_b();

namespace kind_values_parts {
// The midpoint formula for coordinate i (0 x, 1 y, 2 z); with_bias takes the bias off at the end.
float blend_value(const KindTableSet& set, std::uint32_t kind, std::size_t i, bool with_bias, float bias);
}  // namespace kind_values_parts

// Writes kind k's row of the set into the record, the extra word and (set A) the count word;
// kind 34 or more is refused and nothing is written.
Status kind_values(const KindTableSet& set, std::uint32_t kind, InlineSection<marks::KindRecord>& record,
                   float& extra, std::int32_t* count);

}  // namespace zelk::effects
