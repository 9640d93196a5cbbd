// The course records around a place, as the shadow laying visits them.
#include <cstring>

#include "zelk/base/memory/shared_table.hpp"

namespace zelk::shared_table {
namespace {

// Rounds to the nearest cell of 2^21 units: half a cell is added first, so 0xFFFFF gives 0 and
// 0x100000 gives 1. The sum is unsigned because a signed one could overflow; near the top it
// wraps, which keeps the result within -1024 to 1023.
std::int32_t cell_of(std::int32_t position) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(position) + 0x100000u) >> 21;
}

}  // namespace

Status course_records_try_each(const SharedTable& records, std::uint32_t count, std::int32_t x, std::int32_t z,
                               const std::function<Status(std::uint32_t record)>& each) {
    ZELK_TRY(each(count - 1));
    if (count == 0) return ok();
    const std::int32_t car_x = cell_of(x), car_z = cell_of(z);
    for (std::uint32_t r = 0; r < count; ++r) {
        const auto bytes = ZELK_TRY(read_bytes(records, std::size_t{r} * 32, 4));
        if (!bytes) return Error::bad_input("a read outside the course faces or records");
        std::uint32_t word;
        std::memcpy(&word, bytes->data(), 4);
        if (word == 0xFFFFFFFFu) continue;
        const auto cell_x = static_cast<std::int32_t>(word & 0x7FF), cell_z = static_cast<std::int32_t>((word >> 11) & 0x7FF);
        // Wraps the x difference round 2048 cells into -1 to 2046, so neighbours across the seam
        // still meet: cell 2047 against car cell 0 gives 4096 % 2048 - 1 = -1.
        const std::int32_t dx = ((cell_x - car_x) % 2048 + 2048 + 1) % 2048 - 1;
        if (dx < -1 || dx > 1 || cell_z - car_z < -1 || cell_z - car_z > 1) continue;
        ZELK_TRY(each(r));
    }
    return ok();
}

}  // namespace zelk::shared_table
