/*
 * Saves the current player's car set-up into a numbered slot file. The values come from two
 * places: four from the service record as chosen in the boxes, two from the player's own record.
 * They are assembled in the shared set-up head, copied out, written to a temporary file and then
 * moved over the slot's file.
 */
#include "menu/service/setup_slot_file.hpp"

#include "fatal/local_time.hpp"
#include "files/open/open_files.hpp"
#include "files/open/replace_file.hpp"
#include "game_data/players_store.hpp"
#include "menu/names/name_tables.hpp"
#include "owners/access.hpp"
#include "saves/slot_names.hpp"
#include "zelk/core/files/paths.hpp"

namespace zelk::menu::service {

// The slot, the player, the name and the path are settled before the head is touched, so those
// refusals leave it unchanged.
Result<bool> write_setup_slot(Owners& owners, std::uint32_t slot) {
    if (slot >= 100) return Error::bad_input("slot past the name table");
    const std::uint32_t player = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    if (player >= 4) return Error::bad_input("no current player object: the original reads through null");
    const std::uint32_t stamp = os::packed(os::local_time());
    const std::vector<std::uint8_t> name =
        ZELK_TRY(names::setup_names(owners).read(std::size_t{slot} * names::name_room, names::name_room, "a set-up slot's name"));
    const PlayerRecord record = players_store::record(owners, player);
    const ServiceRecord service = system::owner::read(owners.players->service, [](const ServiceRecord& s) { return s; });
    const std::string path = ZELK_TRY(files::paths::slot_path("savedata\\carsetup\\carset00", slot));
    Image<saves::setup_head_size> bytes;
    {
        // The block ends the write access to the head before any file work starts; the saving uses
        // the copy in bytes. A failed save therefore still leaves the new set-up in the head.
        auto head = owners.saves->slots.setup_head.write();
        head->put_text(0, saves::setup_magic);
        head->set_u32(4, 0);
        head->set_u32(8, saves::setup_version);
        head->set_u32(12, stamp);
        head->put_bytes(16, name);
        head->set_u32(48, service.values[setup_value::tyre].chosen);
        head->set_u32(52, record.u32(player_field::setup_brake_balance));
        head->set_u32(56, service.values[setup_value::ride_height].chosen);
        head->set_u32(60, service.values[setup_value::suspension_stiffness].chosen);
        head->set_u32(64, record.u32(player_field::setup_steering_sensitivity));
        head->set_u32(68, service.values[setup_value::gear_ratio].chosen);
        bytes = *head;
    }
    const std::string temporary = files::temporary_of(path);
    const files::SaveResult saved = ZELK_TRY(files::save_from(temporary, bytes.all()));
    // The temporary replaces the old file only after it was opened, completed and counted at full
    // size, so a short write cannot damage the slot. False means success here.
    if (saved.opened && saved.complete && saved.count == saves::setup_head_size &&
        files::put_in_place(temporary, path).ok())
        return false;
    files::drop_temporary(temporary);
    return true;
}

}  // namespace zelk::menu::service
