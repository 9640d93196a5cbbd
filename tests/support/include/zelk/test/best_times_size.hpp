// The length of a best-times file (var\hst.dat) as the game writes it: its head and fixed tables,
// then each counted record.
#pragma once

#include <cstddef>

namespace zelk::test {

constexpr std::size_t best_times_file_size(std::size_t records) {
    return 120936 + 3120 * records;
}

}  // namespace zelk::test
