/*
 * Goes from a position in a car list to the car's data in three steps: entry_of gives the handle,
 * description_of checks it and takes out the index, and description_word reads a word of that
 * description. Choosing a car, listing, the carousel and its pictures are built on this path. The
 * carousel's place is held twice, as the event store's shown_car and as the carousel store's
 * position; place_carousel sets both alike and turn_carousel moves each by its own rule. The
 * descriptions have to be filled before these functions give useful answers.
 */
#include "game_data/cars_store.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "game_data/players_store.hpp"
#include "logfile/game_log.hpp"
#include "owners/access.hpp"
#include "owners/id_text.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/core/saves/car_lists.hpp"

namespace zelk::cars_store {

namespace car_lists = saves::car_lists;
namespace pf = player_field;

namespace {

// The walks over a list stop at this many positions, so a list without an end mark cannot keep
// them running.
constexpr std::size_t most_entries = 256;

Error refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The forms that take a PlayersOwner serve check_car_list, which is given the players' part alone.
Result<std::uint32_t> entry_of(PlayersOwner& players, std::uint8_t kind, std::uint64_t index) {
    return car_lists::next_entry(*players.car_lists, kind, index);
}
Result<std::uint32_t> entry_of(Owners& owners, std::uint8_t kind, std::uint64_t index) {
    return entry_of(*owners.players, kind, index);
}

// Word w lies at byte 4 * w. Word 0 is the car number, 1 the name's text id, 2 the class, 3 to 27
// the figures, 28 the long description's text id and 29 the address of the figures table. The word
// number is not checked here.
std::uint32_t description_word(PlayersOwner& players, std::uint32_t description, std::size_t word) {
    const auto& bytes = players.cars.at(description);
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + 4 * word, 4);
    return value;
}
std::uint32_t description_word(Owners& owners, std::uint32_t description, std::size_t word) {
    return description_word(*owners.players, description, word);
}

template <typename Fn>
decltype(auto) change_events(Owners& owners, Fn&& fn) {
    return system::owner::write(owners.screens->events, std::forward<Fn>(fn));
}
template <typename Fn>
decltype(auto) read_events(Owners& owners, Fn&& fn) {
    return system::owner::read(owners.screens->events, std::forward<Fn>(fn));
}

// The carousel's current position (the entry in its middle, 0-based) is the menus' carousel index.
void set_carousel_index(Owners& owners, std::uint32_t position) {
    owners.screens->carousel_store.write()->record.further[scene::carousel_position] = static_cast<std::int32_t>(position);
}

// The answer is 0 to 3 and can index the four players as it stands. The caller gives the refusal's
// text, because the callers word it differently.
Result<std::uint32_t> current_player(Owners& owners, std::string_view past) {
    const std::uint32_t player = read_events(owners, [](const EventStore& e) { return e.current_player; });
    if (player > 3) return refusal(past);
    return player;
}

// The car numbers of a kind before its end mark, each description's word 0.
Result<std::vector<std::uint32_t>> car_numbers_of(Owners& owners, std::uint8_t kind, std::string_view no_end) {
    std::vector<std::uint32_t> numbers;
    for (std::uint64_t i = 0;; ++i) {
        // Tested before the entry is read: an end mark at position 255 is still found, one at 256
        // is not.
        if (i >= most_entries) return refusal(no_end);
        const std::uint32_t entry = ZELK_TRY(entry_of(owners, kind, i));
        if (entry == car_lists::end_mark) return numbers;
        numbers.push_back(description_word(owners, ZELK_TRY(description_of(entry)), 0));
    }
}

// The figures table's word at `offset`; a word outside the figures area reads as 0.
std::uint32_t figures_word(Owners& owners, std::uint32_t table, std::size_t offset) {
    // check_player_car tests just where the table starts, so a table close to the area's end can
    // have later words outside it. The last word that can be read starts at figures_size - 4.
    const std::uint64_t at = std::uint64_t{table} - figures_address + offset;
    if (at + 4 > figures_size) return 0;
    return owners.players->figures_area.u32(static_cast<std::size_t>(at));
}

// Values, shares and conditions all become whole numbers here, so they round alike.
std::int32_t rounded(x87::Value v) {
    return v.i32();
}

// Figure i between low and high by a damage of 1 to 100; 0 without damage.
std::int32_t interpolated(std::int32_t low, std::int32_t high, std::int32_t damage) {
    if (damage == 0) return 0;
    if (low == high) return low;
    // Damage 1 gives low and damage 100 gives high, hence 99 steps between them. With low 10 and
    // high 208 the step is 2, and damage 51 gives 10 + 50 * 2 = 110.
    const x87::Value step = (x87::Value(high) - x87::Value(low)) / x87::Value(99);
    const std::int32_t rise = rounded(x87::Value(damage - 1) * step);
    // Added as unsigned numbers, because an overflow of signed ones would be undefined; the sum
    // wraps instead.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) + static_cast<std::uint32_t>(rise));
}

// The figures the condition counts: all but figure 4.
constexpr std::array<std::size_t, 13> counted_figures{0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// Every bit of the mask has to be set: 0x0E does not pass for 0x1E.
bool all_set(std::uint32_t word, std::uint32_t mask) {
    return (word & mask) == mask;
}

}  // namespace

// In the order of counted_figures, not of the figure numbers: label 4, the lights, belongs to
// figure 5. A change to either list has to be made in both.
const std::array<std::string_view, 13> figure_labels{
    "DriverStats.Engine",     "DriverStats.Bodywork",   "DriverStats.Exhaust",      "DriverStats.Electrics",
    "DriverStats.Lights",     "DriverStats.Cooling",    "DriverStats.Steering",     "DriverStats.Clutch",
    "DriverStats.Suspension", "DriverStats.Differential", "DriverStats.Brakes",     "DriverStats.Gearbox",
    "DriverStats.TyresWear"};

// The top byte has to equal the handle base and the low 24 bits have to be below car_count; those
// bits are then the index into the cars. Functions that walk a list test for the end mark before
// they call this.
Result<std::uint32_t> description_of(std::uint32_t handle) {
    if ((handle & 0xFF000000u) != car_lists::handle_base || (handle & 0x00FFFFFFu) >= car_lists::car_count)
        return refusal(names_none);
    return handle & 0x00FFFFFFu;
}

// Gives the current player the car at the shown position of the list. All that can fail comes
// before the write, so a refusal leaves the player's record unchanged.
Status current_player_car(Owners& owners, std::uint8_t kind) {
    if (kind == no_list) return refusal("no list of cars");
    const std::uint32_t player = ZELK_TRY(current_player(owners, "a current player past the four"));
    const std::uint32_t shown = read_events(owners, [](const EventStore& e) { return e.shown_car; });
    const std::uint32_t description = ZELK_TRY(description_of(ZELK_TRY(entry_of(owners, kind, shown))));
    const std::uint32_t number = description_word(owners, description, 0);
    const std::uint32_t car_class = description_word(owners, description, 2);
    // Number and class go in under one write, so that they stay a pair from the same car; best
    // scores use the class to pick their group.
    system::owner::write(owners.players->players[player], [&](PlayerRecord& r) {
        r.set_u32(pf::car_number, number);
        r.set_u32(pf::player_class, car_class);
    });
    return ok();
}

Status add_shown_car(Owners& owners) {
    const std::uint32_t shown = read_events(owners, [](const EventStore& e) { return e.shown_car; });
    return car_lists::add_shown_car(*owners.players->car_lists, shown);
}

// Offers list 2 when at least one secret car is also among the kept cars, otherwise list 0. A true
// answer from run_carousel ends the choice at once: the player's record keeps its car and the
// session is handed nothing. Both steps are optional; without a carousel the car already shown is
// taken.
Result<bool> network_car_choice(Owners& owners, const NetworkCarSteps& steps) {
    constexpr std::size_t session_record_word = 48;
    // Has to come first: current_player_car below writes to whichever player is current, and the
    // record handed on is player 0's.
    change_events(owners, [](EventStore& e) { e.current_player = 0; });
    const auto cars_of = [&owners](std::size_t list) -> Result<car_lists::Entries> {
        auto cars = car_lists::read_list(*owners.players->car_lists, list, car_lists::store_list_lengths[list]);
        if (!cars) return refusal("a car list's entry past its field");
        return cars;
    };
    const car_lists::Entries secret = ZELK_TRY(cars_of(car_lists::secret_list));
    const car_lists::Entries kept = ZELK_TRY(cars_of(car_lists::kept_list));
    const bool secret_kept = std::any_of(secret.begin(), secret.end(), [&kept](std::uint32_t car) {
        return std::find(kept.begin(), kept.end(), car) != kept.end();
    });
    const std::uint8_t kind = secret_kept ? 2 : 0;
    if (steps.run_carousel && ZELK_TRY(steps.run_carousel(kind))) return true;
    ZELK_TRY(current_player_car(owners, kind));
    const PlayerRecord record = players_store::record(owners, 0);
    // The session takes each value as one byte, so just the low 8 bits go over.
    if (steps.hand_to_session)
        steps.hand_to_session(static_cast<std::uint8_t>(record.u32(pf::car_number)),
                              static_cast<std::uint8_t>(record.u32(session_record_word)));
    return false;
}

namespace {
// The description of the carousel's entry at the shown-car index.
Result<std::uint32_t> carousel_description(Owners& owners) {
    // Kind and position are taken in one read, so that they belong to the same state of the
    // carousel.
    const auto [kind, shown] = read_events(owners, [](const EventStore& e) {
        return std::pair{e.carousel.list_kind, e.shown_car};
    });
    if (kind == no_list || shown >= most_entries) return refusal("no carousel records, or an entry past them");
    const std::uint32_t entry = ZELK_TRY(entry_of(owners, kind, shown));
    // Tested before description_of so that an empty entry gets its own refusal text.
    if (entry == 0) return refusal("an entry without its record");
    return description_of(entry);
}
}  // namespace

// The number goes through looked_up_number, as in check_player_car; list_cars and
// carousel_pictures use word 0 as it stands.
Result<std::uint32_t> carousel_car(Owners& owners) {
    return looked_up_number(description_word(owners, ZELK_TRY(carousel_description(owners)), 0));
}

Result<DescriptionWords> carousel_description_words(Owners& owners) {
    const std::uint32_t description = ZELK_TRY(carousel_description(owners));
    DescriptionWords words{};
    for (std::size_t w = 0; w < words.size(); ++w) words[w] = description_word(owners, description, w);
    return words;
}

Result<std::string> carousel_car_name(Owners& owners) {
    const std::uint32_t description = ZELK_TRY(carousel_description(owners));
    return owners::id_text(owners, description_word(owners, description, 1));
}

// Here n is the index of a description, not a list handle. A text that cannot be found gives an
// empty name, where carousel_car_name passes the error on.
std::string car_name(Owners& owners, std::uint32_t n) {
    return owners::id_text(owners, description_word(owners, n, 1)).value_or(std::string());
}

// One bad handle or missing name text fails the whole listing. A list without an end mark is cut
// at 256 cars instead of refused, unlike in check_car_list.
Result<std::vector<ListedCar>> list_cars(Owners& owners, std::uint8_t kind) {
    std::vector<ListedCar> cars;
    for (std::uint64_t i = 0; i < most_entries; ++i) {
        const std::uint32_t entry = ZELK_TRY(entry_of(owners, kind, i));
        if (entry == car_lists::end_mark) break;
        const std::uint32_t description = ZELK_TRY(description_of(entry));
        const std::uint32_t name_text = description_word(owners, description, 1);
        cars.push_back({description_word(owners, description, 0), ZELK_TRY(owners::id_text(owners, name_text)), name_text});
    }
    if (cars.empty()) return refusal("no cars in a list of cars");
    return cars;
}

// Goes through a list up to its end mark and refuses at the first bad entry. It changes nothing,
// and an empty list passes.
Status check_car_list(PlayersOwner& players, std::uint8_t kind) {
    for (std::uint64_t i = 0;; ++i) {
        if (i >= most_entries) return refusal("a list of cars without its end");
        const std::uint32_t entry = ZELK_TRY(entry_of(players, kind, i));
        if (entry == car_lists::end_mark) return ok();
        if (entry == 0) return refusal("a car that is not there");
        const std::uint32_t description = ZELK_TRY(description_of(entry));
        if (description_word(players, description, 0) >= 1024) return refusal("a car's number past the table");
    }
}

// Turns the carousel to the current player's car. With the numbers 7, 12 and 30 in the list, car
// 30 gives position 2; a car that is not in the list, or an empty list, gives 0. Both stores are
// set only after the list has been read without an error.
Status place_carousel(Owners& owners) {
    const std::uint32_t player = ZELK_TRY(current_player(owners, "a current player past the four"));
    const std::uint8_t kind = read_events(owners, [](const EventStore& e) { return e.carousel.list_kind; });
    const std::vector<std::uint32_t> numbers = ZELK_TRY(car_numbers_of(owners, kind, "carousel entries without their end"));
    const std::uint32_t car = players_store::record(owners, player).u32(pf::car_number);
    const auto found = std::find(numbers.begin(), numbers.end(), car);
    const auto position = static_cast<std::uint32_t>(found == numbers.end() ? 0 : found - numbers.begin());
    set_carousel_index(owners, position);
    change_events(owners, [&](EventStore& e) { e.shown_car = position; });
    return ok();
}

void turn_carousel(Owners& owners, bool forward) {
    {
        // The turn is the drawn carousel's own: its last direction is the carousel's turning state
        // and its offset the turn's phase, so that the middle car drawn once the turn has run is
        // the shown car. A forward turn ends by moving the position on (the carousel's step), so
        // the position moves here only when a forward turn is still under way; going back it
        // moves at once, unless a forward turn is under way (that turn is undone instead).
        auto carousel = owners.screens->carousel_store.write();
        const std::uint32_t b = carousel->record.count;
        auto& c = reinterpret_cast<std::uint32_t&>(carousel->record.further[scene::carousel_position]);
        // Read before the state is overwritten below, since the position's move depends on the
        // turn that was under way until now.
        const bool turning_on = carousel->state == 1;
        // With no cars, b - 1 would wrap to a huge position; with one car there is nowhere to
        // move. With five cars, going back from 0 gives 4, and a forward step from 4 gives 0.
        if (b > 1) {
            if (!forward && !turning_on) c = c == 0 ? b - 1 : c - 1;
            if (forward && turning_on) c = c + 1 >= b ? 0 : c + 1;
        }
        carousel->state = forward ? 1 : 2;
        carousel->record.further[scene::carousel_motion] = forward ? 0 : -1;
    }
    // The block above has ended the carousel store's write, so the two stores are not held at
    // once.
    change_events(owners, [&](EventStore& e) {
        const std::uint32_t last_shown = e.carousel_last_index;
        MenuCarousel& c = e.carousel;
        c.last_direction = forward ? 1 : 2;
        c.turn_offset = forward ? 0 : -1;
        // The shown car moves at once in both directions, while the position above can wait for
        // the turn to end. last_shown is itself a valid index: from 4 of 4, forward gives 0, and
        // back from 0 gives 4.
        if (forward) e.shown_car = e.shown_car == last_shown ? 0 : e.shown_car + 1;
        else e.shown_car = e.shown_car == 0 ? last_shown : e.shown_car - 1;
        e.text_entry_flag = 0;
    });
}

// Gives the four cars in view their picture slots and writes each slot's eight texture numbers. A
// car that stays in view keeps its slot, so its textures do not move. The entries are all checked
// before the slots or the textures change.
Status carousel_pictures(Owners& owners, const std::array<std::uint32_t, 4>& positions, std::uint32_t base,
                         std::span<std::int32_t> textures, std::size_t first_entry) {
    // The 32 entries are four slots of eight textures.
    if (first_entry > last_picture_entry || textures.size() < first_entry + 32)
        return refusal("the pictures' slots lie past the table");
    const std::uint8_t kind = read_events(owners, [](const EventStore& e) { return e.carousel.list_kind; });
    if (kind == no_list) return refusal("no carousel entries' records");
    std::array<std::int32_t, 4> shown{};
    for (std::size_t n = 0; n < 4; ++n) {
        if (positions[n] >= most_entries) return refusal("a carousel entry past the records");
        const std::uint32_t entry = ZELK_TRY(entry_of(owners, kind, positions[n]));
        if (entry == 0) return refusal("a carousel entry without its record");
        // A position past the list's end mark shows no car: it takes no picture slot.
        shown[n] = entry == car_lists::end_mark
                       ? -1
                       : static_cast<std::int32_t>(description_word(owners, ZELK_TRY(description_of(entry)), 0));
    }
    const std::array<std::int32_t, 4> slots = change_events(owners, [&](EventStore& e) {
        MenuCarousel& c = e.carousel;
        c.shown = shown;
        const auto is_shown = [&](std::int32_t car) { return std::find(shown.begin(), shown.end(), car) != shown.end(); };
        // Slots of cars out of view are freed before new cars look for one, or a full set would
        // have no room. Slots 3, 4, 5, 6 with cars 4, 5, 6, 7 in view become 7, 4, 5, 6.
        for (std::int32_t& slot : c.picture_slots) {
            if (slot != -1 && !is_shown(slot)) slot = -1;
        }
        // A car shown at two positions finds its own slot the second time and takes no other. A -1
        // either matches a free slot or finds none, so it changes nothing.
        for (const std::int32_t car : shown) {
            if (std::find(c.picture_slots.begin(), c.picture_slots.end(), car) != c.picture_slots.end()) continue;
            const auto free = std::find(c.picture_slots.begin(), c.picture_slots.end(), -1);
            if (free != c.picture_slots.end()) *free = car;
        }
        return c.picture_slots;
    });
    for (std::size_t s = 0; s < 4; ++s) {
        // A slot left free (fewer than four cars in view) shows no car's pictures.
        if (slots[s] == -1) continue;
        for (std::uint32_t k = 0; k < 8; ++k) {
            // With base 100 and first_entry 0, car 5 in slot 2 puts 140 to 147 into entries 16 to
            // 23.
            textures[first_entry + 8 * s + k] = static_cast<std::int32_t>(base + 8 * static_cast<std::uint32_t>(slots[s]) + k);
        }
    }
    return ok();
}

namespace {

// A length in millimetres as the figures pages count lengths (ten-thousandths of a yard).
constexpr std::uint32_t figure_length(std::uint32_t mm) { return mm * 1094 / 100; }

// The figures of car n's default description, words 3 to 27 as the car figures pages show them:
// the project's own choice (no data gives a car's figures), varied a little from car to car. The
// texts they name: the manual gearbox (543), the medium tyres (1201), and the engine, drive,
// body, brake and axle words in the language's stretch after the built-in stage tables' (1054
// to 1061).
constexpr std::uint32_t turbo_text = 1054, plain_engine_text = 1055, four_wheel_text = 1056, front_wheel_text = 1057,
                        body_text = 1058, brakes_text = 1059, front_axle_text = 1060, rear_axle_text = 1061,
                        manual_text = 543, tyres_text = 1201;

// The order of the values is the order of the words, because the caller copies the array whole to
// word 3 onwards. A value added or moved shifts those after it.
std::array<std::uint32_t, 25> default_figures(std::uint32_t n) {
    // For car 7 this gives 1800 cubic centimetres, the plain engine text, and 2200 tenths of a
    // horsepower at 6750 revs. Its bore of 85 mm becomes 85 * 1094 / 100 = 929, the fraction
    // dropped, and its 1120 kg become 24691 tenths of a pound.
    return {
        1600 + 100 * (n % 5),                          // 3: the engine's cubic centimetres
        n % 2 == 0 ? turbo_text : plain_engine_text,   // 4: its kind
        10 * (150 + 10 * (n % 8)), 6000 + 250 * (n % 4),  // 5, 6: tenths of a horsepower at revs
        10 * (130 + 8 * (n % 6)), 4000 + 250 * (n % 4),   // 7, 8: tenths of a pound-foot at revs
        figure_length(82 + n % 4), figure_length(84 + n % 5),  // 9, 10: bore and stroke
        manual_text,                                   // 11: the gearbox
        n % 3 == 0 ? front_wheel_text : four_wheel_text, body_text, brakes_text,  // 12 to 14
        figure_length(1480), figure_length(1470),      // 15, 16: the front and rear track
        front_axle_text, rear_axle_text,               // 17, 18: their axles
        tyres_text, tyres_text,                        // 19, 20: the front and rear tyres
        figure_length(3900 + 50 * (n % 6)), figure_length(1700 + 20 * (n % 4)),  // 21, 22: length, width
        figure_length(1380 + 10 * (n % 3)), figure_length(2500 + 20 * (n % 5)),  // 23, 24: height, wheelbase
        figure_length(800), figure_length(650),        // 25, 26: the front and rear overhangs
        (1100 + 20 * (n % 6)) * 22046 / 1000,          // 27: tenths of a pound
    };
}

}  // namespace

// Overwrites words 0 to 29 of each car's description, so whatever stood there before is lost.
void give_cars_their_default_descriptions(Owners& owners) {
    for (std::uint32_t n = 0; n < car_lists::car_count; ++n) {
        auto& description = owners.players->cars[n];
        // A car's number is its index here, and its two texts are found by adding that index to
        // the first text of each kind.
        std::memcpy(description.data(), &n, 4);
        const std::uint32_t name = first_car_name_text + n;
        std::memcpy(description.data() + 4 * 1, &name, 4);
        std::memcpy(description.data() + 4 * 2, &default_class, 4);
        const std::array<std::uint32_t, 25> figures = default_figures(n);
        std::memcpy(description.data() + 4 * 3, figures.data(), 4 * figures.size());
        const std::uint32_t long_description = first_car_description_text + n;
        std::memcpy(description.data() + 4 * 28, &long_description, 4);
        // Each car points at the same figures table, at the start of the figures area, so a change
        // to that table changes the figures of all cars with default descriptions.
        std::memcpy(description.data() + 4 * 29, &figures_address, 4);
    }
}

// Follows the player's car number through the handles to its description and returns the address
// in word 29.
Result<std::uint32_t> check_player_car(Owners& owners, std::uint32_t player) {
    const std::uint32_t number = looked_up_number(players_store::record(owners, player).u32(pf::car_number));
    // The number indexes the handles on the next line, so it has to be tested first.
    if (number >= car_lists::car_count) return refusal(past_car_table);
    const std::uint32_t description = ZELK_TRY(description_of(owners.players->handles[number]));
    const std::uint32_t table = description_word(owners, description, 29);
    if (table == 0) return refusal("a car without its table");
    // The lower bound is tested first because the subtraction is unsigned: an address below the
    // area would wrap to a large number.
    if (table < figures_address || table - figures_address >= figures_size)
        return refusal("a description's table off the texts");
    return table;
}

// Works out the current player's damage figures from the car's table, keeps them in the event
// store and logs them. The table holds 14 pairs of low and high words, and figure 4 gets a value
// but no share or condition.
Status car_figures_text(Owners& owners) {
    const std::uint32_t player = ZELK_TRY(current_player(owners, "a current player past 3 or missing"));
    const std::uint32_t table = ZELK_TRY(check_player_car(owners, player));
    const PlayerRecord record = players_store::record(owners, player);

    CarFigures figures;
    std::array<std::int32_t, 14> highs{};
    // Pair i starts at byte 8 * i, so figure 3 has its low at 24 and its high at 28. This loop has
    // to finish before the shares, which need the total of the highs.
    for (std::size_t i = 0; i < 14; ++i) {
        const auto low = static_cast<std::int32_t>(figures_word(owners, table, 8 * i));
        highs[i] = static_cast<std::int32_t>(figures_word(owners, table, 8 * i + 4));
        figures.values[i] = interpolated(low, highs[i], record.i32(pf::damage + 4 * i));
    }
    std::int32_t total = 0;
    for (const std::size_t i : counted_figures) total = static_cast<std::int32_t>(static_cast<std::uint32_t>(total) + static_cast<std::uint32_t>(highs[i]));
    const std::uint32_t flags = record.u32(pf::state_flags);
    const auto& thresholds = owners.players->figure_thresholds;
    // Here n counts the thirteen places in the shares, conditions and labels, and i is the
    // figure's number in the table, the damage and the thresholds.
    for (std::size_t n = 0; n < counted_figures.size(); ++n) {
        const std::size_t i = counted_figures[n];
        const std::int32_t damage = record.i32(pf::damage + 4 * i);
        // A high of 30 in a total of 600 is a share of 5.
        figures.shares[n] = rounded(x87::Value(highs[i]) / x87::Value(total) * x87::Value(100));
        std::uint32_t threshold = thresholds[i];
        // Figure 1 is compared with 10 whatever the flags, and figure 13 with 10 until all four
        // bits of 0x1E are set; the others use the table.
        if (i == 1 || (i == 13 && !all_set(flags, 0x1E))) threshold = 10;
        // Damage below the threshold leaves the condition at its starting value. Otherwise it is
        // the damaged part of the rounded share: share 40 with damage 25 gives 10.
        if (damage >= static_cast<std::int32_t>(threshold))
            figures.conditions[n] = rounded(x87::Value(figures.shares[n]) * x87::Value(damage) / x87::Value(100));
        figures.thresholds[n] = i == 1 && !all_set(flags, 0x1E0) ? 10 : thresholds[i];
    }
    figures.ride_height = record.u32(pf::setup_ride_height);
    figures.suspension_stiffness = record.u32(pf::setup_suspension_stiffness);
    // Stored whole under the player's own index once everything is worked out, so the other
    // players' figures stay as they are.
    change_events(owners, [&](EventStore& e) { e.car_figures[player] = figures; });
    for (std::size_t n = 0; n < counted_figures.size(); ++n) {
        // Each line holds the label, the value of the figure it names and then the condition.
        logfile::write_line(fmt::format("{} {} eax={}", figure_labels[n], figures.values[counted_figures[n]],
                                        figures.conditions[n]),
                            true, 1);
    }
    return ok();
}

}  // namespace zelk::cars_store
