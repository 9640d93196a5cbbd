#include "race/settings/race_accessors.hpp"

#include <array>

#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/race_shared.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race::settings_copy {

namespace {

constexpr std::size_t none = ~std::size_t{0};

struct Place {
    std::size_t offset;
    std::size_t width;  // 4: a word; 1: a byte that stores 1 for any value but 0
    std::size_t plain;  // the word's place in the plain cell, or none
};

namespace rs = sections::race_shared;
constexpr std::array<Place, 15> race_places = {{
#define ZELK_RACE_WORD_PLACE(name, field, width, plain) {rs::field, width, plain},
    ZELK_RACE_WORDS(ZELK_RACE_WORD_PLACE)
#undef ZELK_RACE_WORD_PLACE
}};

Descriptor race_pair(Place place) {
    Descriptor d;
    d.tag = Descriptor::Tag::Accessors;
    d.get = [place](Session& session) -> std::uint32_t {
        if (place.plain != none) return session.race.view.read()->u32(place.plain);
        auto cell = session.race_shared.read();
        return place.width == 1 ? cell->u8(place.offset) : cell->u32(place.offset);
    };
    d.set = [place](Session& session, std::uint32_t value) {
        if (place.plain != none) session.race.view.write()->set_u32(place.plain, value);
        auto cell = session.race_shared.write();
        if (place.width == 1)
            cell->set_u8(place.offset, value != 0 ? 1 : 0);
        else
            cell->set_u32(place.offset, value);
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
constexpr std::array<std::size_t, 4> switch_places = {fe::lens_flare, fe::reflections, fe::car_shadow,
                                                      fe::headlights};
// The launch's word of a car record: its word 50.
constexpr std::size_t launch_word = 50 * 4;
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

Descriptor restore_word(std::size_t n) {
    return state_pair(restore_places.at(n));
}

}  // namespace zelk::race::settings_copy
