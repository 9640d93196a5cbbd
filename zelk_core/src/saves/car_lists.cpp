/*
 * Keeps lists of cars in arrays of fixed length, where end_mark ends the cars, and reads, extends
 * and converts them. next_entry treats the lists as one long area, so an index past one list runs
 * on into the next. list_car_numbers turns the handles of the kept and shown lists into car
 * numbers, and rebuild_car_lists turns such numbers back into handles; the two meet in the 80-word
 * numbers array, with the kept list at 0 and the shown list at 40.
 */
#include "zelk/core/saves/car_lists.hpp"

#include <algorithm>
#include <string>

namespace zelk::saves::car_lists {

namespace {

Error error(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// One position of the list area: an event-store block, a repair table, the repair times, a store
// list or the carousel.
struct Position {
    enum Kind : std::uint8_t { Event, Repair, RepairTimes, Store, Carousel } kind;
    std::uint8_t number;
};
// next_entry walks the positions in this order, so moving one changes what an index past a list's
// end finds, and kind_starts must move with it.
constexpr std::array<Position, 41> area = [] {
    std::array<Position, 41> p{};
    std::size_t at = 0;
    for (std::uint8_t b = 0; b <= 11; ++b) p[at++] = {Position::Event, b};
    p[at++] = {Position::Repair, 0};
    p[at++] = {Position::Repair, 1};
    p[at++] = {Position::RepairTimes, 0};
    p[at++] = {Position::Event, 12};
    for (std::uint8_t s = 0; s < 8; ++s) p[at++] = {Position::Store, s};
    for (std::uint8_t b = 13; b <= 27; ++b) p[at++] = {Position::Event, b};
    p[at++] = {Position::Carousel, 0};
    p[at++] = {Position::Event, 28};
    return p;
}();
// Where each kind starts (1-based positions of the area).
constexpr std::array<std::size_t, 7> kind_starts{19, 23, 20, 17, 18, 35, 24};

// Lengths count slots, not cars: the end mark and the slots after it are included.
std::size_t length_of(const Position& p) {
    switch (p.kind) {
        case Position::Event: return event_block_lengths[p.number];
        case Position::Repair: return 21;
        case Position::RepairTimes: return 24;
        case Position::Store: return store_list_lengths[p.number];
        case Position::Carousel: return 8;
    }
    return 0;
}

// Entries 2 to 15 give 1 to 14, entries 18 and 19 give 15 and 16, entry 23 is the end mark and the
// others are 0.
std::uint32_t repair_time(std::size_t i) {
    if (i >= 2 && i <= 15) return static_cast<std::uint32_t>(i - 1);
    if (i == 18 || i == 19) return static_cast<std::uint32_t>(i - 3);
    return i == 23 ? end_mark : 0;
}

std::uint32_t read(CarLists& lists, const Position& p, std::size_t i) {
    if (i >= length_of(p)) panic("an entry past its list of cars");
    switch (p.kind) {
        case Position::Event: return lists.event_blocks[p.number].at(i);
        case Position::Repair: return i == 20 ? end_mark : lists.repair_tables[p.number][i];
        case Position::RepairTimes: return repair_time(i);
        case Position::Store: return lists.store_lists[p.number].read()->at(i);
        case Position::Carousel: return (*lists.carousel.read())[i];
    }
    return end_mark;
}

// The result is padded with -1, so the first -1 ends the cars. The list must have its end mark
// within kept_numbers entries; only then is it cut to most, so a longer list is shortened without
// an error.
Result<std::array<std::int32_t, 40>> numbers_of(CarLists& lists, std::size_t list, std::size_t most, const NumberOf& number_of) {
    Entries cars = ZELK_TRY(read_list(lists, list, kept_numbers));
    if (cars.size() > most) cars.resize(most);
    std::array<std::int32_t, 40> numbers;
    numbers.fill(-1);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        if (cars[i] == 0) return error("a null car in a list");
        // A handle below handle_base wraps to a huge number, so the test below refuses it too.
        const std::uint32_t description = cars[i] - handle_base;
        if (description >= car_count) return error("a car description's handle that names none");
        numbers[i] = static_cast<std::int32_t>(number_of(description));
    }
    return numbers;
}

// A range of zeros gives an empty vector, which rebuild_car_lists takes as nothing to write.
// Otherwise 3, 5, -1 give table[3], table[5] and end marks up to considered, and a range without a
// -1 is an error.
Result<std::vector<std::uint32_t>> handles_of(const std::int32_t* numbers, std::size_t considered,
                                              const std::array<std::uint32_t, car_count>& table) {
    if (std::all_of(numbers, numbers + considered, [](std::int32_t w) { return w == 0; })) return std::vector<std::uint32_t>();
    std::vector<std::uint32_t> handles(considered, end_mark);
    for (std::size_t i = 0; i < considered; ++i) {
        if (numbers[i] == -1) return handles;
        const std::uint32_t number = static_cast<std::uint32_t>(numbers[i]);
        if (number > 1023) return error("a car number far past the table");
        if (number >= car_count) return error("a car number past the car table");
        handles[i] = table[number];
    }
    return error("a list of car numbers without its end");
}

}  // namespace

// Each slot starts as the end mark, so the lists begin empty at their full length.
CarLists::CarLists() {
    for (std::size_t b = 0; b < event_blocks.size(); ++b) event_blocks[b].assign(event_block_lengths[b], end_mark);
    for (std::size_t s = 0; s < store_lists.size(); ++s) store_lists[s].write()->assign(store_list_lengths[s], end_mark);
    carousel.write()->fill(end_mark);
}

// Gives a copy of the cars without the end mark. That mark must be found within the first most
// entries, so a good result is always shorter than most.
Result<Entries> read_list(CarLists& lists, std::size_t list, std::size_t most) {
    const auto entries = lists.store_lists[list].read();
    Entries cars;
    for (std::size_t i = 0; i < std::min(most, entries->size()); ++i) {
        if ((*entries)[i] == end_mark) return cars;
        cars.push_back((*entries)[i]);
    }
    return error("a list of cars without its end");
}

// Kind 6 starts at position 24, which is store list 7; an index equal to that list's length gives
// the first entry of event block 13. End marks passed on the way are not looked at.
Result<std::uint32_t> next_entry(CarLists& lists, std::uint8_t kind, std::uint64_t index) {
    if (kind >= kind_starts.size()) return error("a list kind past the seven");
    for (std::size_t p = kind_starts[kind] - 1; p < area.size(); ++p) {
        const std::size_t length = length_of(area[p]);
        if (index < length) return read(lists, area[p], static_cast<std::size_t>(index));
        index -= length;
    }
    return error("an entry of a list of cars");
}

// The room counts slots, end mark included: with room 4, a list of two cars takes a third but a
// list of three does not. A car already listed gives Present even when the list is full.
Result<CarAdded> add_car_once(Entries& list, std::size_t room, std::uint32_t car) {
    const std::size_t within = std::min(room, list.size());
    std::size_t count = 0;
    while (count < within && list[count] != end_mark) ++count;
    if (count == within) return error("a list of cars without its end");
    if (std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count), car) !=
        list.begin() + static_cast<std::ptrdiff_t>(count))
        return CarAdded::Present;
    if (within < count + 2) return error("a list of cars without room for one more");
    list[count] = car;
    list[count + 1] = end_mark;
    return CarAdded::Added;
}

