#include "zelk/core/race/shadow_points.hpp"

namespace zelk::race::shadow {

Result<std::uint32_t> read_shadow_points(std::span<ShadowPoint> records, std::uint32_t point_count) {
    if (point_count < 2 || point_count > 64) return Error::bad_input(std::string(point_count_bad));
    if (records.size() < std::size_t{point_count} + 3) return Error::bad_input(std::string(records_short));
    records[point_count] = records[0];
    std::uint32_t n = point_count;  // points before the closing copy
    while (n > 1) {
        bool removed = false;
        for (std::uint32_t i = 0; i + 2 <= n; ++i) {
            const ShadowPoint &a = records[i], &b = records[i + 1], &c = records[i + 2];
            const std::int64_t turn = (std::int64_t{c.z} - a.z) * (std::int64_t{b.x} - a.x) -
                                      (std::int64_t{c.x} - a.x) * (std::int64_t{b.z} - a.z);
            if (turn < 0) continue;
            for (std::uint32_t k = i + 1; k < n; ++k) records[k] = records[k + 1];
            --n;
            removed = true;
            break;
        }
        if (!removed) break;
    }
    return n;
}

}  // namespace zelk::race::shadow
