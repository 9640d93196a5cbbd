#include "zelk/base/memory/spline_block.hpp"

#include "zelk/base/memory/initial_tables.hpp"

namespace zelk::marks {

// Each row as the session's initial spline tables hold it: every record's head words, the bend
// target (12000, -32768) among them.
SplineTables initial_spline_tables() {
    static_assert(initial_data::spline_table_size == spline_row_size &&
                  initial_data::spline_record_step == spline_record_size &&
                  initial_data::spline_record_first + 12 == spline_field::bend_target);
    SplineTables tables;
    for (std::size_t row = 0; row < spline_rows; ++row)
        for (std::size_t place = 0; place < spline_places; ++place) {
            const std::size_t at = spline_record(row, place) + initial_data::spline_record_first;
            for (std::size_t k = 0; k < initial_data::spline_record_head.size(); ++k)
                tables.set_i32(at + 4 * k, initial_data::spline_record_head[k]);
        }
    return tables;
}

}  // namespace zelk::marks
