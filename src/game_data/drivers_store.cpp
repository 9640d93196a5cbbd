/*
 * Keeps the computer drivers' table: counts its drivers, reads their names, saves and restores its
 * bytes, and runs the championship's changes over it. The steps that change drivers one by one
 * first find the end of the table through count, so a table without an end gives an error before
 * anything is written. Access goes through the owner's read and write borrows, which are taken for
 * short stretches and released before other work. Shuffling and stage results draw from a random
 * word that the caller keeps, so the number and order of draws decide every later result.
 */
#include "game_data/drivers_store.hpp"

#include <string>

#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::drivers_store {

namespace df = driver_field;

namespace {

constexpr std::size_t slot_at(std::size_t slot) {
    return slot * driver_record_size;
}

// The scan begins at slot 1, so the count is never 0, whatever slot 0 holds. A name entry of -1 in
// slot 5 gives 5, the drivers being slots 0 to 4.
std::uint32_t count_of(const DriversTable& table, bool& ended) {
    ended = true;
    for (std::uint32_t slot = 1; slot < owners::driver_count; ++slot)
        if (table.i32(slot_at(slot) + df::name_entry) == -1) return slot;
    // With no end entry in slots 1 to 179, the word just after the last record decides: slot 180
    // lies at byte 180 * 148 = 26,640. If it is not -1, the returned 180 must not be used.
    ended = table.i32(slot_at(owners::driver_count)) == -1;
    return owners::driver_count;
}

// Runs the change on each of the n drivers under the table's write borrow.
template <typename Fn>
Status each_driver(Owners& owners, Fn&& fn) {
    // The count takes and releases its own read borrow before the write borrow below begins.
    std::uint32_t n = ZELK_TRY(count(owners));
    system::owner::write(owners.players->drivers, [&](DriversTable& table) {
        for (std::uint32_t slot = 0; slot < n; ++slot) fn(table, slot_at(slot));
    });
    return ok();
}

// Serves both the drivers' table and a player's record: seven words from `at`, the last at byte
// 24.
template <typename Image>
void reset_points(Image& image, std::size_t at) {
    for (std::size_t w = 0; w < 6; ++w) image.set_i32(at + w * 4, -1);
    image.set_i32(at + 24, 0);
}

}  // namespace

Result<std::uint32_t> count(Owners& owners) {
    bool ended = true;
    std::uint32_t n =
        system::owner::read(owners.players->drivers, [&](const DriversTable& table) { return count_of(table, ended); });
    if (!ended) return Error::bad_input(std::string(no_end_entry));
    return n;
}

Result<std::vector<std::string>> driver_names(Owners& owners) {
    std::vector<std::uint32_t> entries;
    // Only the numbers are gathered under the borrow; the text lookups run after it is released.
    system::owner::read(owners.players->drivers, [&](const DriversTable& table) {
        for (std::uint32_t slot = 0; slot < owners::driver_count; ++slot) {
            const std::uint32_t entry = table.u32(slot_at(slot) + df::name_entry);
            // Slot 0 is kept even when its entry is -1; as an unsigned number that then fails the
            // first limit below.
            if (slot > 0 && entry == 0xFFFFFFFFu) break;
            entries.push_back(entry);
        }
    });
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const std::uint32_t entry : entries) {
        // Two limits give two messages: 2000 is far past the table, 500 is only past the 180.
        if (entry >= 1024) return Error::bad_input(std::string(name_entry_far));
        if (entry >= owners::driver_count) return Error::bad_input(std::string(name_entry_past));
        std::string name;
        ZELK_TRY(string_table::push_id_text(string_table::TextContext{owners.language->strings}, name,
                                            strings::first_driver_id + entry));
        if (name.size() > name_room) return Error::bad_input(std::string(name_too_long));
        names.push_back(std::move(name));
    }
    return names;
}

Bytes to_saved(Owners& owners) {
    // The bytes are copied while the borrow is held, so the result does not point into the table.
    return system::owner::read(owners.players->drivers, [](const DriversTable& table) {
        auto bytes = table.bytes(0, saved_size);
        return Bytes(bytes.begin(), bytes.end());
    });
}

Status from_saved(Owners& owners, std::span<const std::uint8_t> saved) {
    if (saved.size() != saved_size) return Error::bad_input("saved drivers of another length than the table");
    // The end word lies past the saved bytes, so it keeps its present value.
    system::owner::write(owners.players->drivers, [&](DriversTable& table) { table.put_bytes(0, saved); });
    return ok();
}

Status restart_drivers(Owners& owners) {
    return each_driver(owners, [](DriversTable& t, std::size_t at) {
        t.set_u32(at + df::state, running);
        t.set_u32(at + df::stage_time, 0);
        t.set_u32(at + df::total_time, 0);
    });
}

Status start_event(Owners& owners) {
    // Runs first because it alone can fail; on an error the championship and player records stay
    // untouched.
    ZELK_TRY(each_driver(owners, [](DriversTable& t, std::size_t at) {
        t.set_u32(at + df::stage_time, 0);
        t.set_u32(at + df::total_time, 0);
        t.set_u32(at + df::cleared, 0);
        t.set_u32(at + df::state, running);
    }));
    system::owner::write(owners.screens->events, [](EventStore& e) { e.champ.running = 1; });
    // The test lowers n before the body runs, so the body sees 3 down to 0 and the unsigned
    // counter never wraps inside it.
    for (std::uint32_t n = 4; n-- > 0;) {
        system::owner::write(owners.players->players[n], [](PlayerRecord& r) {
            r.set_u32(player_field::kept_unread_84, 0);
            r.set_u32(player_field::total, 0);
            r.set_u32(player_field::entry, 1);
        });
    }
    return ok();
}

