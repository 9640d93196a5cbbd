/*
 * Keeps the repair choices and set-up edits of the service screen within the event's time credit.
 * An action picked on the screen arrives at service_area_action, which opens a box or flips a
 * repair choice; an open set-up box is then driven by setup_value_step until it is confirmed. Both
 * paths work on a copy of the service record, recompute its total from the choices and store the
 * copy back. The screen learns the outcome through the state store's over_time and box_locked,
 * which are written after the record.
 */
#include "menu/service/service_area.hpp"

#include "game_data/players_store.hpp"
#include "input/store.hpp"
#include "owners/access.hpp"

namespace zelk::menu::service {
namespace {

constexpr std::int64_t little_time = 900;
constexpr std::uint8_t key_lower = 104, key_raise = 105, key_confirm = 28;

std::string_view no_repair_flag = "the highlighted menu item has no repair flag";

// Answers a copy, so edits take effect when store_service writes it back; an error return before
// that leaves the stored record as it was.
ServiceRecord service_of(Owners& owners) {
    return system::owner::read(owners.players->service, [](const ServiceRecord& s) { return s; });
}
void store_service(Owners& owners, const ServiceRecord& record) {
    system::owner::write(owners.players->service, [&](ServiceRecord& s) { s = record; });
}
std::int64_t time_credit(Owners& owners) {
    return system::owner::read(owners.screens->events, [](const EventStore& e) { return e.time_credit; });
}
std::uint32_t highlighted(Owners& owners) {
    return owners.screens->loop_store.read()->current_value;
}

// Summed in 64 bits so that a credit less this sum can go negative. Items 0, 1, 16 and 17 have no
// time number, so a choice set on one of them refuses the whole sum.
Result<std::int64_t> chosen_time(const ServiceRecord& record) {
    std::int64_t sum = 0;
    for (std::size_t item = 0; item < repair_items; ++item) {
        if (!record.choices[item]) continue;
        const std::optional<std::size_t> number = repair_time_number(item);
        if (!number) return Error::bad_input("a chosen item has no repair time: the original reads through null");
        sum += record.repair_times[*number];
    }
    return sum;
}

// The marks cleared when the time left is ample.
void clear_marks_if_ample(ServiceRecord& record, std::int64_t credit, std::int64_t sum) {
    if (credit - sum >= little_time) record.marks.fill(0);
}

Status open_setup_box(Owners& owners, std::size_t which, std::uint32_t kind) {
    const std::uint32_t item = highlighted(owners);
    if (item >= repair_items) return Error::bad_input(std::string(no_repair_flag));
    ServiceRecord record = service_of(owners);
    // An unchosen item needs room for its time on top of the stored total; a chosen one is already
    // counted there, so its box opens regardless. Numbers 12 to 15 are the times of items 14, 15,
    // 18 and 19. With a credit of 1000, a total of 700 and a time of 400 the box stays shut and
    // the answer is still ok.
    if (!record.choices[item] &&
        time_credit(owners) < std::int64_t{record.total} + record.repair_times[12 + which])
        return ok();
    // The opening value is remembered so that confirming can tell an unchanged value from a new
    // one.
    record.values[which].opened = record.values[which].chosen;
    store_service(owners, record);
    auto state = owners.screens->state_store.write();
    // Flips the lock rather than setting it, so a second opening without a confirm in between
    // releases it.
    state->box_locked ^= 1;
    state->box_kind = kind;
    return ok();
}

Status open_plain_box(Owners& owners, std::uint32_t kind) {
    auto state = owners.screens->state_store.write();
    state->box_locked ^= 1;
    state->box_kind = kind;
    return ok();
}

// Flips the choice first and measures the time left with it. With a credit of 2000, 1500 already
// chosen and an item of 600, the time left is -100: the old choice returns and over_time becomes
// 1. An item of 400 leaves 100, which is accepted and marks the item; 900 or more left clears the
// marks of every item.
Status toggle_repair_choice(Owners& owners) {
    const std::uint32_t item = highlighted(owners);
    if (item >= repair_items) return Error::bad_input(std::string(no_repair_flag));
    ServiceRecord record = service_of(owners);
    const std::uint8_t old = record.choices[item];
    record.choices[item] = old ? 0 : 1;
    const std::int64_t left = time_credit(owners) - ZELK_TRY(chosen_time(record));
    std::uint32_t over_time = 0;
    if (left < 0) {
        record.choices[item] = old;
        over_time = 1;
    } else if (left < little_time) {
        record.marks[item] = 1;
    } else {
        record.marks.fill(0);
    }
    // Summed again because a refusal has put the old choice back since the first sum.
    record.total = static_cast<std::uint32_t>(ZELK_TRY(chosen_time(record)));
    store_service(owners, record);
    auto state = owners.screens->state_store.write();
    state->over_time = over_time;
    state->box_locked = 0;
    return ok();
}

}  // namespace

std::optional<std::size_t> repair_time_number(std::size_t item) {
    if (item >= 2 && item <= 15) return item - 2;
    if (item == 18 || item == 19) return item - 4;
    return std::nullopt;
}

const SetupEdit& setup_edit(std::size_t which) {
    static constexpr SetupEdit edits[] = {gear_ratio_edit, tyre_edit, ride_height_edit, suspension_edit};
    // The mask keeps the index inside the four entries, so 4 answers the gear ratio again.
    return edits[which & 3];
}

Status setup_value_step(Owners& owners, const SetupEdit& edit, bool forced) {
    const std::uint32_t item = highlighted(owners);
    if (item >= repair_items) return Error::bad_input(std::string(no_repair_flag));
    if (!repair_time_number(item)) return Error::bad_input("the highlighted item has no repair time");
    ServiceRecord record = service_of(owners);
    // Called for its refusal alone: a record whose choices cannot be summed fails here, before a
    // key is taken or the key time is written.
    ZELK_TRY(chosen_time(record));
    const std::uint32_t player =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    // An edit without a player field never reads the player's record, so it works without a
    // current player.
    if (edit.player_field && player > 3)
        return Error::bad_input("no current player object: the original reads through null");
    const std::int64_t credit = time_credit(owners);
    SetupValue& value = record.values[edit.which];

    bool confirm = forced;
    if (!forced) {
        const std::uint8_t key = input::take_last_key(owners.input.get());
        if (key != 0) {
            owners.screens->champ_store.write()->key_time = owners.system->screen_clock.frame_clock;
            // Stepping stops at 0 and at the limit, and a value already above the limit is pulled
            // down to it when raised.
            if (key == key_lower) value.chosen = value.chosen == 0 ? 0 : value.chosen - 1;
            else if (key == key_raise) value.chosen = value.chosen >= edit.limit ? edit.limit : value.chosen + 1;
            // Keys other than the confirm key, the two stepping keys included, end in the refresh
            // below.
            confirm = key == key_confirm;
        }
    }
    if (!confirm) {
        // The refresh: the stepped value kept, the marks cleared when the time left is ample.
        const std::int64_t sum = ZELK_TRY(chosen_time(record));
        clear_marks_if_ample(record, credit, sum);
        record.total = static_cast<std::uint32_t>(sum);
        store_service(owners, record);
        return ok();
    }

    std::optional<std::uint32_t> over_time;
    // True when the value equals the current player's own setting. Only the ride height and the
    // suspension have such a word, fields 2 and 3; for the other two edits this is false.
    const bool players_own =
        edit.player_field &&
        players_store::record(owners, player).u32(player_field::setup_tyre + 4 * *edit.player_field) == value.chosen;
    // The player's own setting needs no repair, so the choice is dropped and the value kept. This
    // is tested first and therefore wins over the return to the opening value, which puts the
    // fitted value back.
    if (players_own) {
        record.choices[edit.item] = 0;
    } else if (value.chosen == value.opened && record.choices[edit.item]) {
        record.choices[edit.item] = 0;
        value.chosen = value.fitted;
    } else {
        // The item is tried on a copy, so it counts once whether or not it was chosen before. With
        // a credit of 3000, other repairs of 1800 and an item of 400, 800 is left: the repair is
        // chosen, marked and reported as 1. With a credit of 3100, 900 is left, the marks are
        // cleared and 3 is reported.
        ServiceRecord with_item = record;
        with_item.choices[edit.item] = 1;
        const std::int64_t left = credit - ZELK_TRY(chosen_time(with_item));
        // Using up the credit exactly is refused here, while toggle_repair_choice accepts 0 left.
        if (left <= 0) {
            record.choices[edit.item] = 0;
            value.chosen = value.fitted;
            over_time = 2;
        } else {
            record.choices[edit.item] = 1;
            if (left < little_time) record.marks[edit.item] = 1, over_time = 1;
            else record.marks.fill(0), over_time = 3;
        }
    }
    // The branches above may have changed the choices, so the sum is taken afresh before the marks
    // and the total are settled.
    const std::int64_t sum = ZELK_TRY(chosen_time(record));
    clear_marks_if_ample(record, credit, sum);
    record.total = static_cast<std::uint32_t>(sum);
    store_service(owners, record);
    auto state = owners.screens->state_store.write();
    // Dropping a repair sets no report, so the screen keeps its earlier over_time.
    if (over_time) state->over_time = *over_time;
    state->box_locked = 0;
    return ok();
}

// The numbers 1 to 6 are the box kinds put into the state store. Actions not listed here answer ok
// and change nothing.
Status service_area_action(LoopContext& screen, const MenuAction& action, std::uint32_t) {
    Owners& owners = screen.owners;
    switch (action.id) {
    case ActionId::BeginGearRatioEdit: return open_setup_box(owners, setup_value::gear_ratio, 1);
    case ActionId::BeginTyreEdit: return open_setup_box(owners, setup_value::tyre, 2);
    case ActionId::BeginRideHeightEdit: return open_setup_box(owners, setup_value::ride_height, 5);
    case ActionId::BeginSuspensionStiffnessEdit: return open_setup_box(owners, setup_value::suspension_stiffness, 6);
    case ActionId::OpenSteeringBox: return open_plain_box(owners, 3);
    case ActionId::OpenBrakeBox: return open_plain_box(owners, 4);
    case ActionId::ToggleRepairChoice: return toggle_repair_choice(owners);
    default: return ok();
    }
}

}  // namespace zelk::menu::service
