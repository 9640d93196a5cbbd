/*
 * Writes short runs of words into the session's blocks and reads one word back out of a car model
 * record. Blocks are reached through borrow guards held in locals, so a borrow ends on return or
 * at the end of a loop turn. The last three functions work on the race memory record instead: one
 * hands over to take_list_b, the other two each zero one half of the 64-bit list_a_companion.
 */
#include "zelk/base/memory/level_writers.hpp"

#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::session {

namespace {
constexpr std::size_t shade_first = 384 * 4;
constexpr std::size_t fallback_word_base = 28;
}  // namespace

void require_free(BorrowFlag flag) {
    if (flag != 0) panic(std::string(already_borrowed));
}

void set_scene_shade(Cell<blocks::SceneVars>& scene_vars, std::uint32_t value) {
    auto vars = session::write(scene_vars);
    const std::uint32_t words[6] = {0, 0, value, 255, 255, 255};
    for (std::size_t k = 0; k < 6; ++k) vars->set_u32(shade_first + 4 * k, words[k]);
}

void reset_car_links(Session& session) {
    for (std::size_t car = 0; car < 2; ++car) {
        auto cars = car_blocks_mut(session);
        // Four words of 0xFF bytes read back as -1 when taken as signed.
        cars->fill(car * blocks::car_size + car_link_words, 16, 0xFF);
    }
    auto skids = session::write(session.skid_block);
    for (std::size_t entry = 0; entry < skid_entries_marked; ++entry)
        skids->set_i32(entry * skid_entry_size, -1);
    skids->set_u32(blocks::skid_next, 0);
}

std::uint32_t car_model_word(Session& session, std::uint32_t model, std::uint32_t offset,
                             std::span<const std::uint8_t> fallback) {
    auto models = session::read(session.car_models);
    // Rounds down to a whole word: offset 7 reads the word at 4.
    std::size_t rounded = offset & ~3u;
    if (model < blocks::car_model_count) {
        std::size_t at = blocks::car_model_words + rounded;
        if (at + 4 > blocks::car_model_size)
            host_hooks::report_refused("a car model's word", "a model's record");
        return models->u32(model * blocks::car_model_size + at);
    }
    std::size_t at = fallback_word_base + rounded;
    if (at + 4 > fallback.size()) host_hooks::report_refused("a car model's word", "a model's record");
    std::uint32_t word = 0;
    std::memcpy(&word, fallback.data() + at, 4);
    return word;
}

Status open_level_buffers(memory::RaceMemorySection& race, memory::PointRecordTables& tables) {
    memory::take_list_b(race, tables);
    return ok();
}

// Keeps the upper half; the lower half cleared here is the base object_slot adds its offsets to.
void clear_alloc_word_a(memory::RaceMemorySection& race) {
    race.write()->list_a_companion &= 0xFFFFFFFF00000000ull;
}

void clear_alloc_word_b(memory::RaceMemorySection& race) {
    race.write()->list_a_companion &= 0x00000000FFFFFFFFull;
}

}  // namespace zelk::session
