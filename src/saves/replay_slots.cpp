/*
 * Fills one row of the slot store from the head of a replay file: the slot number gives a path,
 * `replay_file` chooses between its two forms, and the head is loaded and checked before the name
 * and kind are stored. Missing and damaged files both return ok, so a kind of None is what marks
 * the row as empty.
 */
#include "saves/replay_slots.hpp"

#include <cstring>

#include "files/open/open_files.hpp"
#include "files/paths/regular_file.hpp"
#include "saves/damaged_notice.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/core/files/paths.hpp"
#include "zelk/core/replay/format.hpp"

namespace zelk::saves {

ReplayFile replay_file(std::string_view game_path) {
    std::string extended = std::string(game_path) + std::string(replay_format::file_extension);
    if (files::is_regular_file(extended)) return {std::move(extended), ReplayKind::Extended};
    return {std::string(game_path), ReplayKind::Plain};
}

bool is_replay_head(std::span<const std::uint8_t> head) {
    // Twelve bytes cover the magic at 0..3 and the version word at 8..11, so neither read below
    // runs past the end.
    if (head.size() < 12) return false;
    std::uint32_t version = 0;
    std::memcpy(&version, head.data() + replay_format::header_version_at, 4);
    const std::string_view magic(reinterpret_cast<const char*>(head.data()), 4);
    if (magic == replay_format::header_magic_zelk) return version == replay_format::version_chunked;
    return magic == replay_format::header_magic &&
           (version == replay_format::version_blocks || version == replay_format::version_blocks_newer);
}

Status read_replay_slot(SlotStore& store, std::uint32_t slot) {
    if (slot >= replay_rows) return Error::bad_input("slot past the name list");
    std::string name;
    if (slot < 100) {
        name = ZELK_TRY(files::paths::slot_path("savedata\\replay\\replay00", slot));
    } else {
        // Slot 105 is automatic row 5 and needs at least six listed files.
        if (slot - 100 >= store.auto_replays.size()) return Error::bad_input("a row past the auto files");
        name = files::paths::auto_file_name(false, store.auto_replays[slot - 100]);
    }
    const ReplayFile file = replay_file(name);
    // Cleared before the load, so every later return short of the last one leaves the slot empty.
    store.replay_kinds[slot] = ReplayKind::None;
    // The head buffer keeps what was read, even of a head that is refused.
    Image<replay_head_size> head = *store.replay_head.read();
    const files::LoadResult loaded = ZELK_TRY(files::load_into(file.path, head.all_mut()));
    *store.replay_head.write() = head;
    if (!loaded.opened) return ok();
    std::string_view reason;
    if (!loaded.ok) reason = "the file could not be read";
    else if (loaded.count < replay_head_size) reason = "the file is cut short";
    else if (!is_replay_head(head.all())) reason = "the file does not begin as a file of its kind does";
    if (!reason.empty()) {
        damaged_and_set_aside(damaged_replay_text, auto_slots::slot_number_text(slot, false), reason, file.path);
        return ok();
    }
    // Slot 3's name goes to byte 96. The kind is set only after this write succeeds, so a slot
    // with a kind has its name stored.
    ZELK_TRY(store.replay_names.write_at(std::size_t{slot} * 32,
                                          std::string_view(reinterpret_cast<const char*>(head.data()) + 16, 32),
                                          "a replay slot's name"));
    store.replay_kinds[slot] = file.kind;
    return ok();
}

}  // namespace zelk::saves
