/*
 * Resets four car lists to one entry, handle_base, followed by the end mark.
 */
#include "game_data/starting_car_lists.hpp"

#include <array>

namespace zelk::game_data {

void place_starting_car_lists(saves::car_lists::CarLists& lists) {
    namespace cl = saves::car_lists;
    for (std::size_t list : std::array<std::size_t, 4>{cl::kept_list, cl::second_list, cl::championship_list,
                                                        cl::information_list}) {
        // Just the first two entries are written; whatever follows the mark stays as it was.
        auto entries = lists.store_lists[list].write();
        (*entries)[0] = cl::handle_base;
        (*entries)[1] = cl::end_mark;
    }
}

}  // namespace zelk::game_data
