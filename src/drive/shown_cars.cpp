/*
 * Settles the views in one pass. The flagged entries of the car list are copied out under its
 * lock, layout_views turns the play-back code and their number into an arrangement, and one branch
 * picks the first two cars, the view count and the split. The results stay in locals until both
 * refusals are past, so a refused call leaves the race words, the kinds list and the view cell
 * unwritten. Layouts count in positions among the flagged entries; map turns a position into a car
 * number.
 */
#include "drive/shown_cars.hpp"

#include <algorithm>
#include <array>

#include "drive/car_fields.hpp"
#include "drive/race_net.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive::shown_cars {
namespace {

// Arranges three or four views from entry first, with column choosing among the shapes for the
// number of entries left. With first 4, column 1 and count 7, three entries are left and the
// result is layout 3 with 3 views from entry 4.
Layout several(std::uint32_t first, std::uint32_t column, std::uint32_t count) {
    constexpr std::array<std::uint32_t, 4> three_layouts{5, 3, 4, 2};
    constexpr std::array<std::uint32_t, 3> four_layouts{2, 3, 4};
    // The test keeps the unsigned subtraction from wrapping to a huge number when count is below
    // first.
    const std::uint32_t rest = count > first ? count - first : 0;
    if (rest < 3) return std::monostate{};
    // Must come before the lookup: four_layouts has no column 3, so that column is valid only with
    // exactly three entries left.
    if (column == 3 && rest != 3) return std::monostate{};
    const std::uint32_t layout = rest == 3 ? three_layouts[column] : four_layouts[column];
    return SeveralViews{layout, first, std::min<std::uint32_t>(rest, 4)};
}

}  // namespace

Layout layout_views(std::uint32_t code, std::uint32_t count) {
    switch (code) {
        case 0:
        case 1:
            if (code < count) return OneView{code};
            return std::monostate{};
        case 2:
        case 3:
            if (count == 2) return TwoViews{0, code == 3};
            return std::monostate{};
        case 10: return several(0, 0, count);
        case 13: return several(0, 1, count);
        case 14: return several(0, 2, count);
        case 15: return several(0, 3, count);
        case 11:
            // Six entries leave just two from entry 4, too few for several, so the pair of entries
            // 4 and 5 is given here.
            if (count == 6) return TwoViews{4, false};
            return several(4, 0, count);
        case 12:
            if (count == 6) return TwoViews{4, true};
            return std::monostate{};
        case 16: return several(4, 1, count);
        case 17: return several(4, 2, count);
        case 18: return several(4, 3, count);
        default:
            // Codes 4 to 9 stand for entries 2 to 7: code 5 gives entry 3 when there are four
            // entries and nothing when there are three.
            if (code >= 4 && code <= 9 && code - 2 < count) return OneView{code - 2};
            return std::monostate{};
    }
}

std::vector<std::uint32_t> flagged_entries_indices(const std::vector<CarListEntry>& list) {
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i < list.size() && indices.size() < 8; ++i)
        if (list[i].u32(car_list_flags) & 1) indices.push_back(i);
    return indices;
}

std::optional<std::vector<std::uint32_t>> flagged_entries(const std::vector<CarListEntry>& list) {
    if (list.size() <= 2) return std::nullopt;
    std::size_t players = 0;
    bool marked = false;
    for (const auto& entry : list) {
        const std::uint32_t flags = entry.u32(car_list_flags);
        if (flags & 1) ++players;
        if (flags & 8) marked = true;
    }
    if (players < 3 && !marked) return std::nullopt;
    std::vector<std::uint32_t> words;
    for (const auto& entry : list) words.push_back(entry.u32(car_list_word));
    return words;
}

