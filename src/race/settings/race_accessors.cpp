/*
 * Builds descriptors whose closures carry just a place and borrow the owning cell from the session
 * passed at each call. Building one therefore touches no session; a borrow starts when the getter
 * or setter runs. One macro list makes both the RaceWord enum and its place table, so an enum
 * value is also its row number. The switch and restore tables are matched to their callers'
 * numbering by order alone.
 */
#include "race/settings/race_accessors.hpp"

#include <array>

#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race::settings_copy {

namespace {

enum class RaceCell : std::uint8_t { settings, view };

struct Place {
    RaceCell cell;
    std::size_t offset;
    std::size_t width;  // 4: a word; 1: a byte that stores 1 for any value but 0
};

// The count is written by hand: a sixteenth word does not compile until it is raised, while a
// count above the list's length would add zeroed rows.
constexpr std::array<Place, 15> race_places = {{
#define ZELK_RACE_WORD_PLACE(name, cell, field, width) {RaceCell::cell, field, width},
    ZELK_RACE_WORDS(ZELK_RACE_WORD_PLACE)
#undef ZELK_RACE_WORD_PLACE
}};

template <typename Record>
std::uint32_t get_at(const Record& record, Place place) {
    return place.width == 1 ? record.u8(place.offset) : record.u32(place.offset);
}
// A byte place stores a flag, not the low byte: writing 256 stores 1, where a plain cut to a byte
// would store 0.
template <typename Record>
void set_at(Record& record, Place place, std::uint32_t value) {
    if (place.width == 1)
        record.set_u8(place.offset, value != 0 ? 1 : 0);
    else
        record.set_u32(place.offset, value);
}

// The closures hold the place by value, so the descriptor can be kept after this call returns.
Descriptor race_pair(Place place) {
    Descriptor d;
    d.tag = Descriptor::Tag::Accessors;
    d.get = [place](Session& session) -> std::uint32_t {
        if (place.cell == RaceCell::view) return get_at(*owner_shared::race_view::read(session), place);
        return get_at(*owner_shared::settings::read(session), place);
    };
    d.set = [place](Session& session, std::uint32_t value) {
        if (place.cell == RaceCell::view) return set_at(*owner_shared::race_view::write(session), place, value);
        set_at(*owner_shared::settings::write(session), place, value);
    };
    return d;
}

// The front end's settings (the race state record) and its pair over a word.
Descriptor state_pair(std::size_t offset) {
    Descriptor d;
    d.tag = Descriptor::Tag::Accessors;
    d.get = [offset](Session& session) { return session.race.state.read()->u32(offset); };
    d.set = [offset](Session& session, std::uint32_t value) { session.race.state.write()->set_u32(offset, value); };
    return d;
}

namespace fe = state_cell;
// Indexed by OptionSwitch, so the order must stay that of the enum.
constexpr std::array<std::size_t, 4> switch_places = {fe::lens_flare, fe::reflections, fe::car_shadow,
                                                      fe::headlights};
// The launch's word of a car record: its word 50.
constexpr std::size_t launch_word = 50 * 4;
// The order is the restore order callers count by. The last two places are byte 200 of the first
// and second car records.
constexpr std::array<std::size_t, restore_word_count> restore_places = {
    fe::car_kind_1, fe::car_kind_2, fe::game_mode, fe::players_wanted, fe::car_records + launch_word,
    fe::car_records + fe::car_record_size + launch_word};

}  // namespace

Descriptor car0_word(std::size_t offset) {
    Descriptor d;
    d.tag = Descriptor::Tag::CarBlock;
    d.car = 0;
    d.field = {FieldKind::Word0, offset};
    return d;
}

Descriptor race_word(RaceWord word) {
    return race_pair(race_places[static_cast<std::size_t>(word)]);
}

Descriptor option_switch(OptionSwitch which) {
    return state_pair(switch_places[static_cast<std::size_t>(which)]);
}

// Valid n is 0 to 5; at() throws for 6 or more instead of reading past the table.
Descriptor restore_word(std::size_t n) {
    return state_pair(restore_places.at(n));
}

}  // namespace zelk::race::settings_copy