// Unlike add_car_once, this does not look for the car in the kept list, so a car can be entered
// twice.
Status add_shown_car(CarLists& lists, std::uint32_t shown_index) {
    const Entries shown = ZELK_TRY(read_list(lists, shown_list, store_list_lengths[shown_list]));
    if (shown_index >= shown.size()) return error("a shown car past the list");
    const Entries kept = ZELK_TRY(read_list(lists, kept_list, kept_numbers));
    if (kept.size() + 1 >= kept_numbers) return error("a list of cars without room for one more");
    (*lists.store_lists[kept_list].write())[kept.size()] = shown[shown_index];
    return ok();
}

Status list_car_numbers(CarLists& lists, const NumberOf& number_of) {
    // Both lists are converted before numbers is written, so an error in either leaves it
    // unchanged.
    const auto kept = ZELK_TRY(numbers_of(lists, kept_list, kept_numbers, number_of));
    // B keeps at most 19 cars, so its end mark lies within the 20 words the rebuild reads back.
    const auto shown = ZELK_TRY(numbers_of(lists, shown_list, shown_numbers - 1, number_of));
    auto numbers = lists.numbers.write();
    std::copy(kept.begin(), kept.end(), numbers->begin());
    std::copy(shown.begin(), shown.end(), numbers->begin() + 40);
    return ok();
}

Status rebuild_car_lists(CarLists& lists, const std::array<std::uint32_t, car_count>& number_table) {
    const std::array<std::int32_t, 80> numbers = *lists.numbers.read();
    // Both ranges are converted before a list is touched. The copies below also carry the end
    // marks after the cars, which overwrite older entries there.
    const auto kept = ZELK_TRY(handles_of(numbers.data(), kept_numbers, number_table));
    const auto shown = ZELK_TRY(handles_of(numbers.data() + 40, shown_numbers, number_table));
    if (!kept.empty()) std::copy(kept.begin(), kept.end(), lists.store_lists[kept_list].write()->begin());
    if (!shown.empty()) std::copy(shown.begin(), shown.end(), lists.store_lists[shown_list].write()->begin());
    return ok();
}

}  // namespace zelk::saves::car_lists
