// The event flows' small steps on the players, the computer drivers and the stage records: the
// waits of the rounds between stages, the computer drivers' walk through the event's sections,
// the fastest speeds of a stage, opening the standings on the first player's page, the in-game
// options' items and the stages' best-time entries.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::event_steps {

// The menu loops the steps run.
inline constexpr std::uint32_t best_scores_entry_loop = 13;
inline constexpr std::uint32_t out_at_inspection_loop = 29;
inline constexpr std::uint32_t standings_loop = 40;
inline constexpr std::uint32_t service_area_loop = 87;
// The rounds' two waits before a service and the longest sleep inside a wait, in ms of the game clock.
inline constexpr std::uint32_t first_wait = 1000, second_wait = 250, wait_slice = 10;
inline constexpr std::size_t standings_entry_size = 160;

// A stage record's fastest speed with whose it is.
struct FastestEntry {
    std::int32_t speed = 0;
    Image<32> name;
    std::uint32_t nationality = 0, car_number = 0;
};

// An item's value record of the current menu: the value word and two flag bytes.
struct ItemValue {
    std::uint32_t value = 0;
    std::uint8_t first = 0, second = 0;
};

// What the steps need of the menus, the window, the clock and the results.
struct EventStepOps {
    std::function<Status()> show_menu_frame;        // one menu frame without a scene
    std::function<Status(std::uint32_t loop)> run_loop;
    std::function<void()> follow_window;
    std::function<std::uint32_t()> now;             // the game clock in ms
    std::function<void(std::uint32_t ms)> sleep;
    std::function<bool()> quit;                     // the quit flag
    std::function<bool()> take_key;                 // the input record's key flag, cleared as read
    std::function<Status()> calc_cpu_times;         // the computer drivers' times of a stage
    std::function<Status(std::uint32_t page_start)> standings_caption;
    std::function<Result<Image<32>>(std::uint32_t name_slot)> name_of;  // the flow's name lookup
    // The stage records' fastest speed, read and written by record index.
    std::function<Result<FastestEntry>(std::uint32_t record)> fastest;
    std::function<Status(std::uint32_t record, const FastestEntry& entry)> set_fastest;
    std::function<Status(std::uint32_t item, const ItemValue& value)> set_item_value;
};

// Waits up to `limit` ms, taking window events and sleeping at most 10 ms at a time; a pressed key
// or the quit flag ends the wait early.
void wait_up_to(const EventStepOps& ops, std::uint32_t limit);

// Whether section n of the stage's record table exists: section 0 always, section n when the
// table holds n section records (kind word 4) before its end.
Result<bool> section_exists(Owners& owners, std::uint32_t n);

// The menu item steps: items 3..6 to (0, 1, 0); items 3..6 to texts 369..372 with second flag 3;
// items c + 3..6 to (0, 1, 0) for a player count c of 1 to 3.
Status clear_option_items(const EventStepOps& ops);
Status caption_option_items(const EventStepOps& ops);
Status clear_items_past_players(const EventStepOps& ops, std::uint32_t player_count);

}  // namespace zelk::event_steps

namespace zelk::players_store {

// The players' top speeds into the current stage record where they beat it.
Status record_fastest_speeds(Owners& owners, const event_steps::EventStepOps& ops);

// Opens the standings loop on the page of the first player in the standings entries.
Status find_first_player(Owners& owners, std::span<const std::uint8_t> standings,
                         const event_steps::EventStepOps& ops);

}  // namespace zelk::players_store

namespace zelk::drivers_store {

// The computer drivers through the current section's records (the championship store's section)
// from the current record to the first end of a leg (tag 3) or of the section (tag 4): a stage's
// times, a service's condition reset, and for every stage, service or pause (any other tag, a
// welcome record among them) the counters and the players' time-out.
Status advance_sections(Owners& owners, const event_steps::EventStepOps& ops);

}  // namespace zelk::drivers_store

namespace zelk::event_store {

// The event number of the current stage record, checked against the stages' best times.
Result<std::uint32_t> current_event_index(Owners& owners);

}  // namespace zelk::event_store
