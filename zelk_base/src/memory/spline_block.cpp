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

// Each car model's mark point, where its exhaust and its mark slot sit.
std::array<std::array<float, 3>, model_point_rows> initial_model_points() {
    return {{
        {2070.1f, 265.6f, -572.5f},
        {2055.2f, 271.4f, -453.4f},
        {2167.5f, 229.9f, -463.5f},
        {2232.2f, 265.9f, 472.5f},
        {2204.0f, 275.5f, 427.5f},
        {2012.3f, 182.2f, -486.1f},
        {2132.9f, 296.0f, 476.5f},
        {2384.4f, 236.3f, -547.2f},
        {2184.4f, 173.5f, -411.8f},
        {2200.1f, 252.0f, 396.1f},
        {2444.9f, 259.8f, -458.9f},
        {2019.6f, 240.2f, -513.8f},
        {2128.0f, 232.8f, 476.5f},
        {1874.5f, 244.1f, 392.2f},
        {2037.8f, 203.6f, -538.7f},
        {2243.2f, 263.7f, -538.6f},
        {2343.1f, 319.1f, -501.5f},
        {2135.3f, 220.0f, -414.0f},
        {1947.3f, 340.3f, -548.3f},
        {2029.5f, 220.0f, -454.1f},
        {2238.6f, 299.3f, -264.7f},
        {2024.5f, 224.5f, 405.7f},
        {2365.3f, 236.1f, -542.2f},
        {1850.0f, 350.0f, -400.0f},
        {2060.0f, 280.0f, 480.0f},
        {2120.0f, 260.0f, -520.0f},
        {1120.0f, 180.0f, 0.0f},
        {1120.0f, 1120.0f, 0.0f},
        {950.0f, 1600.0f, -300.0f},
        {800.0f, 1000.0f, -300.0f},
        {2500.0f, 250.0f, 0.0f},
        {1450.0f, 2800.0f, -0.0f},
        {1450.0f, 2800.0f, -0.0f},
        {1929.0f, 307.0f, -174.0f},
    }};
}

// The looks table's entries: 55,296 at the even places, 81,920 at the odd ones; the named words 0.
std::array<std::uint32_t, looks_words> initial_looks() {
    std::array<std::uint32_t, looks_words> looks{};
    for (std::size_t k = 0; k < looks_entries; ++k) looks[k] = k % 2 == 0 ? 55296 : 81920;
    return looks;
}

}  // namespace zelk::marks
