/*
 * Reads a slot's file, judges its head and copies the name found there into the slot's row of a
 * name table. Saved games and car set-ups take the same steps: build the path, read over a shared
 * block, judge, then store the name. An empty or damaged slot leaves its row untouched, so callers
 * must go by the returned SlotState and not by the row.
 */
#include "saves/slot_names.hpp"

#include <cstring>
#include <string>

#include "files/open/open_files.hpp"
#include "saves/damaged_notice.hpp"
#include "zelk/core/files/paths.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::saves {
namespace {

constexpr std::string_view not_read = "the file could not be read";
constexpr std::string_view cut_short = "the file is cut short";
constexpr std::string_view wrong_head = "the file does not begin as a file of its kind does";

// Needs at least 12 bytes at head, so both callers test the byte count first. The version is
// copied out of bytes 8..11 because the block is plain bytes.
bool head_is(const std::uint8_t* head, std::string_view magic, std::uint32_t version) {
    std::uint32_t found = 0;
    std::memcpy(&found, head + 8, 4);
    return std::memcmp(head, magic.data(), 4) == 0 && found == version;
}

// Reads at most N bytes of the file over a copy of the block and writes the copy back, so bytes
// past a short file keep what the last read left.
template <std::size_t N>
Result<files::LoadResult> read_over(InlineSection<Image<N>>& block, std::string_view path) {
    Image<N> copy = *block.read();
    // The load fills the copy, so a failure returned here leaves the block as it was.
    const files::LoadResult loaded = ZELK_TRY(files::load_into(path, std::span(copy.data(), N)));
    *block.write() = copy;
    return loaded;
}

}  // namespace

Result<std::string> savegame_path(const SlotStore& store, std::uint32_t slot) {
    if (slot >= 110) return Error::bad_input("slot past the name list");
    if (slot < 100) return files::paths::slot_path("savedata\\savegame\\svgame00", slot);
    // Row 100 is auto file 0 and row 109 is auto file 9; a shorter list of auto files refuses the
    // rows past its end.
    if (slot - 100 >= store.auto_files.size()) return Error::bad_input("a row past the auto files");
    return files::paths::auto_file_name(true, store.auto_files[slot - 100]);
}

Result<SlotState> savegame_slot_name(SlotStore& store, std::uint32_t slot) {
    const std::string path = ZELK_TRY(savegame_path(store, slot));
    // The file lands in savegame_block, the same block build_savegame fills and write_save_buffer
    // writes out, so this must not run between those two.
    const files::LoadResult loaded = ZELK_TRY(read_over(store.savegame_block, path));
    if (!loaded.opened) return SlotState::Empty;
    std::string_view reason;
    // The head's name record is bytes 16..47; its 31 text bytes are kept and a zero ends them.
    std::array<std::uint8_t, 32> name{};
    {
        const auto block = store.savegame_block.read();
        // The order matters: the head is judged only once the read is known to be whole, since a
        // short read leaves an earlier file's bytes in the block.
        if (!loaded.ok) reason = not_read;
        else if (loaded.count < savegame_size) reason = cut_short;
        else if (!head_is(block->data(), savegame_magic, savegame_version)) reason = wrong_head;
        // Byte 31 of name stays zero from its initialiser, which ends a name that fills all 31
        // places.
        std::memcpy(name.data(), block->data() + 16, 31);
    }
    if (!reason.empty()) {
        damaged_and_set_aside(damaged_savegame_text, auto_slots::slot_number_text(slot), reason, path);
        return SlotState::Damaged;
    }
    // The table's 110 rows of 32 bytes include the auto files; slot 109 takes bytes 3488..3519,
    // the last row.
    ZELK_TRY(store.savegame_names.write_at(32 * std::size_t{slot},
                                            std::string_view(reinterpret_cast<const char*>(name.data()), 32),
                                            "a savegame slot's name"));
    return SlotState::Named;
}

Result<SlotState> carsetup_slot_name(SlotStore& store, std::uint32_t slot) {
    if (slot >= 100) return Error::bad_input("slot past the name table");
    const std::string path = ZELK_TRY(files::paths::slot_path("savedata\\carsetup\\carset00", slot));
    // Only the head is read here, into a block of its own, so listing set-ups does not disturb the
    // savegame block.
    const files::LoadResult loaded = ZELK_TRY(read_over(store.setup_head, path));
    if (!loaded.opened) return SlotState::Empty;
    std::string_view reason;
    std::array<std::uint8_t, 32> name{};
    {
        const auto head = store.setup_head.read();
        // A head shorter than its 72 bytes would be judged on another slot's bytes left there.
        if (!loaded.ok) reason = not_read;
        else if (loaded.count < setup_head_size) reason = cut_short;
        else if (!head_is(head->data(), setup_magic, setup_version)) reason = wrong_head;
        std::memcpy(name.data(), head->data() + 16, 32);
    }
    if (!reason.empty()) {
        // A damaged set-up is only logged, while a damaged saved game goes to
        // damaged_and_set_aside. The log counts slots from 1, so slot 0 appears as 1.
        logfile::write_program_line("saves: the set-up in slot " + std::to_string(slot + 1) + " is damaged: " +
                                    std::string(reason));
        return SlotState::Damaged;
    }
    ZELK_TRY(store.setup_names.write_at(32 * std::size_t{slot},
                                         std::string_view(reinterpret_cast<const char*>(name.data()), 32),
                                         "a set-up slot's name"));
    return SlotState::Named;
}

}  // namespace zelk::saves