Status shown_cars(RaceContext& context) {
    RaceWords& race = context.race;

    std::vector<std::uint32_t> flagged;
    std::size_t listed = 0;
    if (race.car_list_used == 1) {
        PoisonGuard hold(race.car_list_lock);
        if (race.car_list) {
            flagged = flagged_entries_indices(*race.car_list);
            if (race.show_listed_cars != 0) {
                // Only the number of words is used; listed stays 0 when the list does not qualify.
                if (auto words = flagged_entries(*race.car_list)) listed = words->size();
            }
        }
    }
    const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(flagged.size(), 8));
    // A position past the flagged entries falls back to the car of the same number: with entries 2
    // and 5 flagged, map(1) is 5 and map(2) is 2.
    auto map = [&](std::uint32_t c) { return c < 8 && c < n ? flagged[c] : c; };

    namespace shared = race::owner_shared;
    const std::uint32_t players = shared::player_count(context.session);
    const std::uint32_t view_switch = shared::view_switch(context.session);
    const std::uint32_t split_before = shared::split_mode(context.session);
    std::uint32_t views = std::min<std::uint32_t>(players, 4);
    std::uint32_t car_a = 0;
    std::uint32_t car_b = players != 1 ? 1 : 0;
    std::uint32_t first = 0;
    std::uint32_t split = split_before;
    ShownCars shown{};

    const bool networked = drive::networked(context.net);
    if (networked && race.viewed_car >= 8) return Error::bad_input("a network car above 7 (past the eight)");

    Layout layout;
    if (view_switch <= 255) layout = layout_views(view_switch, n);
    // Single views are left to the last branch below, which finds a car even when too few entries
    // are flagged.
    if (std::holds_alternative<OneView>(layout)) layout = std::monostate{};

    const bool playback = context.session.replay_mode.read()->u32(sections::replay_mode::mode) == 2;
    bool mark_b = true;
    bool extra_views = false;
    if (!playback) {
        if (networked) {
            car_a = race.viewed_car;
            car_b = 0;
            // Car 0 is only a filler for the second view's word here; marking it would show a car
            // nobody chose, or renumber the viewed car when that is car 0.
            mark_b = false;
        } else {
            extra_views = true;
        }
    } else if (auto* two = std::get_if<TwoViews>(&layout)) {
        views = 2;
        car_a = map(two->first);
        car_b = map(two->first + 1);
        split = 1 + (two->variant ? 1 : 0);
    } else if (auto* many = std::get_if<SeveralViews>(&layout)) {
        views = many->count;
        first = many->first;
        car_a = map(first);
        car_b = map(first + 1);
        split = 0;
        extra_views = true;
    } else {
        // Codes 2 and 3 arrive here when the flagged entries are not exactly two, and still get
        // two views, with car 0 or 1 filling a missing entry. A code such as 10 with two entries
        // falls to one view of the first flagged car.
        const std::uint32_t code = view_switch;
        split = 0;
        views = 1;
        if (code == 1) {
            car_a = n >= 2 ? flagged[1] : 1;
        } else if (code == 2 || code == 3) {
            views = 2;
            split = code == 2 ? 1 : 2;
            car_a = n >= 1 ? flagged[0] : 0;
            car_b = n >= 2 ? flagged[1] : 1;
        } else if (code >= 4 && code <= 9) {
            car_a = map(code - 2);
        } else {
            car_a = n >= 1 ? flagged[0] : 0;
        }
    }

    // A car list may name any number: one past the eight cars is refused, never marked.
    bool past = false;
    auto mark = [&](std::uint32_t car, std::uint32_t view) {
        // The bound is checked before the write, and the refusal waits until the marking is done.
        // A car marked twice keeps the later view number.
        if (car >= blocks::car_count) past = true;
        else shown[car] = ShownCar{1, view};
    };
    mark(car_a, 0);
    if (views != 1 && mark_b) mark(car_b, 1);
    if (extra_views)
        for (std::uint32_t i = 2; i < views; ++i) mark(map(first + i), i);
    if (past) return Error::bad_input("a shown car past the eight");
    // Overwrites view numbers marked above: a qualifying list of five shows cars 0 to 4, each with
    // its own number as the view, and leaves cars 5 to 7 as they were marked.
    for (std::uint32_t c = 0; c < std::min<std::size_t>(listed, 8); ++c) shown[c] = ShownCar{1, c};

    race.first_entry = first;
    race.shown_cars = shown;
    {
        // Filled in car order before the list's lock is taken, so the lock covers just the
        // replacement; two shown cars of one kind give two entries.
        std::vector<std::uint32_t> kinds;
        const auto cars = race::blocks_store::car_blocks_ref(context.session);
        for (std::size_t c = 0; c < blocks::car_count; ++c)
            if (shown[c].shown != 0) kinds.push_back(cars->u32(c * blocks::car_size + car::car_kind));
        *context.session.shown_car_kinds.lock() = std::move(kinds);
    }
    {
        auto view = shared::race_view::write(context.session);
        view->set_u32(race::view_cell::views, views);
        view->set_u32(race::view_cell::view1_car, race::blocks_store::car_handle(car_a));
        // Written even with a single view, when car_b has not been marked as shown on its own
        // account.
        view->set_u32(race::view_cell::view2_car, race::blocks_store::car_handle(car_b));
        // The views' cameras and car copies take the car places of players 0 and 1 and the
        // further views' base: the same cars the views show (car n stands at place n).
        view->set_u32(race::view_cell::player_places, car_a);
        view->set_u32(race::view_cell::player_places + 4, car_b);
        view->set_u32(race::view_cell::car_base, first);
    }
    if (split != split_before) shared::split_mode.set(context.session, split);
    return ok();
}

}  // namespace zelk::drive::shown_cars
