// STAND-IN: see event_state_stand_in.hpp.
#include "saves/event_state_stand_in.hpp"

#include <cstring>

#include "owners/access.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk {

// The car function captures the owners by reference and reads the player's car when it is called,
// not when it is made, so the owners must outlive the result.
saves::auto_slots::NameSources menu::state_store::auto_name_sources(Owners& owners) {
    saves::auto_slots::NameSources sources;
    sources.car_text = [&owners]() -> Result<std::string> {
        const std::uint32_t car = system::owner::read(owners.players->players[0],
                                                      [](const PlayerRecord& r) { return r.u32(8); });
        for (const auto& description : owners.players->cars) {
            std::uint32_t number = 0, text = 0;
            // A description is raw bytes: the car's number in the first four, its name's text id
            // in the next four.
            std::memcpy(&number, description.data(), 4);
            std::memcpy(&text, description.data() + 4, 4);
            if (number != car) continue;
            std::string name;
            ZELK_TRY(string_table::push_id_text(string_table::TextContext{owners.language->strings}, name,
                                                static_cast<strings::TextId>(text)));
            return name;
        }
        // A car without a description gives an empty name, not an error.
        return std::string();
    };
    return sources;
}

}  // namespace zelk
