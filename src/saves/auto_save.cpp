/*
 * Supplies the game's car, stage and typeface to the automatic naming, and runs the automatic
 * progress save. The sources are callbacks, so the game is read only when a name is being built;
 * write_auto_savegame calls none of them while the option is off. An empty string stands for an
 * unknown car or stage in the sources, and for an option that is off in the result of the save.
 */
#include "saves/auto_save.hpp"

#include <fmt/format.h>

#include <cstring>

#include "draw_calls/frame_record/typefaces.hpp"
#include "fatal/local_time.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "owners/access.hpp"
#include "owners/id_text.hpp"
#include "owners/owners.hpp"
#include "saves/auto_slots.hpp"
#include "saves/saved_games.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/files/paths.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk {

std::string files::paths::auto_file_name(std::uint32_t number) {
    return auto_file_name(true, number);
}

namespace {

// The first player's car among the car descriptions (its number, then its name's text id).
Result<std::string> first_car_text(Owners& owners) {
    const std::uint32_t car =
        system::owner::read(owners.players->players[0], [](const PlayerRecord& r) { return r.u32(8); });
    for (const auto& description : owners.players->cars) {
        std::uint32_t number = 0, text = 0;
        std::memcpy(&number, description.data(), 4);
        std::memcpy(&text, description.data() + 4, 4);
        if (number == car) return owners::id_text(owners, text);
    }
    // A car number that no description carries gives an empty name, not an error; auto_save_name
    // then leaves out the space between car and stage.
    return std::string();
}

Result<std::string> stage_text(Owners& owners) {
    const std::uint32_t course = race::owner_shared::settings::read(*owners.session)->u32(race::settings_cell::track);
    const std::optional<std::uint32_t> name = system::owner::read(
        owners.system->stage_tables,
        [course](const records::StagesStore& tables) { return records::stages_store::course_name_text(tables, course); });
    if (!name) return std::string();
    return owners::id_text(owners, *name);
}

// Measures in the current typeface, so a text that passes the width limit of a name in one
// typeface may be shortened in another.
Result<std::uint32_t> current_typeface_width(Owners& owners, std::string_view text) {
    gfx::GfxOwner& gfx = owners.picture->gfx;
    const gfx::Typeface face = gfx::typeface_slot(gfx.glyph_store.typefaces, gfx::current_typeface_slot);
    gfx::OwnerSink sink(gfx);
    return gfx::text_width_of(face, gfx::text_bytes(text), sink);
}

}  // namespace

// The callbacks hold a reference to owners, which must outlive the returned value.
saves::auto_slots::NameSources saves::auto_name_sources(Owners& owners) {
    return {[&owners] { return first_car_text(owners); }, [&owners] { return stage_text(owners); },
            [&owners](std::string_view text) { return current_typeface_width(owners, text); }};
}

Result<std::string> saves::save_progress_automatically(Owners& owners) {
    const SaveHead head = head_from_menus(owners);
    const std::optional<std::uint32_t> number =
        ZELK_TRY(auto_slots::write_auto_savegame(owners, head, auto_name_sources(owners)));
    if (!number) return std::string();
    // Reached only with the option on, so a call with it off leaves the notice as it was.
    owners.saves->save_notice = 0;
    const std::string name = files::paths::auto_file_name(*number);
    logfile::write_program_line("saves::save_progress_automatically: " + name);
    return name;
}

}  // namespace zelk
