/*
 * Brings a race's mud into memory and takes it out again. The load counts the map's bytes, builds
 * the file name from the car's model, replaces the shared map, clears the running mud state and
 * then copies 256 colours out of a locked texture into the course cell. The tidy step counts the
 * map's bytes out and marks it absent, which is also how a second tidy knows there is nothing left
 * to do.
 */
#include "race/level/mud.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "draw_calls/texture_store/texture_store.hpp"
#include "gfx/textures/locked_texels.hpp"
#include "owners/owners.hpp"
#include "scene/read_whole_file.hpp"
#include "scene/memory_totals.hpp"
#include "zelk/base/memory/car_borrows.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/race/car_model_table.hpp"

namespace zelk::race {
namespace {

namespace mud_cells = course_cell;

constexpr std::size_t mud_car_model_word = 48;
constexpr std::size_t mud_mark_kind_row = 4;
constexpr std::size_t kind_digits = 17;  // the two digits' place in the mud file's name
constexpr std::size_t mud_colour_slot = 193;  // the texture slot whose picture holds the mud colours

void count_mud_memory(Session& session) {
    auto level = session.level.write();
    level->memory_counter_a += mud_map_size;
    scene::count_memory_in(*level, mud_map_size);
}

// The kind's two digits are written into the session's own copy of the name, so the field keeps
// the last kind used: kind 7 gives "07", kind 12 gives "12". The kind must lie in 0..99 for both
// bytes to be digits. The name ends at the first zero byte, or at the field's end if there is
// none.
Result<std::string> mud_file_name(Session& session, bool networked) {
    const std::int32_t model = blocks_store::current_block(session, networked).record().i32(mud_car_model_word);
    const std::int32_t kind = car_models::value(mud_mark_kind_row, model);
    const std::span<std::uint8_t> field = session.tables.file_name(initial_data::FileNameField::mud_file);
    field[kind_digits] = static_cast<std::uint8_t>('0' + kind / 10);
    field[kind_digits + 1] = static_cast<std::uint8_t>('0' + kind % 10);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

// The mud's counts of the race settings, its two running tallies, its frame counter and its
// current texture.
void clear_mud_state(Session& session) {
    owner_shared::settings::write(session)->fill(settings_cell::mud_to_add, settings_cell::mud_counts_size, 0);
    auto course = owner_course::course::write(session);
    course->set_u32(mud_cells::mud_tally_1, 0);
    course->set_u32(mud_cells::mud_tally_2, 0);
    course->set_u32(mud_cells::mud_frame_counter, 0);
    course->set_u32(mud_cells::mud_texture, 0);
}

// Gives a locked pool texture its lock back when the guard goes.
class TextureLockKept {
  public:
    // Build it only once the lock has been obtained, because the destructor unlocks
    // unconditionally. Copying is deleted so that one lock is given back once.
    TextureLockKept(gfx::GfxOwner& store, std::uint32_t texture) : store_(store), texture_(texture) {}
    ~TextureLockKept() { draw_calls::texture_store::unlock_texture(store_, texture_); }
    TextureLockKept(const TextureLockKept&) = delete;
    TextureLockKept& operator=(const TextureLockKept&) = delete;

  private:
    gfx::GfxOwner& store_;
    std::uint32_t texture_;
};

// The colours are gathered in a local array and reach the course cell only after the guard has
// unlocked the texture. If the lock is not obtained, 256 zeros are stored; if a texel read fails,
// the stored colours stay as they were. Sample 37, for example, is read at (142, 105) and stored
// 148 bytes into the table.
Status sample_mud_colours(Session& session, const SceneOwner& scene, gfx::GfxOwner& store) {
    const auto texture = static_cast<std::uint32_t>(scene.texture_slots.system_places[mud_colour_slot]);
    std::array<std::uint32_t, 256> colours{};
    const bool locked = ZELK_TRY(draw_calls::texture_store::lock_texture(store, texture));
    if (locked) {
        const TextureLockKept kept(store, texture);
        gfx::LockedTexels texels(store);
        for (std::uint32_t i = 0; i < colours.size(); ++i) {
            const MudSample at = mud_sample(i);
            colours[i] = ZELK_TRY(texels.read(at.x, at.y));
        }
    }
    auto course = owner_course::course::write(session);
    for (std::size_t i = 0; i < colours.size(); ++i) course->set_u32(mud_cells::mud_colours + 4 * i, colours[i]);
    return ok();
}

}  // namespace

Status init_mud(Session& session, SceneOwner& scene, gfx::GfxOwner& store, bool networked) {
    count_mud_memory(session);
    const std::string name = ZELK_TRY(mud_file_name(session, networked));
    // The file is read into a zeroed local buffer first, so a failing read leaves the session's
    // map untouched and a short file is padded with zeros.
    std::vector<std::uint8_t> mud(mud_map_size, 0);
    ZELK_TRY(scene::read_whole_file(name, mud));
    ZELK_TRY(shared_table::replace_all(session.mud, mud));
    clear_mud_state(session);
    return sample_mud_colours(session, scene, store);
}

Status tidy_mud(Session& session) {
    if (session.mud.absent()) return ok();
    // The length is taken while the table is still present, because the memory count below needs
    // it after the table is gone.
    const std::size_t bytes = session.mud.byte_length();
    session.mud.set_absent();
    scene::count_memory_out(*session.level.write(), bytes);
    return ok();
}

}  // namespace zelk::race
