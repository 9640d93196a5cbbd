#include "game_data/secret_cars.hpp"

#include <algorithm>

namespace zelk::game_data {

Result<std::vector<std::int32_t>> read_list(std::span<const std::int32_t> list, std::size_t count) {
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        if (list[i] == list_end) return std::vector<std::int32_t>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return Error::bad_input("a list of cars without its end");
}

Result<std::vector<std::int32_t>> cars_not_secret(const std::vector<std::int32_t>& cars,
                                                  const std::vector<std::int32_t>& secret) {
    std::vector<std::int32_t> kept;
    for (const std::int32_t car : cars) {
        if (std::find(secret.begin(), secret.end(), car) == secret.end()) kept.push_back(car);
    }
    if (kept.empty()) return Error::bad_input("a list of cars with none that is not secret");
    return kept;
}

Status remove_secret_cars(CarLists& lists) {
    const auto secret = ZELK_TRY(read_list(lists.secret, 12));
    const auto first = ZELK_TRY(cars_not_secret(ZELK_TRY(read_list(lists.first, 40)), secret));
    const auto second = ZELK_TRY(cars_not_secret(ZELK_TRY(read_list(lists.second, 45)), secret));
    for (const auto* filtered : {&first, &second}) {
        if (filtered->size() > lists.scratch.size()) return Error::bad_input("more cars than the scratch list has room for");
    }
    // Each filtered list passes through the scratch list into its own list, ended by -1.
    const auto put = [&](const std::vector<std::int32_t>& filtered, std::vector<std::int32_t>& into) -> Status {
        std::copy(filtered.begin(), filtered.end(), lists.scratch.begin());
        if (filtered.size() + 1 > into.size()) return Error::bad_input("more cars than the scratch list has room for");
        std::copy(filtered.begin(), filtered.end(), into.begin());
        into[filtered.size()] = list_end;
        lists.unlocked_mask = 0;
        return ok();
    };
    ZELK_TRY(put(first, lists.first));
    ZELK_TRY(put(second, lists.second));
    return ok();
}

}  // namespace zelk::game_data
