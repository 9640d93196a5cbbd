// Checked readers of the objects' tables, the faces word table, the car model records, the
// stage view records and the scene grid, and the writers that clear the car words and race
// marks of the BlocksStore. Each reads through a place (live cell borrowed for the read, or a
// worker's plain copy) or a borrowed section, and refuses an index past its table.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/first_error.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/owner_cell.hpp"
#include "zelk/base/memory/race_memory.hpp"

namespace zelk {
struct Session;
}

namespace zelk::session {

// The objects' kinds: 256 values.
using ObjectKinds = std::array<std::uint32_t, 256>;
// The objects' slot table: row 0 the slot numbers of points, row 1 a value per slot.
using ObjectSlotRows = std::array<std::array<std::uint32_t, 256>, 2>;
// The current stage number's cell.
using StageNumber = InlineSection<std::uint32_t>;

struct ObjectSlot {
    std::uint32_t first;   // base + 12 * row0[i]
    std::uint32_t second;  // base + 12 * row0[j]
    std::uint32_t value;   // row1[i]
    friend bool operator==(const ObjectSlot&, const ObjectSlot&) = default;
};

inline constexpr std::string_view model_record_error = "a model's record";
inline constexpr std::string_view stage_past = "a stage number past the 0x34";
inline constexpr std::string_view view_past = "a view past the 52 records";
inline constexpr std::uint32_t faces_word_count = 0xC000;
inline constexpr std::string_view face_past_g_faces = "a face number past g_faces";

// Kind n (plain copy or borrowed section); n of 256 or more is fatal.
std::uint32_t object_kind(const ObjectKinds& kinds, std::uint32_t n);
std::uint32_t object_kind(InlineSection<ObjectKinds>& kinds, std::uint32_t n);

// Slots i and j of the slot table against the base of the race's first memory list (the low
// 32 bits of its companion value); i or j of 256 or more is fatal.
ObjectSlot object_slot(InlineSection<ObjectSlotRows>& slots, memory::RaceMemorySection& race, std::uint32_t i,
                       std::uint32_t j);

// Word n of the faces word table; n of 0xC000 or more is fatal.
std::uint32_t big_table_word(const BlockPlace<blocks::ObjectWords>& place, std::uint32_t n);

// The 32-bit value at byte 88 + (k rounded down to a multiple of 4) of car model m: "a model's
// record" for m above 33 or a k whose word would leave the model's record.
Result<std::uint32_t> model_record_word(const BlockPlace<blocks::CarModels>& place, std::uint32_t m,
                                        std::uint32_t k);

using ViewRecord = std::array<std::uint8_t, blocks::view_record_size>;
// The 92 bytes of the current stage's view record; "a stage number past the 0x34" from 52.
Result<ViewRecord> stage_view_record(const BlockPlace<blocks::ViewBlock>& place, StageNumber& stage);
// The 92 bytes of the race's stage record: the view record of the stage number the race settings
// hold; "a stage number past the 0x34" from 52.
Result<ViewRecord> stage_record(Session& session);
// The 92 bytes of view record v; v of 52 or more is refused ("a view past the 52 records").
Result<ViewRecord> view_record(const BlockPlace<blocks::ViewBlock>& place, std::uint32_t v);
// The first word of view record v while the slot is empty, else 0 without reading; v above 51
// keeps "a view past the 52 records" in the slot and gives 0.
std::uint32_t view_record_word(const BlockPlace<blocks::ViewBlock>& place, std::uint32_t v,
                               FirstErrorSlot& slot);

// The scene's grid reach w (the SceneVars word at byte 7,112).
std::uint32_t grid_reach(const BlockPlace<blocks::SceneVars>& place);
// Reads w and hands it to the caller's scaling of its mirror place, giving that result.
template <typename Scale>
auto word_8300(const BlockPlace<blocks::SceneVars>& place, Scale&& scale) {
    return std::forward<Scale>(scale)(grid_reach(place));
}
// The 25 cells of the 5 by 5 square centred on cell (w, w) of a 32 by 32 grid, row by row.
std::vector<std::int32_t> grid_cells_around(std::uint32_t w);
// The bilinear sample of the 64 by 64 byte grid at byte 0x27000 of the engine tables.
std::int32_t sample_map_grid(const BlockPlace<blocks::EngineTables>& place, std::uint32_t b, std::uint32_t c,
                             std::uint32_t offset);
inline constexpr std::size_t map_grid_at = 0x27000;

// The address of the current car's 1,104-byte record: base + (w & 7) * 1,104 + 344, w being
// the BlocksStore's word 1,112.
std::uint32_t current_car_record(const BlockPlace<blocks::BlocksStore>& store, std::uint32_t base);

// Zero the BlocksStore's words 592, 622, ..., 802 (eight values 30 words apart).
Status clear_car_words(Session& session);
void clear_car_words_2(Session& session);
// Zero the race marks of the BlocksStore (bytes 3,392..3,443, 3,552..3,603, 4,160..4,319 and
// 4,360..4,399).
void clear_race_marks(Session& session);

// ((flag ? -0.0 : 0.0) * b + a * c) * d, and (x + a) * b + y, in the emulated rounding, the
// results stored as 32-bit floats the same way.
float emulated_scaled_sum(bool flag, float a, float b, float c, float d);
float emulated_sum_product(float x, float y, float a, float b);

}  // namespace zelk::session
