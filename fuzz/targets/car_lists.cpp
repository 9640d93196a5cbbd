// Any bytes as the car numbers the options carry (kept numbers A and B, 80 words), the kept and
// shown car lists rebuilt from them as the options' load does, then used as the menus use them: a
// shown car won onto the kept list, the lists listed back into numbers for the save and rebuilt,
// and entries read on through the list area by kind and index (the bytes after the numbers).
// Rebuilt or refused, never a fault.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "zelk/core/saves/car_lists.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::saves::car_lists;
    static const auto table = [] {
        std::array<std::uint32_t, car_count> handles{};
        for (std::uint32_t n = 0; n < car_count; ++n) handles[n] = handle_base | n;
        return handles;
    }();
    CarLists lists;
    constexpr std::size_t numbers_bytes = 80 * 4;
    {
        auto numbers = lists.numbers.write();
        std::memcpy(numbers->data(), data, std::min(size, numbers_bytes));
    }
    const std::uint8_t* tail = data + std::min(size, numbers_bytes);
    const std::size_t tail_size = size - std::min(size, numbers_bytes);
    if (!rebuild_car_lists(lists, table).ok()) return 0;
    (void)read_list(lists, kept_list, kept_numbers);
    (void)read_list(lists, shown_list, store_list_lengths[shown_list]);
    (void)add_shown_car(lists, tail_size > 0 ? tail[0] : 0);
    if (list_car_numbers(lists, [](std::uint32_t description) { return description; }).ok())
        (void)rebuild_car_lists(lists, table);
    // Each further pair of bytes: a list kind (0..7, one past the seven) and an index.
    for (std::size_t at = 1; at + 1 < tail_size; at += 2)
        (void)next_entry(lists, static_cast<std::uint8_t>(tail[at] % 8), tail[at + 1] * 3u);
    return 0;
}
