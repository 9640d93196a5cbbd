// The session writers of level loading, the replay check and the race tidy: each takes its
// borrows by the cells' protocol and writes only its own few fields.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/owner_cell.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/race_memory.hpp"

namespace zelk {
struct Session;
}

namespace zelk::session {

// SceneVars words 384 and 385 = 0, word 386 = the value, words 387..389 = 255.
void set_scene_shade(Cell<blocks::SceneVars>& scene_vars, std::uint32_t value);

// The 16 bytes at byte 3,212 of cars 0 and 1 become all ones (one write borrow per car), then
// the skid block's first 1,024 entries are marked empty and its next-skid word cleared.
void reset_car_links(Session& session);
inline constexpr std::size_t car_link_words = 3212;
inline constexpr std::size_t skid_entries_marked = 1024;
inline constexpr std::size_t skid_entry_size = 8;

// The word at byte 88 + offset (rounded down to a multiple of 4) of car model `model`, or, for
// a model of 34 or more, the word at byte 28 + offset of the fallback record. A word that would
// leave its record is refused ("a car model's word": "a model's record").
std::uint32_t car_model_word(Session& session, std::uint32_t model, std::uint32_t offset,
                             std::span<const std::uint8_t> fallback);

// The scene flag byte: the race settings' colour-ramps byte, in the race settings' section.
using SceneFlag = InlineSection<race::SettingsRecord>;
inline constexpr std::size_t scene_flag_byte = race::settings_cell::colour_ramps_on;

// Sets the flag byte to 1, runs `set_colours` and puts the saved byte back; the section must
// be free before and after (a conflict is the already-borrowed stop). A panic inside the set-up
// leaves the byte at 1, as the stop ends the thread anyway.
template <typename SetColours>
auto with_scene_flag(SceneFlag& flag, SetColours&& set_colours) {
    std::uint8_t saved = 0;
    {
        auto record = flag.write();
        saved = record->u8(scene_flag_byte);
        record->set_u8(scene_flag_byte, 1);
    }
    if constexpr (std::is_void_v<decltype(set_colours())>) {
        std::forward<SetColours>(set_colours)();
        flag.write()->set_u8(scene_flag_byte, saved);
    } else {
        auto result = std::forward<SetColours>(set_colours)();
        flag.write()->set_u8(scene_flag_byte, saved);
        return result;
    }
}

// Stops with "already borrowed" unless the flag is free.
void require_free(BorrowFlag flag);

// As with_scene_flag around the scene's colour ramps, with the view cell required free first
// (a borrowed view cell is the already-borrowed stop).
template <typename BuildRamps>
auto build_scene_colours(const Cell<blocks::ViewBlock>& view, SceneFlag& flag, BuildRamps&& build_ramps) {
    require_free(view.flag());
    return with_scene_flag(flag, std::forward<BuildRamps>(build_ramps));
}
// Takes the race's second memory list over the scene's four point-record tables; succeeds.
Status open_level_buffers(memory::RaceMemorySection& race, memory::PointRecordTables& tables);

// Zero the low (a) or high (b) half of the first memory list's companion value.
void clear_alloc_word_a(memory::RaceMemorySection& race);
void clear_alloc_word_b(memory::RaceMemorySection& race);

}  // namespace zelk::session
