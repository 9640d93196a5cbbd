/*
 * Writes the content of a save code into the running state and its files. apply_save_code checks
 * the saved games first, then takes in the options, games and rally times in turn, and writes the
 * best times and options files at the end. The first step to fail ends the call with its error,
 * and the steps before it stay done.
 */
#include "saves/apply_save_code.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "saves/best_times_file.hpp"
#include "saves/options_file.hpp"
#include "saves/options_state.hpp"
#include "saves/save_game_data.hpp"
#include "saves/saved_games.hpp"
#include "zelk/core/files/paths.hpp"

namespace zelk::saves::code {

namespace {

constexpr std::size_t ref_offset = 12;  // of a best-time row
constexpr std::size_t name_at = 16;     // a saved game's name record

// Runs over all games before anything is changed, so one bad game refuses the whole code.
// write_game relies on both checks for its slot row and for reading the name out of the image.
Status check_games(std::span<const CarriedGame> games) {
    for (const CarriedGame& game : games) {
        if (game.slot >= 100) return Error::bad_input("a save code's saved game past the 100 slots");
        if (game.image.size() != savegame_size) return Error::bad_input("a save code's saved game of the wrong size");
    }
    return ok();
}

Status write_game(Owners& owners, const CarriedGame& game) {
    // write_save_buffer is handed the owners and a path but no image, so the game must be in the
    // shared block before the call.
    owners.saves->slots.savegame_block.write()->put_bytes(0, game.image);
    const std::string path = ZELK_TRY(files::paths::slot_path("savedata\\savegame\\svgame00", game.slot));
    if (!ZELK_TRY(write_save_buffer(owners, path)))
        return Error::recoverable(fmt::format("saves: the saved game in slot {} was not written", game.slot));
    // The slot's row shows the game's name: at most 31 bytes and a zero.
    auto names = owners.saves->slots.savegame_names.write();
    // Slot 7 has its row at 7 * 32 = 224: the name fills bytes 224 to 254 and the zero goes to
    // 255. The row changes only once the file is written, so a failed write leaves the old name.
    const std::size_t row = std::size_t{game.slot} * 32;
    for (std::size_t k = 0; k < 31; ++k) names->set_u8(row + k, game.image[name_at + k]);
    names->set_u8(row + 31, 0);
    return ok();
}

Status apply_rally_times(BestTimesStore& store, std::span<const entries::RallyTime> times) {
    // The rows go into copies, and the store is written only when all of them were taken; a
    // failure leaves every list as it was. The spans in `images` point into `lists`, which must
    // stay in place until then.
    std::array<RallyList, rally_list_count> lists;
    std::array<std::span<std::uint8_t>, rally_list_count> images;
    for (std::size_t r = 0; r < rally_list_count; ++r) {
        lists[r] = *store.rally_lists[r].read();
        images[r] = lists[r].all_mut();
    }
    if (auto failed = entries::rally_time(images, times, read_best_section))
        return Error::bad_input(failed->text);
    for (std::size_t r = 0; r < rally_list_count; ++r) *store.rally_lists[r].write() = lists[r];
    return ok();
}

}  // namespace

// Puts the rows at the start of the given block and leaves the block's remaining rows alone. Both
// limits are checked before the first byte is written: the rows must fit their block, and the last
// one must end inside the image. Each row's carried bytes must fit in row_size, which is not
// checked here.
std::optional<entries::CodeFailure> read_best_section(std::span<std::uint8_t> image, std::size_t row_size,
                                                      std::size_t block, std::span<const entries::TypedRow> rows,
                                                      const entries::RowsDescription&) {
    if (rows.size() > rows_per_block || (block * rows_per_block + rows.size()) * row_size > image.size())
        return entries::CodeFailure{entries::rally_time_failure, "a rally time past its block"};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        std::uint8_t* at = image.data() + (block * rows_per_block + k) * row_size;
        std::copy(rows[k].carried.begin(), rows[k].carried.end(), at);
        const std::uint32_t word = rows[k].ref.encode();
        // Written after the carried bytes, so this word stands even where they reach past
        // ref_offset. memcpy is used because the row's address need not be aligned for a 32-bit
        // word.
        std::memcpy(at + ref_offset, &word, sizeof word);
    }
    return std::nullopt;
}

Status apply_save_code(Owners& owners, const CodeContent& code) {
    ZELK_TRY(check_games(code.saved_games));
    if (code.options) ZELK_TRY(options_state::read_option_bytes(owners, *code.options));
    for (const CarriedGame& game : code.saved_games) ZELK_TRY(write_game(owners, game));
    // Comes after the options and games are in place, and runs even when the code brought no
    // games.
    ZELK_TRY(rebuild_car_lists(owners));
    if (!code.rally_times.empty()) {
        if (!owners.saves->best_times_store) return Error::bad_input("a save code's rally times with no best times");
        ZELK_TRY(apply_rally_times(*owners.saves->best_times_store, code.rally_times));
    }
    // The file is written whenever there is a store, even if the code had no rally times; without
    // a store only a code that brings rally times is an error.
    if (owners.saves->best_times_store) ZELK_TRY(write_best_times_file(*owners.saves->best_times_store));
    return write_old_options_file(owners);
}

}  // namespace zelk::saves::code