Status reset_condition(Owners& owners) {
    return each_driver(owners, [](DriversTable& t, std::size_t at) {
        for (std::size_t w = 0; w < 12; ++w) t.set_u32(at + df::condition + w * 4, 100);
    });
}

Status clear_points(Owners& owners) {
    ZELK_TRY(count(owners));  // nothing changes when the table has no end
    for (std::uint32_t n = 0; n < 4; ++n)
        system::owner::write(owners.players->players[n], [](PlayerRecord& r) {
            reset_points(r, player_field::stage_points);
            reset_points(r, player_field::overall_points);
        });
    return each_driver(owners, [](DriversTable& t, std::size_t at) {
        reset_points(t, at + df::stage_points);
        reset_points(t, at + df::overall_points);
    });
}

void shuffle_groups(Owners& owners, std::uint32_t& random) {
    struct Group {
        std::uint32_t first, size, swaps;
    };
    constexpr Group groups[] = {{90, 50, 50}, {140, 30, 30}, {170, 10, 10}, {0, 90, 90}};
    system::owner::write(owners.players->drivers, [&](DriversTable& table) {
        Image<driver_record_size> kept;
        for (const Group& g : groups)
            for (std::uint32_t s = 0; s < g.swaps; ++s) {
                // Both draws are taken even when they name the same slot, so a shuffle always uses
                // 360 steps of the random word.
                std::uint32_t a = math::next_random(random);
                std::uint32_t b = math::next_random(random);
                std::size_t x = slot_at(g.first + a % g.size), y = slot_at(g.first + b % g.size);
                if (x == y) continue;
                kept.put_bytes(0, table.bytes(x, driver_record_size));
                table.put_bytes(x, table.bytes(y, driver_record_size));
                table.put_bytes(y, kept.all());
            }
    });
}

std::optional<std::uint32_t> draw_driver(std::uint32_t& random, std::uint32_t n, std::string& message) {
    const std::uint32_t slot = math::next_random(random) % 178;
    if (slot < n) return slot;
    if (message.empty()) message = past_walked;
    return std::nullopt;
}

Result<std::string> computer_stage(Owners& owners, std::uint32_t& random, const StageSteps& steps) {
    std::uint32_t n = ZELK_TRY(count(owners));
    // Past this check n is 178 to 180, so a remainder by 178 is always below n.
    if (n >= 1 && n <= 177) return Error::bad_input(std::string(too_few));
    std::uint32_t still_running = system::owner::read(owners.players->drivers, [](const DriversTable& t) {
        std::uint32_t running_count = 0;
        // Counts only the slots a draw can reach; 178 and 179 are never drawn.
        for (std::size_t slot = 0; slot < 178; ++slot) running_count += t.u32(slot_at(slot) + df::state) == running;
        return running_count;
    });
    // Up to four drivers retire below, and each must still be running when drawn.
    if (still_running <= 3) return Error::bad_input(std::string(too_few));
    // Both steps run with no borrow held here, and an error from either returns before any random
    // number is drawn.
    if (steps.calc_cpu_times) ZELK_TRY(steps.calc_cpu_times());
    if (steps.flow_step) ZELK_TRY(steps.flow_step());

    std::string message;
    system::owner::write(owners.players->drivers, [&](DriversTable& table) {
        for (int draw = 0; draw < 8; ++draw) {
            const std::optional<std::uint32_t> slot = draw_driver(random, n, message);
            // Drawn before the slot is tested, so each of the eight rounds uses two random steps
            // whatever the slot.
            const std::uint32_t p = math::next_random(random);
            if (!slot) continue;  // no driver is penalised for this draw
            std::size_t at = slot_at(*slot);
            // Gives 18,500 to 21,499: p = 7,250 leaves 1,250 and makes 19,750. A driver drawn
            // twice gets both penalties.
            std::uint32_t penalty = p % 3000 + 18500;
            table.set_u32(at + df::stage_time, table.u32(at + df::stage_time) + penalty);
            table.set_u32(at + df::total_time, table.u32(at + df::total_time) + penalty);
        }
    });
    // The low two bits give 0 to 3 more: a draw of 6 keeps 2, so three drivers retire.
    std::uint32_t retirements = 1 + (math::next_random(random) & 3);
    for (std::uint32_t k = 0; k < retirements; ++k) {
        bool retired_one = system::owner::write(owners.players->drivers, [&](DriversTable& table) {
            // A word of 0 steps to 0 for ever, so the draws are bounded.
            for (std::uint32_t draw = 0; draw < retirement_draws; ++draw) {
                const std::optional<std::uint32_t> slot = draw_driver(random, n, message);
                if (!slot) continue;
                std::size_t at = slot_at(*slot);
                // Passing over drivers already out makes each retirement take a different driver.
                if (table.u32(at + df::state) != running) continue;
                table.set_u32(at + df::state, retired);
                table.set_u32(at + df::stage_time, retired_time);
                table.set_u32(at + df::total_time, retired_time);
                return true;
            }
            return false;
        });
        if (!retired_one) return Error::bad_input(std::string(too_few));
    }
    return message;
}

}  // namespace zelk::drivers_store
