#include "game_data/secret_cars.hpp"

#include <algorithm>

namespace zelk::game_data {

namespace car_lists = saves::car_lists;

Result<Entries> cars_not_secret(const Entries& cars, const Entries& secret) {
    Entries kept;
    for (const std::uint32_t car : cars) {
        if (std::find(secret.begin(), secret.end(), car) == secret.end()) kept.push_back(car);
    }
    if (kept.empty()) return Error::bad_input("a list of cars with none that is not secret");
    return kept;
}

Status remove_secret_cars(car_lists::CarLists& lists, std::uint32_t& unlocked_mask) {
    const Entries secret = ZELK_TRY(car_lists::read_list(lists, car_lists::secret_list, 12));
    const Entries first = ZELK_TRY(cars_not_secret(ZELK_TRY(car_lists::read_list(lists, car_lists::kept_list, 40)), secret));
    const Entries second =
        ZELK_TRY(cars_not_secret(ZELK_TRY(car_lists::read_list(lists, car_lists::second_list, 45)), secret));
    const std::size_t room = car_lists::store_list_lengths[car_lists::scratch_list];
    for (const Entries* filtered : {&first, &second}) {
        if (filtered->size() > room) return Error::bad_input("more cars than the scratch list has room for");
    }
    // Each filtered list passes through the scratch list into its own list, ended by -1. Both fit:
    // the first was read within 40 of its 59 entries, the second within its own length less one.
    const auto put = [&](const Entries& filtered, std::size_t list) {
        std::copy(filtered.begin(), filtered.end(), lists.store_lists[car_lists::scratch_list].write()->begin());
        auto into = lists.store_lists[list].write();
        std::copy(filtered.begin(), filtered.end(), into->begin());
        (*into)[filtered.size()] = car_lists::end_mark;
        unlocked_mask = 0;
    };
    put(first, car_lists::kept_list);
    put(second, car_lists::second_list);
    return ok();
}

}  // namespace zelk::game_data
